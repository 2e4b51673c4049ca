// --export-db: days of runner files into one SQLite database, a transaction each.
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cli/HeadlessCommand.h"
#include "cli/HeadlessDay.h"
#include "data/DataArchive.h"
#include "data/FileNames.h"
#include "data/Marks.h"
#include "qt/AppIdentity.h"
#include "season/ArchiveDays.h"
#include "season/SeasonDbReader.h"
#include "season/SeasonDbWriter.h"
#include "season/SeasonIndex.h"
#include "store/SqliteUserStore.h"

namespace {

// The type that a signal handler may portably write while the main flow reads it. Once set it
// stays set, so every later check sees the interrupt.
volatile std::sig_atomic_t gInterrupted = 0;

void OnInterrupt(int) {
    // Only sets the flag; messages, rollback and cleanup are left to the normal flow, since few
    // functions may be called inside a handler.
    gInterrupted = 1;
}

// Polled between days and also handed to WriteDay, so that a day being written can be given up
// midway.
bool Interrupted() {
    return gInterrupted != 0;
}

// "12/100 2026-12-19" on standard error: rewritten in place on a terminal, a line each
// otherwise.
class Progress {
  public:
    // shown_ is computed from terminal_, which must therefore stay declared before it. A single
    // file shows no progress, even with --progress.
    Progress(std::size_t total, bool asked)
        : total_(total),
          terminal_(::isatty(STDERR_FILENO) != 0),
          shown_(total > 1 && (asked || terminal_)) {}
    ~Progress() { Clear(); }
    void Show(std::size_t done, const std::string& file) {
        if (!shown_) return;
        // The carriage return goes back to the start of the line, and the escape sequence erases
        // what a longer earlier name left behind. Both formats take the same three arguments.
        std::fprintf(stderr, terminal_ ? "\r%zu/%zu %s\033[K" : "%zu/%zu %s\n", done, total_,
                     file.c_str());
        std::fflush(stderr);
        // Only a terminal line stays open and needs clearing; elsewhere it already ended with a
        // newline.
        pending_ = terminal_;
    }
    // Before a message, and at the end: the line on a terminal is closed.
    void Clear() {
        if (pending_) std::fputs("\r\033[K", stderr);
        pending_ = false;
    }

  private:
    std::size_t total_;
    bool terminal_;
    bool shown_;
    bool pending_ = false;
};

// What the words name: a runner file alone is one day, read with the files beside it; a
// folder or an archive stands for the days found in it and its sub-folders.
struct ExportWords {
    std::vector<std::string> files;
    std::vector<std::string> roots;
};

ExportWords SortWords(const std::vector<std::string>& words) {
    ExportWords out;
    for (const std::string& word : words) {
        struct stat st {};
        const bool exists = ::stat(word.c_str(), &st) == 0;
        if (exists &&
            (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && IsArchiveName(FileName(word)))))
            out.roots.push_back(word);
        else
            out.files.push_back(word);
    }
    return out;
}

// One day to write: a runner file named alone, or a day found in the folders.
struct ExportDay {
    std::string runnerFile;
    const ArchiveDay* found = nullptr;
    // The day's date and its runner file ("2026-12-19 KYB261219.txt"), or the file alone.
    std::string Name() const {
        const std::string file = FileName(found ? found->Runner()->path : runnerFile);
        const std::string date = found ? found->date : RaceDateOfRunnerFile(runnerFile);
        return date.empty() ? file : date + " " + file;
    }
};

// The notes and results of the days an incremental pass did not write or take out, read again
// from the user's store (when there is one: a store is not made for this).
bool RefreshUnchangedDays(SeasonDbWriter& db, const std::vector<IndexedFile>& indexed,
                          const IndexPlan& plan, const std::vector<ExportDay>& written) {
    std::set<std::string> dates;
    for (const IndexedFile& file : indexed) dates.insert(file.date);
    for (const std::string& date : plan.remove) dates.erase(date);
    for (const ExportDay& day : written)
        dates.erase(day.found ? day.found->date : RaceDateOfRunnerFile(day.runnerFile));
    if (dates.empty()) return true;
    const std::string path = QFile::encodeName(UserStorePath()).toStdString();
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return true;
    SqliteUserStore store(path);
    return db.RefreshNotes(store, std::vector<std::string>(dates.begin(), dates.end()));
}

// The same archives, each with the same size, time and day files, in any order.
bool SameArchives(std::vector<ArchiveFile> a, std::vector<ArchiveFile> b) {
    if (a.size() != b.size()) return false;
    const auto byPath = [](const ArchiveFile& x, const ArchiveFile& y) { return x.path < y.path; };
    std::sort(a.begin(), a.end(), byPath);
    std::sort(b.begin(), b.end(), byPath);
    const auto byFile = [](const DayFile& x, const DayFile& y) { return x.path < y.path; };
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].path != b[i].path || a[i].size != b[i].size || a[i].mtime != b[i].mtime ||
            a[i].files.size() != b[i].files.size())
            return false;
        std::sort(a[i].files.begin(), a[i].files.end(), byFile);
        std::sort(b[i].files.begin(), b[i].files.end(), byFile);
        if (a[i].files != b[i].files) return false;
    }
    return true;
}

