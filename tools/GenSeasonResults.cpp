#include "GenSeasonResults.h"

#include <algorithm>
#include <cstdio>

#include "data/Sjis.h"

namespace gen {

namespace {

// Yen as a results page prints them: "1,230".
std::string Yen(int yen) {
    std::string digits = std::to_string(yen);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return yen >= 1000 ? "\"" + digits + "\"" : digits;
}

// Tenths of a second as "1:34.5", or "58.9" under a minute.
std::string Time(int tenths) {
    char text[16];
    if (tenths >= 600)
        std::snprintf(text, sizeof text, "%d:%02d.%d", tenths / 600, tenths / 10 % 60, tenths % 10);
    else
        std::snprintf(text, sizeof text, "%d.%d", tenths / 10, tenths % 10);
    return text;
}

std::string Tenths(int tenths) {
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

enum class Fate { Finished, Fell, Scratched, Excluded };

}  // namespace

// The winner is the stable's; the others finish in an order drawn with 1/odds as weights, as
// the winner was. About one runner in 150 is scratched (取消 or 除外) and one race in 40 has a
// runner that does not finish (中止). Payouts follow the base odds: 単勝 the win odds x 100
// and 複勝 the place odds x 100, each at least 100 yen; the first three are placed, two when
// seven or fewer start. The times follow the course: the winner at a speed of the surface, the
// others a little behind each in turn.
std::string ResultsCsv(Rng& rng, Date date, const std::vector<RaceRun>& runs) {
    char day[16];
    std::snprintf(day, sizeof day, "%04d-%02d-%02d", date.year, date.month, date.day);
    std::string csv = "日付,場,R,馬番,馬名,着順,単勝,複勝,人気,走破タイム,上がり\n";
    for (const RaceRun& run : runs) {
        const std::size_t n = run.field.size();
        std::vector<Fate> fate(n, Fate::Finished);
        for (std::size_t k = 0; k < n; ++k) {
            const int draw = rng.Below(300);
            if (k != run.winner && draw < 2) fate[k] = draw == 0 ? Fate::Scratched : Fate::Excluded;
        }
        if (rng.Below(40) == 0) {
            const std::size_t k = static_cast<std::size_t>(rng.Below(static_cast<int>(n)));
            if (k != run.winner && fate[k] == Fate::Finished) fate[k] = Fate::Fell;
        }
        // The finishing order.
        std::vector<std::size_t> order = {run.winner};
        std::vector<std::size_t> left;
        for (std::size_t k = 0; k < n; ++k)
            if (k != run.winner && fate[k] == Fate::Finished) left.push_back(k);
        while (!left.empty()) {
            double total = 0;
            for (std::size_t k : left) total += 1.0 / run.field[k].winOdds;
            double pick = rng.Unit() * total;
            std::size_t at = left.size() - 1;
            for (std::size_t i = 0; i < left.size(); ++i) {
                pick -= 1.0 / run.field[left[i]].winOdds;
                if (pick < 0) {
                    at = i;
                    break;
                }
            }
            order.push_back(left[at]);
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(at));
        }
        // The popularity among the starters, by the odds.
        std::vector<std::size_t> starters;
        for (std::size_t k = 0; k < n; ++k)
            if (fate[k] == Fate::Finished || fate[k] == Fate::Fell) starters.push_back(k);
        std::stable_sort(starters.begin(), starters.end(), [&](std::size_t a, std::size_t b) {
            return run.field[a].winOdds < run.field[b].winOdds;
        });
        std::vector<int> popularity(n, 0);
        for (std::size_t i = 0; i < starters.size(); ++i)
            popularity[starters[i]] = static_cast<int>(i) + 1;
        const std::size_t places = starters.size() <= 7 ? 2 : 3;

        const double speed = run.surface == 1 ? 16.9 : run.surface == 2 ? 16.3 : 15.0;
        int time = Round((run.distance / speed + rng.Gauss() * 0.6) * 10);
        const int lastBase = run.surface == 1 ? 345 : run.surface == 2 ? 375 : 395;
        auto row = [&](std::size_t k, const std::string& finish, const std::string& win,
                       const std::string& place, const std::string& times) {
            const RaceRun::Entrant& e = run.field[k];
            csv += std::string(day) + "," + (run.venue < 10 ? "0" : "") +
                   std::to_string(run.venue) + "," + std::to_string(run.number) + "," +
                   std::to_string(e.number) + "," + Utf8FromSjis(e.name) + "," + finish + "," +
                   win + "," + place + "," +
                   (popularity[k] ? std::to_string(popularity[k]) : std::string()) + "," + times +
                   "\n";
        };
        for (std::size_t i = 0; i < order.size(); ++i) {
            const std::size_t k = order[i];
            const RaceRun::Entrant& e = run.field[k];
            if (i > 0) time += rng.Below(6);
            const int last =
                Clamp(lastBase + Round(rng.Gauss() * 6) + (i > 0 ? rng.Below(12) : 0), 300, 450);
            row(k, std::to_string(i + 1), i == 0 ? Yen(std::max(100, e.winOdds * 10)) : "",
                i < places ? Yen(std::max(100, e.placeOdds * 10)) : "",
                Time(time) + "," + Tenths(last));
        }
        for (std::size_t k = 0; k < n; ++k)
            if (fate[k] == Fate::Fell) row(k, "中止", "", "", ",");
        for (std::size_t k = 0; k < n; ++k)
            if (fate[k] == Fate::Scratched || fate[k] == Fate::Excluded)
                row(k, fate[k] == Fate::Scratched ? "取消" : "除外", "", "", ",");
    }
    return csv;
}

}  // namespace gen
