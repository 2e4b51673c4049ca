#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Marks.h"

// The races' results as the fan brings them in from results pages: each runner's finish and
// the payouts on it, kept in the user's store by runner (RunnerKey) beside his notes and
// figures. Texts are UTF-8.

// How a runner's race ended: placed (with its finish), or one of the texts results pages give
// instead of a number.
enum class FinishStatus : std::uint8_t {
    Placed,        // 着順 1..18
    Scratched,     // 取消: did not start; left out of the runs, its stake returned
    Excluded,      // 除外: the same
    DidNotFinish,  // 中止: ran and lost its stake
    Disqualified,  // 失格: the same
};

// "取消", "除外", "中止", "失格"; "" for Placed.
const char* FinishStatusText(FinishStatus status);
// Whether the runner is out of the runs and its stake counts as returned.
constexpr bool Scratched(FinishStatus status) {
    return status == FinishStatus::Scratched || status == FinishStatus::Excluded;
}

// One runner's result. Payouts are in yen for 100 yen staked on that horse, as results pages
// print them; none where the horse paid nothing (out of the places) or the page gave none.
struct RunnerResult {
    RunnerKey key;
    std::string horseName;  // as matched, trimmed
    FinishStatus status = FinishStatus::Placed;
    int finish = 0;                  // 1..18 when Placed (two 1着 in a dead heat are kept), else 0
    std::optional<int> winPayout;    // 単勝
    std::optional<int> placePayout;  // 複勝
    std::optional<int> popularity;   // 人気
    std::optional<double> time;      // 走破タイム in seconds (1:34.5 -> 94.5)
    std::optional<double> lastThree;  // 上がり in seconds (34.2)
    friend bool operator==(const RunnerResult&, const RunnerResult&) = default;
};

// The results as the table shows them: columns like the fan's figures, under names of their
// own that a figure of his cannot take ("成績:" in front), with their decimals.
struct ResultColumnName {
    const char* name;
    int decimals;
};
inline constexpr ResultColumnName kResultColumns[] = {{"成績:着順", 0},       {"成績:単勝", 0},
                                                      {"成績:複勝", 0},       {"成績:人気", 0},
                                                      {"成績:走破タイム", 1}, {"成績:上がり", 1}};
inline constexpr int kResultColumnCount = 6;
// A result's value for column k of kResultColumns; none where it has none (a scratched horse
// has no finish).
std::optional<double> ResultColumnValue(const RunnerResult& result, int k);
// Whether a figure name is one of those.
bool IsResultColumnName(std::string_view name);

// What one import writes: for each listed day its results are replaced by the new ones, in one
// transaction or not at all.
struct ResultsImport {
    std::vector<std::string> dates;  // ISO dates the file covers
    std::vector<RunnerResult> results;
};
