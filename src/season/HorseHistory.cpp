/*
 * Gathers one horse's runs from several indexes into one history and finds where its code is
 * doubtful. ReadHorseHistory merges the readers' rows column by column, puts rows and runs into
 * the same new order so that they stay parallel, and only then marks shared races and collects
 * names, since both steps rely on that order. The two message functions put those findings into
 * words, and the cell functions format values by the item table.
 */
#include "season/HorseHistory.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <set>
#include <tuple>

#include "data/Venues.h"
#include "items/ItemFormat.h"
#include "items/ItemTable.h"

namespace {

// A cell that yields no number counts as 0, and a fraction is cut off.
int IntOf(const SeasonRows& rows, std::size_t row, const char* column) {
    return static_cast<int>(rows.Number(row, column).value_or(0));
}

// "2026-12-20 05:東京 01R", as the command line names a race.
std::string RaceText(const RaceKey& race) {
    char number[8];
    std::snprintf(number, sizeof number, "%02dR", race.race);
    // The name is tested first so that a code without one still shows, as its bare number.
    const std::string venue =
        VenueName(race.venue) ? VenueText(race.venue) : std::to_string(race.venue);
    return race.date + " " + venue + " " + number;
}

}  // namespace

std::optional<HorseHistory> ReadHorseHistory(const std::string& code,
                                             const std::vector<SeasonDbReader*>& readers,
                                             BilingualText* error) {
    HorseHistory history;
    history.code = code;
    std::set<std::string> taken;  // the dates an earlier index gave
    for (SeasonDbReader* reader : readers) {
        std::optional<SeasonRows> found = reader->HorseRunsByCode(code);
        if (!found) {
            if (error) *error = reader->Error();
            return std::nullopt;
        }
        // The first reader's columns set the order, even when it has no run of this horse; later
        // readers can only add columns at the end.
        if (history.rows.columns.empty()) history.rows.columns = found->columns;
        // Another index may be of another version: its values go under their own names.
        std::vector<int> at;
        // at[c] becomes the place in the merged rows of this index's column c.
        for (const std::string& column : found->columns) {
            int c = history.rows.Column(column);
            if (c < 0) {
                history.rows.columns.push_back(column);
                // Rows already taken get an empty value for the new column, so that every row
                // stays as wide as the column list.
                for (std::vector<SeasonValue>& row : history.rows.rows) row.emplace_back();
                c = static_cast<int>(history.rows.columns.size()) - 1;
            }
            at.push_back(c);
        }
        // This reader's dates are held back until all its rows are through. Put into `taken` at
        // once, they would drop the second runner of a date within the same index, and a shared
        // race would go unseen.
        std::set<std::string> dates;
        for (std::size_t r = 0; r < found->rows.size(); ++r) {
            const std::string date = found->Text(r, "日付");
            if (taken.count(date)) continue;
            dates.insert(date);
            history.runs.push_back({{date, IntOf(*found, r, "場コード"), IntOf(*found, r, "レース"),
                                     IntOf(*found, r, "馬番")},
                                    found->Text(r, "馬名")});
            // The row starts at full width; columns that this index lacks keep their empty value.
            std::vector<SeasonValue>& row =
                history.rows.rows.emplace_back(history.rows.columns.size());
            for (std::size_t c = 0; c < at.size(); ++c)
                row[static_cast<std::size_t>(at[c])] = std::move(found->rows[r][c]);
        }
        taken.insert(dates.begin(), dates.end());
    }

    // Newest first; the runners of one race by horse number.
    std::vector<std::size_t> order(history.runs.size());
    // Indices are sorted instead of the runs themselves, so that one order can be applied to both
    // the rows and the runs.
    std::iota(order.begin(), order.end(), 0);
    auto race = [&](std::size_t i) {
        const RunnerKey& k = history.runs[i].key;
        return std::tie(k.date, k.venue, k.race);
    };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // Date, venue and race all run downwards, while horse numbers within a race run upwards.
        // Runs with equal keys stay in the order they were read.
        if (race(a) != race(b)) return race(a) > race(b);
        return history.runs[a].key.horse < history.runs[b].key.horse;
    });
    HorseHistory sorted;
    sorted.code = code;
    sorted.rows.columns = std::move(history.rows.columns);
    for (std::size_t i : order) {
        sorted.rows.rows.push_back(std::move(history.rows.rows[i]));
        sorted.runs.push_back(std::move(history.runs[i]));
    }

    // The sort has put the runners of one race side by side, so comparing neighbours is enough.
    // Writing i + 1 on the left avoids size() - 1, which would wrap round with no runs.
    for (std::size_t i = 0; i + 1 < sorted.runs.size(); ++i) {
        const RunnerKey& a = sorted.runs[i].key;
        const RunnerKey& b = sorted.runs[i + 1].key;
        if (a.date != b.date || a.venue != b.venue || a.race != b.race) continue;
        // A race is listed only at its first pair. With three runners, the pair 0 and 1 lists it
        // and marks both; at the pair 1 and 2, run 1 is already marked and nothing is added.
        if (!sorted.runs[i].sharedRace) sorted.sharedRaces.push_back({a.date, a.venue, a.race});
        sorted.runs[i].sharedRace = sorted.runs[i + 1].sharedRace = true;
    }
    // Going from the back starts at the oldest run; empty names are left out and each other name
    // is kept once.
    for (auto it = sorted.runs.rbegin(); it != sorted.runs.rend(); ++it)
        if (!it->name.empty() &&
            std::find(sorted.names.begin(), sorted.names.end(), it->name) == sorted.names.end())
            sorted.names.push_back(it->name);
    return sorted;
}