int RunExportDb(const CommandLine& line) {
    const ExportWords words = SortWords(line.runnerFiles);
    SeasonDbWriter db;
    if (!db.Open(line.outPath, true)) {
        SayBilingual(db.Error());
        return 1;
    }
    // An incremental pass compares with what the file keeps: read before a day is written.
    std::vector<IndexedFile> indexed;
    std::vector<ArchiveFile> keptArchives;
    ArchiveScanOptions options;
    if (line.incremental) {
        SeasonDbReader kept;
        if (kept.Open(line.outPath)) {
            indexed = kept.IndexedFiles().value_or(std::vector<IndexedFile>());
            keptArchives = kept.Archives().value_or(std::vector<ArchiveFile>());
            options = WithKnownArchives(options, keptArchives);
        }
    }
    const ArchiveScan scan =
        words.roots.empty() ? ArchiveScan() : ScanArchive(words.roots, options);
    const IndexPlan plan = PlanIndex(scan, indexed, line.incremental);
    std::vector<ExportDay> days;
    for (const std::string& file : words.files) days.push_back({file, nullptr});
    for (const ArchiveDay* day : plan.write) days.push_back({{}, day});
    if (days.empty() && plan.remove.empty() && plan.unchanged == 0) {
        SayPassedOver(scan);
        return FailUsage({"--export-db: " + line.runnerFiles[0] + " に競争馬ﾃﾞｰﾀﾌｧｲﾙがありません",
                          "--export-db: no runner file in " + line.runnerFiles[0]});
    }
    // An interrupt ends the export between days, or rolls the current day back.
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    struct sigaction before[2];
    sigaction(SIGINT, &action, &before[0]);
    sigaction(SIGTERM, &action, &before[1]);

    Progress progress(days.size(), line.progress);
    int failed = 0;
    bool notesFailed = false;
    bool diskFull = false;
    std::size_t done = 0;  // days written
    for (std::size_t i = 0; i < days.size(); ++i) {
        if (Interrupted()) break;
        const ExportDay& entry = days[i];
        const std::string name = entry.Name();
        progress.Show(i + 1, name);
        CommandLine dayLine = line;
        dayLine.runnerFile = entry.runnerFile;
        dayLine.columns.reset();
        auto day = std::make_unique<HeadlessDay>();
        day->notifier.Mute(true);  // the races' own messages are the table's, not the export's
        const bool loaded = day->Load(dayLine, std::nullopt, entry.found);
        progress.Clear();
        if (!loaded) {
            ++failed;
            continue;
        }
        if (!day->ReadNotes()) {
            SayBilingual({name + ": 印とメモを読めないため、印とメモなしで書きます",
                          name + ": the marks and memos cannot be read; the day is written "
                                 "without them"});
            notesFailed = true;
        }
        const std::string fileName =
            entry.found ? FileName(entry.found->Runner()->path) : FileName(entry.runnerFile);
        if (!db.WriteDay(day->doc, fileName, Interrupted, entry.found)) {
            if (Interrupted()) break;
            SayBilingual({name + ": " + db.Error().japanese, name + ": " + db.Error().english});
            ++failed;
            // The days after it would fail alike, and are not written either.
            if (db.DiskFull()) {
                diskFull = true;
                failed += static_cast<int>(days.size() - i - 1);
                break;
            }
            continue;
        }
        ++done;
    }
    progress.Clear();
    bool kept = true;
    if (diskFull) {
        kept = false;
    } else if (!Interrupted()) {
        for (const std::string& date : plan.remove) {
            if (db.RemoveDay(date)) continue;
            SayBilingual({date + ": " + db.Error().japanese, date + ": " + db.Error().english});
            kept = false;
        }
        // A pass that found the archives as they were kept writes nothing for them.
        const bool sameArchives = line.incremental && SameArchives(keptArchives, scan.archives);
        if (!words.roots.empty() && !sameArchives &&
            !db.PutArchives(scan.archives, line.incremental)) {
            SayBilingual(db.Error());
            kept = false;
        }
        // The days left as they were still take the notes and results written since.
        if (line.incremental && !RefreshUnchangedDays(db, indexed, plan, days)) {
            SayBilingual(db.Error());
            kept = false;
        }
    }
    sigaction(SIGINT, &before[0], nullptr);
    sigaction(SIGTERM, &before[1], nullptr);
    // A file this run made and could not fill is not left behind; one that was there stays.
    // Either way a new file's days are gone with it.
    const bool whole = db.BuildsWhole();
    if (db.DiskFull() && db.MadeFile()) {
        db.RemoveMadeFile();
        failed = static_cast<int>(days.size());
        done = 0;
    }
    if (!db.Finish()) {
        SayBilingual(db.Error());
        kept = false;
        if (whole) {
            failed = static_cast<int>(days.size());
            done = 0;
        }
    }
    const bool passedOver = SayPassedOver(scan);
    const bool repeated =
        SayRepeatedKeys(db.RepeatedKeys(), {"ﾃﾞｰﾀﾍﾞｰｽには同じｷｰの最後の馬だけが入ります",
                                            "the database keeps the last runner of each key"});
    if (Interrupted()) {
        const std::string of = std::to_string(days.size()), written = std::to_string(done);
        SayBilingual({"中断しました。" + of + " 日のうち " + written + " 日を書き終えました",
                      "interrupted; " + written + " of " + of + " days written whole"});
        return 130;
    }
    if (failed) {
        const std::string of = std::to_string(days.size()), notWritten = std::to_string(failed);
        SayBilingual({of + " 日のうち " + notWritten + " 日を書けませんでした",
                      notWritten + " of " + of + " days not written"});
    }
    if (line.incremental && line.progress) {
        SayBilingual({"書いた日 " + std::to_string(done) + "、変わらない日 " +
                          std::to_string(plan.unchanged) + "、除いた日 " +
                          std::to_string(plan.remove.size()),
                      "days written " + std::to_string(done) + ", unchanged " +
                          std::to_string(plan.unchanged) + ", taken out " +
                          std::to_string(plan.remove.size())});
    }
    return failed || notesFailed || passedOver || repeated || !kept ? 1 : 0;
}

}  // namespace

