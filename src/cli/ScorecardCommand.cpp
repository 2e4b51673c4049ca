// --scorecard: how the fan's marks, a rank within the race or the watch list's kinds fared
// over the days of a season index that have results in the user's store.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cli/HeadlessCommand.h"
#include "cli/SeasonIndexes.h"
#include "cli/StoreCommands.h"
#include "cli/TidyCommands.h"
#include "data/UserStore.h"
#include "season/Scorecard.h"
#include "season/SeasonDbReader.h"

namespace {

// The days without results as runs of the index's days: "2027-01-09", or "2027-01-16 –
// 2027-03-28 (24 日)" where no day with results stands between; a whole archive before its
// results come in stays one line.
BilingualText DaysWithoutResultsText(const Scorecard& card) {
    // Both lists must be in ascending order. With results only on 01-17 and none on 01-09, 01-16
    // and 01-23, the first run grows to 01-16 and stops there because 01-17 lies before 01-23,
    // giving "01-09 – 01-16 (2 days), 01-23" with the years left out.
    BilingualText text;
    const std::vector<std::string>& without = card.daysWithoutResults;
    for (std::size_t first = 0; first < without.size();) {
        std::size_t last = first;
        while (last + 1 < without.size()) {
            // Finds the first day with results later than the run's last day. If it falls before
            // the next day without results the run ends here; if there is none, nothing can split
            // the rest. Comparing strings gives date order because the dates are written year
            // first with fixed widths.
            const auto counted =
                std::upper_bound(card.days.begin(), card.days.end(), without[last]);
            if (counted != card.days.end() && *counted < without[last + 1]) break;
            ++last;
        }
        const std::string sep = text.japanese.empty() ? "" : ", ";
        if (last == first) {
            text.japanese += sep + without[first];
            text.english += sep + without[first];
        } else {
            const std::string span = without[first] + " – " + without[last];
            const std::string n = std::to_string(last - first + 1);
            text.japanese += sep + span + " (" + n + " 日)";
            text.english += sep + span + " (" + n + " days)";
        }
        // last is never below first, so each pass moves on by at least one day and the loop ends.
        first = last + 1;
    }
    return text;
}

// Says nothing when every day has results, so RunScorecard can call it unconditionally, both when
// it gives up for want of results and after a normal table.
void SayDaysWithoutResults(const Scorecard& card) {
    if (card.daysWithoutResults.empty()) return;
    const std::string n = std::to_string(card.daysWithoutResults.size());
    const BilingualText days = DaysWithoutResultsText(card);
    SayBilingual(
        {"成績のない日 (" + n + " 日) は数えていません: " + days.japanese,
         n + (n == "1" ? " day" : " days") + " without results not counted: " + days.english});
}

// Opens every index, then the store, computes the card and prints it. Any failure on the way
// returns 1 before the table is written, so standard output holds either the whole table or
// nothing from here.
int RunScorecard(const CommandLine& line) {
    const std::vector<std::string> paths = SeasonIndexFiles(line.runnerFiles);
    // Sized once and never grown: indexes keeps pointers into this vector, and a reallocation
    // would leave them dangling.
    std::vector<SeasonDbReader> readers(paths.size());
    std::vector<SeasonDbReader*> indexes;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!readers[i].Open(paths[i])) {
            SayBilingual(readers[i].Error());
            return 1;
        }
        indexes.push_back(&readers[i]);
    }
    // Without a store yet there are no results; the days are still listed.
    bool failed = false;
    // A null result has two meanings, told apart by failed: the store could not be read, or there
    // is none yet, which is no error.
    std::unique_ptr<SqliteUserStore> opened = OpenStoreToRead(failed);
    if (failed) return 1;
    MemoryUserStore none;
    // The cast gives both arms the common base type, so store refers to one of the two objects
    // without a copy. Both must outlive it, which is why none is declared even when a store was
    // opened.
    UserStore& store = opened ? static_cast<UserStore&>(*opened) : none;

    BilingualText error;
    const std::optional<Scorecard> card = ComputeScorecard(indexes, store, line.scorecard, error);
    if (!card) {
        SayBilingual(error);
        return 1;
    }
    // This return also guards front() and back() below, which need at least one day.
    if (card->days.empty()) {
        SayBilingual({"この期間に成績のある日がありません", "no day of the range has results"});
        SayDaysWithoutResults(*card);
        return 1;
    }
    PrintTidy(line, ScorecardCsv(*card, line.tidy));

    const std::string days = std::to_string(card->days.size());
    // With one counted day both ends are the same date.
    const std::string span = card->days.front() + " – " + card->days.back();
    SayBilingual({days + " 日を集計しました (" + span + ")",
                  days + (days == "1" ? " day" : " days") + " counted (" + span + ")"});
    SayDaysWithoutResults(*card);
    // Runners without a result and scratched runners are separate counts, each told only when
    // above zero; neither changes the exit status of 0.
    if (card->withoutResult > 0) {
        const std::string n = std::to_string(card->withoutResult);
        SayBilingual({"成績のない出走馬 " + n + " 頭は数えていません",
                      n + " runners without a result not counted"});
    }
    if (card->scratched > 0) {
        const std::string n = std::to_string(card->scratched);
        SayBilingual({"取消・除外の " + n + " 頭は出走に数えていません (返還)",
                      n + " scratched or excluded runners not counted as runs (stakes returned)"});
    }
    return 0;
}

}  // namespace