// Looks for the first item with this heading. Items shown in hundredths also get one decimal here.
int SeasonColumnDecimals(std::string_view column) {
    for (int item = 2; item < kItemCount; ++item) {
        if (column != kItemTable[item].longName) continue;
        switch (kItemTable[item].form) {
            case CellForm::Tenths:
            case CellForm::TenthsIfNotNegative:
            case CellForm::HundredthsIfNotNegative:
                return 1;
            default:
                return 0;
        }
    }
    return 0;
}

// A cell without a number in a decimal column falls through to its plain text.
std::string SeasonCellText(const SeasonRows& rows, std::size_t row, std::string_view column) {
    if (SeasonColumnDecimals(column) > 0)
        if (const std::optional<double> value = rows.Number(row, column))
            return FormatFigure(*value, SeasonColumnDecimals(column));
    return rows.Text(row, column);
}

BilingualText HorseNamesMessage(const HorseHistory& history) {
    if (history.names.size() < 2) return {};
    std::string names;
    for (const std::string& name : history.names) names += (names.empty() ? "" : ", ") + name;
    const std::string n = std::to_string(history.names.size());
    return {"この馬コードは " + n + " つの馬名で走っています: " + names,
            "this horse code ran under " + n + " names: " + names};
}

BilingualText SharedRacesMessage(const HorseHistory& history) {
    if (history.sharedRaces.empty()) return {};
    std::string japanese, english;
    for (const RaceKey& race : history.sharedRaces) {
        std::string numbers;
        // The runs of a race already stand by horse number, so the numbers come out rising, as in
        // "(horses 3, 7)".
        for (const HorseRun& run : history.runs)
            if (run.key.date == race.date && run.key.venue == race.venue &&
                run.key.race == race.race)
                numbers += (numbers.empty() ? "" : ", ") + std::to_string(run.key.horse);
        japanese += (japanese.empty() ? "" : "; ") + RaceText(race) + " (馬番 " + numbers + ")";
        english += (english.empty() ? "" : "; ") + RaceText(race) + " (horses " + numbers + ")";
    }
    return {"同じレースにこの馬コードの馬が複数います: " + japanese,
            "this horse code stands on several runners of one race: " + english};
}
