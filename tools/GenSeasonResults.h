#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "GenDay.h"

namespace gen {

// What a race of the season was, for its results: where, the course, and each runner's number,
// name (Shift-JIS) and base odds (tenths), with the winner the stable drew.
struct RaceRun {
    struct Entrant {
        int number = 0;
        std::string name;
        int winOdds = 0, placeOdds = 0;
    };
    int venue = 0, number = 0, surface = 1, distance = 0;
    std::vector<Entrant> field;
    std::size_t winner = 0;
};

// The day's results as a results page gives them, one row a runner in the order of the finish
// (those that did not finish, then the scratched, last): a CSV in UTF-8 under the headings
// 日付,場,R,馬番,馬名,着順,単勝,複勝,人気,走破タイム,上がり.
std::string ResultsCsv(Rng& rng, Date date, const std::vector<RaceRun>& runs);

}  // namespace gen
