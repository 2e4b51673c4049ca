// --import-figures: the fan's own figures from a CSV, matched against the runners of the days
// named, written into the user's store in one transaction.
#include <QFile>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/HeadlessCommand.h"
#include "cli/HeadlessDay.h"
#include "cli/StderrNotifier.h"
#include "cli/StoreCommands.h"
#include "data/Figures.h"
#include "document/FigureDays.h"
#include "qt/AppIdentity.h"
#include "store/SqliteUserStore.h"

namespace {

void Say(const std::string& japanese, const std::string& english) {
    SayBilingual({japanese, english});
}

// The report, each line in both languages.
void SayReport(const FigureImportReport& report) {
    SayReportLines(FigureReportText(report), FigureReportTextEnglish(report));
}

// The file's bytes, or nullopt when it cannot be read; a file beyond the parser's bound is read
// only so far that the parser refuses it.
std::optional<std::string> ReadBytes(const std::string& path) {
    // Binary mode hands the parser the bytes as they are in the file, without line ends being
    // translated on platforms that do so.
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return std::nullopt;
    std::string bytes;
    char block[1 << 16];
    // The size is tested before each block, so at most one block of 64 KiB is read past the bound.
    // That surplus has to stay in the result, since it is how the parser sees that the file is too
    // large.
    while (bytes.size() <= kMaxFigureCsvBytes) {
        in.read(block, sizeof block);
        // Appended before the stream is tested: the last read usually comes up short and sets the
        // fail state, yet its bytes count. A file of 70,000 bytes arrives as 65,536 and then
        // 4,464.
        bytes.append(block, static_cast<std::size_t>(in.gcount()));
        if (!in) break;
    }
    // The end of the file sets eof and fail but not bad. A real read error does set bad, and the
    // part read so far is then dropped, so that a cut-off CSV is not imported as a whole one.
    if (in.bad()) return std::nullopt;
    return bytes;
}

int RunImportFigures(const CommandLine& line) {
    const std::optional<std::string> bytes = ReadBytes(line.csvFile);
    if (!bytes)
        return FailUsage({line.csvFile + " を読みこめません", "cannot read " + line.csvFile});
    StderrNotifier notifier;
    int status = 0;
    // ImportDays reports its own failure through `status`, which is meaningful as the exit status
    // when the pointer is null.
    const std::unique_ptr<FigureDays> days =
        ImportDays(line, kImportFiguresCommand.word, notifier, status);
    if (!days) return status;
    const std::vector<std::string> dates = days->Dates();
    // One day named: a CSV without 日付 is of that day.
    const std::string defaultDate = dates.size() == 1 ? dates.front() : std::string();

    // Parsing and matching finish before the store is opened, so a refused CSV leaves the store
    // untouched. The report is said before both refusals below, because it holds the reasons for
    // them.
    const FigureCsvResult result = ReadFigureCsv(*bytes, defaultDate, days->Lookup());
    SayReport(result.report);
    if (!result.report.ok) {
        Say("何も書きこみませんでした。", "nothing was written.");
        return 1;
    }
    // A well-formed CSV can still match nothing, for example when its dates are not among the days
    // named. That counts as a failure, so a script notices that no figure was stored.
    if (result.report.matched == 0) {
        Say("出走馬に一致する行がないため、何も書きこみませんでした。",
            "no row named a runner of its day: nothing was written.");
        return 1;
    }
    // encodeName turns Qt's path into the bytes the file system expects.
    SqliteUserStore store(QFile::encodeName(UserStorePath()).toStdString());
    // Only Ready will do here, unlike in ReadNotes, because a store open for reading alone cannot
    // take figures. PutFigures is not called unless the store is Ready, and both failures share
    // one message.
    if (store.Open() != StoreState::Ready || !store.PutFigures(result.import)) {
        Say("指数を保存できませんでした。" + store.LastError(),
            "the figures could not be written to " + store.Path() +
                "; nothing was written: " + store.LastFailure().english);
        return 1;
    }
    // Counts values, not rows: two figures with 16 and 14 values are told as 30 values of 2
    // figures.
    std::size_t values = 0;
    for (const FigureImport::Column& column : result.import.figures) values += column.values.size();
    const std::string figures = std::to_string(result.import.figures.size());
    const std::size_t dayCount = result.import.dates.size();
    Say("指数 " + figures + " 個の値 " + std::to_string(values) + " 件 (" +
            std::to_string(dayCount) + " 日分) を書きこみました。",
        "wrote " + std::to_string(values) + " values of " + figures + " figures (" +
            std::to_string(dayCount) + (dayCount == 1 ? " day)." : " days)."));
    return 0;
}

}  // namespace

extern const HeadlessCommand kImportFiguresCommand = {
    .id = Command::ImportFigures,
    .word = "--import-figures",
    .readsCsv = true,
    .manyFiles = true,
    .needs = {"--import-figures には FILE.csv と RUNNERFILE (またはﾌｫﾙﾀﾞ) が要ります",
              "--import-figures needs FILE.csv and RUNNERFILE (or a folder)"},
    .usage =
        "  kebario --import-figures FILE.csv RUNNERFILE|FOLDER...\n"
        "      自分の指数の CSV (UTF-8、BOM 付きも可、または Shift-JIS) を取りこみます。見出しの\n"
        "      日付 (2026-12-19 か 261219)、場 か 開催場所 (05、05:東京、東京)、R か レース番号\n"
        "      (11 か 11R)、馬番 か 馬名 で出走馬を探し、ほかの列はその見出しの名の指数です。\n"
        "      日付の列は日を一つだけ指定すれば要りません。指数は同じ名前の、ﾌｧｲﾙにある日の値を\n"
        "      置きかえます。全部を一度に書き、一致した行・出走馬の見つからない行・重複・数値で\n"
        "      ないセルを標準エラーに示します。一致する行がなければ 1 で終わります。圧縮ﾌｧｲﾙ\n"
        "      (.zip, .lzh) はﾌｫﾙﾀﾞと同じく中の競争馬ﾃﾞｰﾀﾌｧｲﾙの日を表します。\n"
        "      Imports the fan's own figures from a CSV (UTF-8, with or without BOM, or\n"
        "      Shift-JIS). The headings 日付 (2026-12-19 or 261219), 場 or 開催場所 (05,\n"
        "      05:東京, 東京), R or レース番号 (11 or 11R) and 馬番 or 馬名 find each row's\n"
        "      runner among the runner files' days; every other column is a figure of that\n"
        "      name. 日付 may be left out when one day is named. A figure imported again\n"
        "      replaces its values of the file's days. All is written at once; the rows\n"
        "      matched, those naming no runner, repeated runners and cells that are not\n"
        "      numbers are reported on standard error. Exit status 1 when no row matched.\n"
        "      An archive (.zip, .lzh) stands for the days of its runner files, as a folder.\n",
    .run = RunImportFigures,
};