extern const HeadlessCommand kExportDbCommand = {
    .id = Command::ExportDb,
    .word = "--export-db",
    .outPath = true,
    .manyFiles = true,
    .progressOption = true,
    .incrementalOption = true,
    .needs = {"--export-db には OUT.sqlite と RUNNERFILE (またはﾌｫﾙﾀﾞ) が要ります",
              "--export-db needs OUT.sqlite and RUNNERFILE (or a folder)"},
    .usage =
        "  kebario --export-db OUT.sqlite [--incremental] [--progress] "
        "RUNNERFILE|FOLDER|ARCHIVE...\n"
        "      日ごとに全レース・出走馬・基準ｵｯｽﾞ・印とメモを SQLite のﾌｧｲﾙへ書きます。\n"
        "      ﾌｫﾙﾀﾞ (その下のﾌｫﾙﾀﾞも) と ZIP・LZH の書庫では、ﾌｧｲﾙ名 (KYB261219.txt\n"
        "      など) で日を探し、その日の JO・TY・OZ・BA をどこにあっても使います (同じ日の\n"
        "      KYA と KYB は KYB、二つある同じﾌｧｲﾙは新しい方)。同じ日をもう一度書くと\n"
        "      その日の行を置きかえます。--incremental は、前に書いたときとﾌｧｲﾙの大きさと\n"
        "      時刻が同じ日を飛ばし、ﾌｧｲﾙがなくなった日を除きます。一日ずつ書き終えるので、\n"
        "      中断しても途中の日は残りません。読めない日や書庫は知らせて飛ばします (終了状態 "
        "1)。\n"
        "      鍵 (日付, 場コード, レース, 馬番) が前の馬と同じ出走馬は、数と初めの五つの鍵を\n"
        "      知らせます (終了状態 1。表には同じ鍵の最後の馬が入ります。--table --tidy も同じ)。\n"
        "      二日以上なら進み具合を標準エラーに出します (端末でないときは --progress で)。\n"
        "      Writes each day (every race and runner, the base odds, the marks and memos)\n"
        "      into one SQLite database. In folders (and their sub-folders) and in ZIP and LZH\n"
        "      archives the days are found by the files' names (KYB261219.txt ...), and a\n"
        "      day's JO, TY, OZ and BA are taken wherever they are (KYB over KYA of the same\n"
        "      day, the newer of two copies). A day written again replaces its rows.\n"
        "      --incremental skips the days whose files have the size and time they had when\n"
        "      written, and takes out the days whose files are gone. Each day is one\n"
        "      transaction, so an interrupted export leaves whole days only. A day or an\n"
        "      archive that cannot be read is reported and skipped (exit status 1). Runners\n"
        "      that repeat the key (date, venue, race, horse number) of a runner before them\n"
        "      are reported with their count and first five keys (exit status 1; the table\n"
        "      keeps the last of each key; --table --tidy reports them alike). With more\n"
        "      than one day a progress line goes to standard error (when it is not a terminal,\n"
        "      with --progress). The tables are described in the user guide.\n",
    .run = RunExportDb,
};
