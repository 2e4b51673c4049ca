#include "cli/SeasonIndexes.h"

#include <QFile>
#include <filesystem>

#include "cli/HeadlessCommand.h"
#include "qt/AppIdentity.h"
#include "store/SqliteFile.h"

std::vector<std::string> SeasonIndexFiles(const std::vector<std::string>& words) {
    std::vector<std::string> indexes, roots;
    for (const std::string& word : words) (IsSqliteFile(word) ? indexes : roots).push_back(word);
    if (!roots.empty()) {
        CommandLine update;
        update.command = Command::ExportDb;
        update.outPath = QFile::encodeName(SeasonIndexPath()).toStdString();
        update.incremental = true;
        update.runnerFiles = roots;
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(update.outPath).parent_path(),
                                            error);
        kExportDbCommand.run(update);
        indexes.push_back(update.outPath);
    }
    return indexes;
}
