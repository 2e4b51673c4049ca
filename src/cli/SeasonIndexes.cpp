/*
 * Sorts command words into ready indexes and sources still to be indexed. The sources are all fed
 * in one incremental export to the user's own index, whose path is then added once, after the
 * named indexes.
 */
#include "cli/SeasonIndexes.h"

#include <sys/stat.h>

#include <QFile>
#include <filesystem>

#include "cli/HeadlessCommand.h"
#include "data/DataArchive.h"
#include "data/FileNames.h"
#include "qt/AppIdentity.h"
#include "season/ArchiveDays.h"
#include "store/SqliteFile.h"

// Content decides first, so a database counts whatever its name; the name matters only for an
// empty regular file.
bool IsSeasonIndexWord(const std::string& word) {
    if (IsSqliteFile(word)) return true;
    struct stat st {};
    const std::string name = FileName(word);
    return ::stat(word.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0 &&
           !ParseDayFileName(name) && !IsArchiveName(name);
}

std::vector<std::string> SeasonIndexFiles(const std::vector<std::string>& words) {
    std::vector<std::string> indexes, roots;
    for (const std::string& word : words)
        (IsSeasonIndexWord(word) ? indexes : roots).push_back(word);
    if (!roots.empty()) {
        CommandLine update;
        update.command = Command::ExportDb;
        update.outPath = QFile::encodeName(SeasonIndexPath()).toStdString();
        update.incremental = true;
        update.runnerFiles = roots;
        std::error_code error;
        // The export writes into this folder, so it has to exist before the run.
        std::filesystem::create_directories(std::filesystem::path(update.outPath).parent_path(),
                                            error);
        kExportDbCommand.run(update);
        indexes.push_back(update.outPath);
    }
    return indexes;
}
