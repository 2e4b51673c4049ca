/*
 * Shared steps of the commands that work with the user's store: finding and opening it, reading a
 * file to import, resolving the days an import refers to, and reporting refused rows. Faults are
 * told to the user here, and the caller learns of them through a status, a flag or an empty
 * result, so it only has to stop and need not explain again.
 */
#include "cli/StoreCommands.h"

#include <QFile>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/Bilingual.h"
#include "cli/CommandLine.h"
#include "cli/HeadlessDay.h"
#include "data/DataArchive.h"
#include "qt/AppIdentity.h"
#include "season/ArchiveDays.h"
#include "settings/DataFileNames.h"

namespace {

// SayRefusedRows spells out this many refusals and sums up the rest in one line.
constexpr std::size_t kNamedRefusals = 5;

void Say(const std::string& japanese, const std::string& english) {
    SayBilingual({japanese, english});
}

}  // namespace

std::string UserStoreFile() {
    return QFile::encodeName(UserStorePath()).toStdString();
}

std::unique_ptr<SqliteUserStore> OpenStoreToRead(bool& failed) {
    failed = false;
    const std::string path = UserStoreFile();
    std::error_code error;
    // exists follows links, so a link whose target is gone also lands here and has to be told
    // apart from a store never made.
    if (!std::filesystem::exists(path, error)) {
        // No store is no notes; a link to a store that is not there (a disk not mounted) is
        // said, so that its notes are not taken for none.
        if (std::optional<BilingualText> link = SqliteUserStore::BrokenLink(path)) {
            Say("保存先を読めません。" + link->japanese,
                "the store cannot be read: " + path + "; " + link->english);
            failed = true;
        }
        return nullptr;
    }
    auto store = std::make_unique<SqliteUserStore>(path);
    const StoreState state = store->Open();
    // ReadOnly is enough, as the caller only reads.
    if (state != StoreState::Ready && state != StoreState::ReadOnly) {
        Say("保存先を読めません。" + store->LastError(),
            "the store cannot be read: " + path + "; " + store->LastFailure().english);
        failed = true;
        return nullptr;
    }
    return store;
}

// Reads blocks of 64 KiB and stops once the size passes the limit, so an oversized file costs at
// most one block beyond it in memory. A file of exactly limit bytes is accepted.
std::optional<std::string> ReadImportFile(const std::string& path, std::size_t limit, int& status) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    char block[1 << 16];
    while (in.is_open() && bytes.size() <= limit) {
        in.read(block, sizeof block);
        // The last block is usually short and sets the stream's fail state, so its bytes are
        // appended before that state is tested.
        bytes.append(block, static_cast<std::size_t>(in.gcount()));
        if (!in) break;
    }
    if (!in.is_open() || in.bad()) {
        Say(path + " を読みこめません", "cannot read " + path);
        status = kUsageError;
        return std::nullopt;
    }
    if (bytes.size() > limit) {
        const std::string megabytes = std::to_string(limit >> 20);
        Say(path + " は大きすぎます (" + megabytes + " MB まで)。何も書きこみませんでした。",
            path + " is too large (at most " + megabytes + " MB): nothing was written.");
        status = 1;
        return std::nullopt;
    }
    return bytes;
}

// count is the total and may exceed the reasons listed: with count 8, up to five are named and
// "and 3 more" follows. The result is 1 on every path, so a caller can return it directly.
int SayRefusedRows(const std::vector<CsvRefusal>& refused, std::size_t count, int rows) {
    for (std::size_t i = 0; i < refused.size() && i < kNamedRefusals; ++i) {
        const CsvRefusal& r = refused[i];
        Say(std::to_string(r.line) + " 行目: " + r.reason.japanese,
            "line " + std::to_string(r.line) + ": " + r.reason.english);
    }
    if (count > kNamedRefusals)
        Say("ほかに " + std::to_string(count - kNamedRefusals) + " 行",
            "and " + std::to_string(count - kNamedRefusals) + " more");
    // A file refused as a whole (its heading, its encoding) has no rows to count.
    if (rows == 0) {
        Say("何も書きこみませんでした。", "nothing was written.");
        return 1;
    }
    Say(std::to_string(rows) + " 行中 " + std::to_string(count) +
            " 行を取りこめないため、何も書きこみませんでした。",
        std::to_string(count) + " of " + std::to_string(rows) +
            " rows refused: nothing was written.");
    return 1;
}

std::unique_ptr<FigureDays> ImportDays(const CommandLine& line, const char* word,
                                       Notifier& notifier, int& status) {
    namespace fs = std::filesystem;
    // Set to the failure value up front so that each early return carries it; only the end of the
    // function changes it to 0.
    status = kUsageError;
    // Every word is checked before any folder is scanned, so a mistyped name is reported without
    // first walking a large season folder.
    for (const std::string& day : line.runnerFiles) {
        std::error_code error;
        if (!fs::exists(day, error) && !FileExists(day)) {  // FileExists: a member of an archive
            FailUsage({day + " という競争馬ﾃﾞｰﾀﾌｧｲﾙもﾌｫﾙﾀﾞもありません",
                       "no such runner file or folder: " + day});
            return nullptr;
        }
        if (!fs::is_directory(day, error) && !IsArchiveName(day) &&
            !AcceptDataFile(day, TypePrefix(kKya))) {
            FailUsage({day + " は競争馬ﾃﾞｰﾀﾌｧｲﾙ (KYA…/KYB…) ではありません",
                       "not a runner file (KYA… or KYB…): " + day});
            return nullptr;
        }
    }
    // A folder is walked as --export-db walks it (sub-folders, archives), so the days a season
    // folder holds are found wherever they were kept.
    std::vector<std::string> paths;
    for (const std::string& day : line.runnerFiles) {
        std::error_code error;
        if (!fs::is_directory(day, error)) {
            paths.push_back(day);
            continue;
        }
        const ArchiveScan scan = ScanArchive({day});
        SayUnread(scan);
        // The paths are copied out because scan is gone after this pass of the loop.
        for (const ArchiveDay& found : scan.days) paths.push_back(found.Runner()->path);
    }
    auto days = std::make_unique<FigureDays>(paths, notifier);
    // One undated file refuses the whole import, and only the first such name is shown.
    if (!days->Undated().empty()) {
        FailUsage(
            {"競争馬ﾃﾞｰﾀﾌｧｲﾙの名前に日付がありません (KYB261219.txt の形): " +
                 days->Undated().front(),
             "the runner file's name holds no date (KYB261219.txt): " + days->Undated().front()});
        return nullptr;
    }
    if (days->Dates().empty()) {
        FailUsage({std::string(word) + ": " + line.runnerFiles[0] + " に競争馬ﾃﾞｰﾀﾌｧｲﾙがありません",
                   std::string(word) + ": no runner file in " + line.runnerFiles[0]});
        return nullptr;
    }
    status = 0;
    return days;
}

// Pairs the two texts line by line so that each Japanese line is said with its English one; where
// the English has fewer lines an empty string fills in. A final line break adds no extra line, as
// getline yields nothing after it.
void SayReportLines(const std::string& japanese, const std::string& english) {
    auto lines = [](const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    };
    const std::vector<std::string> ja = lines(japanese);
    const std::vector<std::string> en = lines(english);
    for (std::size_t i = 0; i < ja.size(); ++i) Say(ja[i], i < en.size() ? en[i] : std::string());
}