// RunScorecard has internal linkage, so other source files reach it only through the run pointer
// here.
extern const HeadlessCommand kScorecardCommand = {
    .id = Command::Scorecard,
    .word = "--scorecard",
    .tidyOptions = true,
    .noCodes = true,
    .manyFiles = true,
    .scorecardOptions = true,
    .needs = {"--scorecard には FOLDER か ARCHIVE か INDEX が要ります",
              "--scorecard needs FOLDER, ARCHIVE or INDEX"},
    .usage =
        "  kebario --scorecard [--from DATE] [--to DATE] [--by KIND] [--venue V]\n"
        "          [--surface 芝|ダート] [--distance BAND] [--class TEXT] FOLDER|ARCHIVE|INDEX...\n"
        "      成績のある日の成績を区分ごとに一行の CSV (UTF-8) で出します: 区分, 出走数, 1着,\n"
        "      2着, 3着, 勝率, 連対率, 複勝率, 単勝回収率, 複勝回収率, レース数, 注記 "
        "(30走未満)。\n"
        "      KIND は mark (印: ◎ ○ ▲ △ ☆ 注 × 無印、省略時), rank:ITEM (項目のレース内の\n"
        "      順位 1..5, 6-, なし; ITEM は項目番号か rank:IDM(KYA) のような見出し),\n"
        "      rank:f:NAME (自分の指数の順位), watch (注目馬の種類)。DATE は 2027-01-09、\n"
        "      V は 05 か 東京 (カンマで複数)、BAND は -1400, 1401-1800, 2201- の形、TEXT は\n"
        "      条件 (３歳未勝利)。取消・除外は出走に数えず、中止・失格は負けとして数えます。\n"
        "      成績のない日は標準エラーに出します。ﾌｫﾙﾀﾞや書庫は利用者の索引を更新してから\n"
        "      読みます。\n"
        "      Writes the scorecard of the days that have results, one CSV line (UTF-8) per\n"
        "      group: runs, 1st, 2nd, 3rd, win, top-two and top-three rates, win and place\n"
        "      returns, races, and a note (fewer than 30 runs). KIND is mark (the default),\n"
        "      rank:ITEM (the rank within the race of an item, by number or tidy heading),\n"
        "      rank:f:NAME (of an own figure) or watch (the watch list's kinds). Scratched and\n"
        "      excluded runners are no runs; those that did not finish or were disqualified\n"
        "      lost. The days without results are named on standard error.\n",
    .run = RunScorecard,
};
