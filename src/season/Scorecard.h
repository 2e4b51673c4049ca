#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/BilingualText.h"
#include "season/SeasonDbReader.h"

class UserStore;

// The scorecard (成績集計): how the fan's marks, a rank within the race or the watch list's
// kinds fared over a range of days, from the season index's races and the results kept in
// his store. Texts are UTF-8.

// What the runners are grouped by.
enum class ScorecardBy : std::uint8_t {
    Mark,   // ◎ ○ ▲ △ ☆ 注 × and 無印
    Rank,   // the rank within the race of a number item or an own figure: 1..5, 6-, なし
    Watch,  // the watch list's kinds in use, then 注目馬以外
};

struct ScorecardGrouping {
    ScorecardBy by = ScorecardBy::Mark;
    int item = -1;       // Rank: a rankable item (items/Columns.h IsRankable), or -1 ...
    std::string figure;  // ... and the own figure of that name
    friend bool operator==(const ScorecardGrouping&, const ScorecardGrouping&) = default;
};

struct ScorecardQuery {
    std::string from;  // ISO dates, inclusive; "" leaves that end open
    std::string to;
    SeasonRaceFilter races;
    ScorecardGrouping grouping;
};

// Fewer runs than this and a group's rates say little.
constexpr int kScorecardFewRuns = 30;

// A group's runs. A run is a runner with a result that started: 取消 and 除外 are not runs
// (the stake comes back), 中止 and 失格 are runs that lost. Payouts are the results' yen for
// 100 yen on each run.
struct ScorecardGroup {
    std::string label;  // "◎" … "無印", "1" … "5", "6-", "なし", a kind's name, "注目馬以外"
    int runs = 0;
    int wins = 0;  // 1着 (both of a dead heat)
    int seconds = 0;
    int thirds = 0;
    std::int64_t winPayout = 0;
    std::int64_t placePayout = 0;
    int races = 0;  // the races with a run of the group

    // In tenths of a percent, rounded half up; none without runs. 勝率, 連対率, 複勝率, and
    // 単勝回収率 and 複勝回収率: the payouts against 100 yen a run.
    std::optional<int> WinRate() const { return Tenths(wins * 1000LL); }
    std::optional<int> TopTwoRate() const { return Tenths((wins + seconds) * 1000LL); }
    std::optional<int> TopThreeRate() const { return Tenths((wins + seconds + thirds) * 1000LL); }
    std::optional<int> WinReturn() const { return Tenths(winPayout * 10); }
    std::optional<int> PlaceReturn() const { return Tenths(placePayout * 10); }
    bool FewRuns() const { return runs < kScorecardFewRuns; }
    friend bool operator==(const ScorecardGroup&, const ScorecardGroup&) = default;

  private:
    // perRun / runs in whole units, rounded half up.
    std::optional<int> Tenths(std::int64_t perRun) const;
};

struct Scorecard {
    std::vector<ScorecardGroup> groups;           // in the grouping's order, every group
    std::vector<std::string> days;                // the days counted: in range, with results
    std::vector<std::string> daysWithoutResults;  // the index's days in range without any
    int scratched = 0;      // 取消 and 除外 in the chosen races, not counted as runs
    int withoutResult = 0;  // runners of the counted days' chosen races without a result
};

// What a window keeps between counts, so that a change of the conditions counts again in memory:
// each index's runners (with the ranked column) over all its days, and what the store holds of
// each day. Forget it when the index or the store has changed.
class ScorecardMemo {
  public:
    ScorecardMemo();
    ~ScorecardMemo();
    void Forget();
    struct Kept;
    std::unique_ptr<Kept> kept;
};

// The scorecard over the days of the indexes (a day that several hold is taken from the
// first) within the query's range that have results in the store; marks, figures, the watch
// list and the results are read from the store, the races and items from the index. None,
// with the reason, when an index cannot be read or lacks the ranked item's column.
std::optional<Scorecard> ComputeScorecard(const std::vector<SeasonDbReader*>& indexes,
                                          UserStore& store, const ScorecardQuery& query,
                                          BilingualText& error, ScorecardMemo* memo = nullptr);

// --- The words of the command line (and of a window's choices) ---
// "mark", "watch", "rank:ITEM" (an item number or its tidy heading, "rank:5",
// "rank:IDM(KYA)") or "rank:f:NAME" (an own figure); none for anything else, and for an item
// that has no rank.
std::optional<ScorecardGrouping> ParseScorecardGrouping(std::string_view text);
// A distance band in metres: "-1400", "1401-1800", "2201-" or "1600" (an en dash or "〜"
// also stands for the hyphen); none for anything else.
std::optional<std::pair<int, int>> ParseDistanceBand(std::string_view text);
// Venues by plain code or name, separated by commas ("05,東京"); none for an unknown one.
std::optional<std::vector<int>> ParseVenues(std::string_view text);

// "12.5" from 125; "" for none.
std::string TenthsText(std::optional<int> tenths);
// The CSV (UTF-8): 区分, 出走数, 1着, 2着, 3着, 勝率, 連対率, 複勝率, 単勝回収率, 複勝回収率,
// レース数, 注記 ("30走未満", "出走なし"), one row per group. The rates end in "%", with
// `tidy` they are plain numbers.
std::string ScorecardCsv(const Scorecard& card, bool tidy);
