// --import-results: the races' results (finishes and payouts) from a CSV, matched against the
// runners of the days named; each day of the file replaces its results in the user's store,
// all in one transaction.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/HeadlessCommand.h"
#include "cli/HeadlessDay.h"
#include "cli/StderrNotifier.h"
#include "cli/StoreCommands.h"
#include "data/ResultsCsv.h"
#include "store/SqliteUserStore.h"

namespace {

void Say(const std::string& japanese, const std::string& english) {
    SayBilingual({japanese, english});
}

// Works in the order CSV bytes, days, matching, store. Each step needs the one before it, and the
// store is opened only when there are results to write.
int RunImportResults(const CommandLine& line) {
    int status = 0;
    // The CSV is read before the days are loaded, so an unreadable file ends the command without
    // the work of loading runner files. `status` carries the exit status of whichever of the two
    // steps fails.
    const std::optional<std::string> bytes =
        ReadImportFile(line.csvFile, kMaxResultsCsvBytes, status);
    if (!bytes) return status;
    // Declared before `days` so that it is destroyed after them.
    StderrNotifier notifier;
    const std::unique_ptr<FigureDays> days =
        ImportDays(line, kImportResultsCommand.word, notifier, status);
    if (!days) return status;
    // front() is taken only when there is exactly one date. With two or more days no default can
    // be right for every row, so each row has to tell its own day.
    const std::vector<std::string> dates = days->Dates();
    // One day named: a CSV without 日付 is of that day.
    const std::string defaultDate = dates.size() == 1 ? dates.front() : std::string();

    // The result has two halves: `report`, which says how the rows fared, and `import`, which is
    // what the store gets. The days' Lookup is what ties a row to a runner.
    const ResultsCsvResult result = ReadResultsCsv(*bytes, defaultDate, days->Lookup());
    // Said before the checks below, so the user sees the report on success and on refusal alike.
    SayReportLines(ResultsReportText(result.report), ResultsReportTextEnglish(result.report));
    if (!result.report.ok) {
        Say("何も書きこみませんでした。", "nothing was written.");
        return 1;
    }
    // A file can be read without fault and still give nothing to store. `matched` tells the two
    // cases apart: 0 means no row found a runner, while 12, say, means that runners were found but
    // none had a finish. Returning here also keeps the earlier results, which a write would
    // replace.
    if (result.import.results.empty()) {
        Say(result.report.matched == 0 ? "出走馬に一致する行がないため、何も書きこみませんでした。"
                                       : "着順のある行がないため、何も書きこみませんでした。",
            result.report.matched == 0 ? "no row named a runner of its day: nothing was written."
                                       : "no row has a finish: nothing was written.");
        return 1;
    }
    SqliteUserStore store(UserStoreFile());
    // The whole import goes in by one call, dates and results together, since the dates decide
    // which days are replaced.
    if (store.Open() != StoreState::Ready || !store.PutResults(result.import)) {
        Say("成績を保存できませんでした。" + store.LastError(),
            "the results could not be written to " + store.Path() +
                "; nothing was written: " + store.LastFailure().english);
        return 1;
    }
    const std::string runners = std::to_string(result.import.results.size());
    const std::string races = std::to_string(result.report.races);
    // Kept as a number because the English text needs it twice, for the figure and for the plural:
    // 1 gives "1 day", 2 gives "2 days".
    const std::size_t dayCount = result.import.dates.size();
    Say("成績 " + runners + " 頭分 (" + races + " レース、" + std::to_string(dayCount) +
            " 日分) を書きこみました。その日の以前の成績は置きかえました。",
        "wrote the results of " + runners + " runners (" + races + " races, " +
            std::to_string(dayCount) + (dayCount == 1 ? " day" : " days") +
            "); the earlier results of those days were replaced.");
    return 0;
}

}  // namespace

// `manyFiles` goes with `readsCsv` here: the one CSV is followed by any number of runner files,
// folders or archives, which ImportDays takes from the command line.
extern const HeadlessCommand kImportResultsCommand = {
    .id = Command::ImportResults,
    .word = "--import-results",
    .readsCsv = true,
    .manyFiles = true,
    .needs = {"--import-results には FILE.csv と RUNNERFILE (またはﾌｫﾙﾀﾞ) が要ります",
              "--import-results needs FILE.csv and RUNNERFILE (or a folder)"},
    .usage =
        "  kebario --import-results FILE.csv RUNNERFILE|FOLDER|ARCHIVE...\n"
        "      レースの成績 (着順と払戻金) の CSV を取りこみます。出走馬は自分の指数と同じく\n"
        "      日付・場・R・馬番 (か 馬名) の列で探します。着順 (1〜18、取消・除外・中止・失格)\n"
        "      が要り、単勝・複勝 (100 円あたりの円、1,230 や 1230円 も可)、人気、走破タイム\n"
        "      (1:34.5 か 94.5)、上がり (34.2) は任意です。読めない行が一つでもあれば何も書かず、\n"
        "      初めの 5 行を示して 1 で終わります。着順のないレースは書きません。ﾌｧｲﾙにある日の\n"
        "      成績はすべて置きかえます。\n"
        "      Imports the races' results (finishes and payouts) from a CSV. Its rows find\n"
        "      their runners by 日付, 場, R and 馬番 (or 馬名), as the figures do. 着順 is\n"
        "      required (1 to 18, or 取消, 除外, 中止, 失格); 単勝 and 複勝 (yen for 100 yen,\n"
        "      1,230 or 1230円 too), 人気, 走破タイム (1:34.5 or 94.5) and 上がり (34.2) may\n"
        "      be given. A row that cannot be read refuses the whole file: the first five are\n"
        "      named, nothing is written and the exit status is 1. A race without any finish\n"
        "      is not written. The results of the file's days replace those kept before.\n",
    .run = RunImportResults,
};
