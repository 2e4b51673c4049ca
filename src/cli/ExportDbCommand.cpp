// --export-db: days of runner files into one SQLite database, a transaction each.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/HeadlessCommand.h"
#include "cli/HeadlessDay.h"
#include "data/FileNames.h"
#include "season/RunnerFiles.h"
#include "season/SeasonDbWriter.h"

namespace {

volatile std::sig_atomic_t gInterrupted = 0;

void OnInterrupt(int) {
    gInterrupted = 1;
}

bool Interrupted() {
    return gInterrupted != 0;
}

// "12/100 KYB261219.txt" on standard error: rewritten in place on a terminal, a line each
// otherwise.
class Progress {
  public:
    Progress(std::size_t total, bool asked)
        : total_(total),
          terminal_(::isatty(STDERR_FILENO) != 0),
          shown_(total > 1 && (asked || terminal_)) {}
    ~Progress() { Clear(); }
    void Show(std::size_t done, const std::string& file) {
        if (!shown_) return;
        std::fprintf(stderr, terminal_ ? "\r%zu/%zu %s\033[K" : "%zu/%zu %s\n", done, total_,
                     file.c_str());
        std::fflush(stderr);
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

int RunExportDb(const CommandLine& line) {
    const std::vector<std::string> files = RunnerFilesOf(line.runnerFiles);
    if (files.empty())
        return FailUsage({"--export-db: " + line.runnerFiles[0] + " に競争馬ﾃﾞｰﾀﾌｧｲﾙがありません",
                          "--export-db: no runner file in " + line.runnerFiles[0]});
    SeasonDbWriter db;
    if (!db.Open(line.outPath)) {
        SayBilingual(db.Error());
        return 1;
    }
    // An interrupt ends the export between days, or rolls the current day back.
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    struct sigaction before[2];
    sigaction(SIGINT, &action, &before[0]);
    sigaction(SIGTERM, &action, &before[1]);

    Progress progress(files.size(), line.progress);
    int failed = 0;
    bool notesFailed = false;
    std::size_t done = 0;  // days written
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (Interrupted()) break;
        const std::string& file = files[i];
        const std::string name = FileName(file);
        progress.Show(i + 1, name);
        CommandLine dayLine = line;
        dayLine.runnerFile = file;
        dayLine.columns.reset();
        auto day = std::make_unique<HeadlessDay>();
        day->notifier.Mute(true);  // the races' own messages are the table's, not the export's
        const bool loaded = day->Load(dayLine, std::nullopt);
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
        if (!db.WriteDay(day->doc, name, Interrupted)) {
            if (Interrupted()) break;
            SayBilingual({name + ": " + db.Error().japanese, name + ": " + db.Error().english});
            ++failed;
            continue;
        }
        ++done;
    }
    progress.Clear();
    sigaction(SIGINT, &before[0], nullptr);
    sigaction(SIGTERM, &before[1], nullptr);
    if (Interrupted()) {
        const std::string of = std::to_string(files.size()), written = std::to_string(done);
        SayBilingual({"中断しました。" + of + " 日のうち " + written + " 日を書き終えました",
                      "interrupted; " + written + " of " + of + " days written whole"});
        return 130;
    }
    if (failed) {
        const std::string of = std::to_string(files.size()), notWritten = std::to_string(failed);
        SayBilingual({of + " 日のうち " + notWritten + " 日を書けませんでした",
                      notWritten + " of " + of + " days not written"});
    }
    return failed || notesFailed ? 1 : 0;
}

}  // namespace

extern const HeadlessCommand kExportDbCommand = {
    .id = Command::ExportDb,
    .word = "--export-db",
    .outPath = true,
    .manyFiles = true,
    .progressOption = true,
    .needs = {"--export-db には OUT.sqlite と RUNNERFILE (またはﾌｫﾙﾀﾞ) が要ります",
              "--export-db needs OUT.sqlite and RUNNERFILE (or a folder)"},
    .usage =
        "  kebario --export-db OUT.sqlite [--progress] RUNNERFILE|FOLDER...\n"
        "      日ごとに全レース・出走馬・基準ｵｯｽﾞ・印とメモを SQLite のﾌｧｲﾙへ書きます。\n"
        "      同じ日をもう一度書くとその日の行を置きかえます。一日ずつ書き終えるので、\n"
        "      中断しても途中の日は残りません。読めない日は知らせて飛ばします (終了状態 1)。\n"
        "      二日以上なら進み具合を標準エラーに出します (端末でないときは --progress で)。\n"
        "      Writes each day (every race and runner, the base odds, the marks and memos)\n"
        "      into one SQLite database; a day written again replaces its rows. Each day is\n"
        "      one transaction, so an interrupted export leaves whole days only. A day that\n"
        "      cannot be read is reported and skipped (exit status 1). With more than one day\n"
        "      a progress line goes to standard error (when it is not a terminal, with\n"
        "      --progress). The tables are described in the user guide.\n",
    .run = RunExportDb,
};
