/*
 * Picks out of a horse's history the runs on either side of a date, and puts a run into one line
 * of text. Dates are compared as strings, which follows the calendar because they are ISO dates.
 */
#include "season/WatchRuns.h"

#include <cstdio>

#include "season/HorseHistory.h"

std::optional<std::map<std::string, LastAndNext>> FindLastAndNextRuns(
    SeasonDbReader& reader, const std::vector<std::string>& codes, const std::string& date) {
    std::map<std::string, LastAndNext> found;
    for (const std::string& code : codes) {
        // One history that cannot be read gives up the whole result, including the codes already
        // done.
        const std::optional<HorseHistory> history = ReadHorseHistory(code, {&reader}, nullptr);
        if (!history) return std::nullopt;
        LastAndNext& runs = found[code];
        // The runs come newest first.
        for (std::size_t r = 0; r < history->runs.size(); ++r) {
            const RunnerKey& key = history->runs[r].key;
            RunPlace run{key.date,
                         key.venue,
                         key.race,
                         key.horse,
                         history->rows.Text(r, "場名"),
                         history->rows.Text(r, "レース名")};
            // Going from newest to oldest, next is overwritten until the earliest run from the
            // date on remains, while last keeps the first one met. For 2026-12-19, runs on 12-26,
            // 12-19, 12-05 and 11-21 give 12-19 and 12-05.
            if (key.date >= date)
                runs.next = std::move(run);
            else if (!runs.last)
                runs.last = std::move(run);
        }
    }
    return found;
}

std::string RunPlaceText(const RunPlace& run, const std::string& year) {
    std::string text = run.date.size() == 10 && run.date.compare(0, 4, year) == 0
                           ? run.date.substr(5, 2) + "/" + run.date.substr(8, 2)
                           : run.date;
    char race[8];
    std::snprintf(race, sizeof race, "%dR", run.race);
    // A run without a venue name shows its venue code instead.
    text += " " + (run.venueName.empty() ? std::to_string(run.venue) : run.venueName) + " " + race;
    if (!run.raceName.empty()) text += " " + run.raceName;
    return text;
}
