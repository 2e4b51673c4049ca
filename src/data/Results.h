#pragma once

#include <cstdint>
#include <optional>
#include <string>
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

// What one import writes: for each listed day its results are replaced by the new ones, in one
// transaction or not at all.
struct ResultsImport {
    std::vector<std::string> dates;  // ISO dates the file covers
    std::vector<RunnerResult> results;
};
