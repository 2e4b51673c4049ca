#include "season/WatchRuns.h"

#include <cstdio>

std::optional<std::map<std::string, LastAndNext>> FindLastAndNextRuns(
    SeasonDbReader& reader, const std::vector<std::string>& codes, const std::string& date) {
    std::map<std::string, LastAndNext> found;
    for (const std::string& code : codes) {
        const std::optional<SeasonRows> rows = reader.HorseRunsByCode(code);
        if (!rows) return std::nullopt;
        LastAndNext& runs = found[code];
        // The runs come oldest first.
        for (std::size_t r = 0; r < rows->rows.size(); ++r) {
            RunPlace run;
            run.date = rows->Text(r, "日付");
            run.venue = static_cast<int>(rows->Number(r, "場コード").value_or(0));
            run.race = static_cast<int>(rows->Number(r, "レース").value_or(0));
            run.horse = static_cast<int>(rows->Number(r, "馬番").value_or(0));
            run.venueName = rows->Text(r, "場名");
            run.raceName = rows->Text(r, "レース名");
            if (run.date < date)
                runs.last = std::move(run);
            else if (!runs.next)
                runs.next = std::move(run);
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
    text += " " + (run.venueName.empty() ? std::to_string(run.venue) : run.venueName) + " " + race;
    if (!run.raceName.empty()) text += " " + run.raceName;
    return text;
}
