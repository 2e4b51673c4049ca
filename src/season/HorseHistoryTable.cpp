/*
 * Turns a horse's history into table cells, chart values and text, joining the index's columns
 * with the fan's figures, notes and results. HorseDayNotes reads each day from the store on first
 * use and keeps it, so the table and the chart share one reading; after the store changes, Forget
 * has to come before the next use. BuildHistoryTable pushes headings and cells in two separate
 * passes that must keep the same order, and HistoryTableText writes out the result.
 */
#include "season/HorseHistoryTable.h"

#include <algorithm>

#include "data/Venues.h"
#include "items/ItemFormat.h"
#include "items/ItemTable.h"
#include "items/TidyCells.h"

namespace {

// The columns shown always between the keys and the added ones: heading, index column.
struct Fixed {
    const char* heading;
    const char* column;
    bool numeric;
};
// The order here sets both the headings and the cells. The heading is what the table shows, while
// the column is the name looked up in the index's rows, and the two may differ: 斤量 is read from
// 負担重量.
constexpr Fixed kFixed[] = {
    {"レース名", "レース名", false},
    {"条件", "条件", false},
    {"コース", "コース", false},
    {"距離", "距離", true},
    {"頭数", "頭数", true},
    {"馬番", "馬番", true},
    {"騎手", "騎手名", false},
    {"斤量", "負担重量", true},
    {"単勝", "基準単勝ｵｯｽﾞ(KYA)", true},
    {"人気", "基準人気順位", true},
    {"IDM", "IDM(KYA)", true},
    {"総合指数", "総合指数(KYA)", true},
};

// A name that the item table does not have counts as text.
bool IsNumberColumn(const std::string& column) {
    for (int item = 2; item < kItemCount; ++item)
        if (column == kItemTable[item].longName) return IsNumberItem(item);
    return false;
}

// Compares the index's column, not the heading shown, so 負担重量 counts as fixed and 斤量 does not.
bool IsFixed(const std::string& column) {
    return std::any_of(std::begin(kFixed), std::end(kFixed),
                       [&](const Fixed& f) { return column == f.column; });
}

HistoryCell IndexCell(const SeasonRows& rows, std::size_t row, const std::string& column) {
    return {SeasonCellText(rows, row, column), rows.Number(row, column)};
}

// The date is left out because these keys are used only within one day's maps.
HorseDayNotes::Runner RunnerOf(const RunnerKey& key) {
    return {key.venue, key.race, key.horse};
}

// Null when the day has no figure of that name. The pointer leads into the kept day, so it must
// not be held across Forget.
const HorseDayNotes::Day::Figure* FigureOf(HorseDayNotes& notes, const RunnerKey& key,
                                           const std::string& name) {
    const HorseDayNotes::Day& day = notes.Of(key.date);
    const auto it = day.figures.find(name);
    return it == day.figures.end() ? nullptr : &it->second;
}

// Any separator but a comma takes the first way, where each tab or line break becomes one blank,
// so "\r\n" leaves two.
std::string Field(const std::string& text, char separator) {
    if (separator != ',') {
        std::string out = text;
        for (char& c : out)
            if (c == '\t' || c == '\n' || c == '\r') c = ' ';
        return out;
    }
    // Text is quoted only when it holds a comma, a quote or a line break, and quotes inside are
    // doubled: a"b becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::string HistorySourcesText(const std::vector<HistorySource>& sources) {
    std::string out;
    for (const HistorySource& s : sources) {
        if (!out.empty()) out += '\t';
        out += (s.kind == HistorySource::Kind::Figure ? "f:" : "i:") + s.name;
    }
    return out;
}

std::vector<HistorySource> HistorySourcesFromText(const std::string& text) {
    std::vector<HistorySource> out;
    std::size_t start = 0;
    // The last part has no tab after it, so its end is the text's size; start then becomes size +
    // 1, which ends the loop. An empty text gives one empty part, which the test below drops.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\t', start), text.size());
        const std::string part = text.substr(start, end - start);
        // More than two bytes are needed, so "i:" without a name is dropped. Only the first colon
        // separates: a later one belongs to the name.
        if (part.size() > 2 && part[1] == ':' && (part[0] == 'i' || part[0] == 'f'))
            out.push_back(
                {part[0] == 'f' ? HistorySource::Kind::Figure : HistorySource::Kind::Index,
                 part.substr(2)});
        start = end + 1;
    }
    return out;
}

// The reference stays good while other days are added, since a std::map does not move its
// elements; BuildHistoryTable relies on this. Only Forget ends it.
const HorseDayNotes::Day& HorseDayNotes::Of(const std::string& date) {
    if (const auto it = days_.find(date); it != days_.end()) return it->second;
    // The entry is made even for a day on which the store has nothing, so such a day is not asked
    // for again either.
    Day& day = days_[date];
    for (RunnerNote& note : store_.RunnerNotesOf(date))
        day.notes[RunnerOf(note.key)] = std::move(note);
    for (FigureOfDay& figure : store_.FiguresOf(date)) {
        Day::Figure& f = day.figures[figure.name];
        f.decimals = figure.decimals;
        for (const FigureValue& value : figure.values) f.values[RunnerOf(value.key)] = value.value;
    }
    for (RunnerResult& result : store_.ResultsOf(date))
        day.results[RunnerOf(result.key)] = std::move(result);
    return day;
}

// Returns a reference in every case, hence the static empty string for a horse without a note. The
// optional tells "not read yet" from "read, and there are no notes", so an empty store is not read
// over and over.
const std::string& HorseDayNotes::NoteOnHorse(const std::string& code) {
    static const std::string kNone;
    if (!horseNotes_) {
        horseNotes_.emplace();
        for (::HorseNote& note : store_.HorseNotes())
            (*horseNotes_)[note.code] = std::move(note.text);
    }
    const auto it = horseNotes_->find(code);
    return it == horseNotes_->end() ? kNone : it->second;
}

// References got from Of or NoteOnHorse before this call must not be used after it.
void HorseDayNotes::Forget() {
    days_.clear();
    horseNotes_.reset();
}

HistoryTable BuildHistoryTable(const HorseHistory& history, const std::vector<HistorySource>& added,
                               HorseDayNotes& notes) {
    HistoryTable table;
    auto heading = [&](const std::string& text, bool numeric) {
        table.headings.push_back(text);
        table.numeric.push_back(numeric);
    };
    heading("日付", false);
    heading("場", false);
    heading("R", true);
    for (const Fixed& f : kFixed) heading(f.heading, f.numeric);
    for (const HistorySource& source : added)
        heading(source.name,
                source.kind == HistorySource::Kind::Figure || IsNumberColumn(source.name));
    // Whether the result columns appear is settled over all the runs before any row is built, so
    // either every row has them or none does.
    bool results = false;
    for (const HorseRun& run : history.runs)
        results = results || !notes.Of(run.key.date).results.empty();
    if (results) {
        heading("着順", true);
        heading("単勝配当", true);
        heading("複勝配当", true);
    }
    heading("印", false);
    heading("メモ", false);

    for (std::size_t r = 0; r < history.runs.size(); ++r) {
        const RunnerKey& key = history.runs[r].key;
        std::vector<HistoryCell>& row = table.rows.emplace_back();
        row.push_back({key.date, std::nullopt});
        std::string venue = history.rows.Text(r, "場名");
        // VenueName can give null for an unknown code, and a null must not reach the string.
        if (venue.empty()) venue = VenueName(key.venue) ? VenueName(key.venue) : "";
        row.push_back({venue, std::nullopt});
        row.push_back({std::to_string(key.race), key.race});
        for (const Fixed& f : kFixed) row.push_back(IndexCell(history.rows, r, f.column));
        for (const HistorySource& source : added) {
            if (source.kind == HistorySource::Kind::Index) {
                row.push_back(IndexCell(history.rows, r, source.name));
                continue;
            }
            // Where the fan has no figure for this run the cell is still pushed, empty, so that
            // later cells stay under their headings.
            HistoryCell cell;
            if (const auto* figure = FigureOf(notes, key, source.name)) {
                if (const auto it = figure->values.find(RunnerOf(key)); it != figure->values.end())
                    cell = {FormatFigure(it->second, figure->decimals), it->second};
            }
            row.push_back(cell);
        }
        const HorseDayNotes::Day& day = notes.Of(key.date);
        if (results) {
            const auto result = day.results.find(RunnerOf(key));
            // No payout gives an empty cell, not a 0 that would read as a value.
            auto payout = [](const std::optional<int>& yen) {
                return yen ? HistoryCell{std::to_string(*yen), *yen} : HistoryCell{};
            };
            if (result == day.results.end()) {
                // Three empty cells stand in for finish and payouts; without them the mark and
                // memo would slide to the left.
                row.insert(row.end(), 3, HistoryCell{});
            } else {
                const RunnerResult& r = result->second;
                // Only a placed horse has a finish number. Any other status shows its text and
                // carries no number.
                row.push_back(r.status == FinishStatus::Placed
                                  ? HistoryCell{std::to_string(r.finish), r.finish}
                                  : HistoryCell{FinishStatusText(r.status), std::nullopt});
                row.push_back(payout(r.winPayout));
                row.push_back(payout(r.placePayout));
            }
        }
        const auto note = day.notes.find(RunnerOf(key));
        if (note != day.notes.end()) {
            row.push_back({MarkSymbol(note->second.mark), std::nullopt});
            row.push_back({note->second.memo, std::nullopt});
        } else {
            // A run without a note still gets both cells, which keeps all rows as wide as the
            // headings.
            row.push_back({});
            row.push_back({});
        }
    }
    return table;
}

std::vector<std::string> HistoryIndexColumns(const SeasonRows& rows, bool numbersOnly) {
    std::vector<std::string> out;
    for (int item = 2; item < kItemCount; ++item) {
        const std::string name = kItemTable[item].longName;
        // The two uses leave out different items: for the chart those that are not numbers, for
        // added columns those always shown. A fixed item of numbers can therefore be charted but
        // not added a second time.
        if (numbersOnly ? !IsNumberItem(item) : IsFixed(name)) continue;
        // Rows without any columns rule nothing out; otherwise an item must be among the columns
        // the history has.
        if (!rows.columns.empty() && rows.Column(name) < 0) continue;
        out.push_back(name);
    }
    return out;
}

// Gives none for a run number past the end, for a figure the day does not have, and for a figure
// without a value for this runner.
std::optional<double> HistorySourceValue(const HorseHistory& history, std::size_t run,
                                         const HistorySource& source, HorseDayNotes& notes) {
    if (run >= history.runs.size()) return std::nullopt;
    if (source.kind == HistorySource::Kind::Index) return history.rows.Number(run, source.name);
    const RunnerKey& key = history.runs[run].key;
    const auto* figure = FigureOf(notes, key, source.name);
    if (!figure) return std::nullopt;
    const auto it = figure->values.find(RunnerOf(key));
    return it == figure->values.end() ? std::nullopt : std::optional<double>(it->second);
}

std::string HistoryTableText(const HistoryTable& table, const std::vector<std::size_t>& rows,
                             char separator) {
    std::string out;
    for (std::size_t c = 0; c < table.headings.size(); ++c)
        out += (c ? std::string(1, separator) : "") + Field(table.headings[c], separator);
    out += "\n";
    auto line = [&](std::size_t r) {
        // A row number past the table is passed over without leaving an empty line.
        if (r >= table.rows.size()) return;
        for (std::size_t c = 0; c < table.rows[r].size(); ++c)
            out += (c ? std::string(1, separator) : "") + Field(table.rows[r][c].text, separator);
        out += "\n";
    };
    // An empty list stands for all rows, and the loop after it then has nothing to do. With a
    // list, a row named twice is written twice.
    if (rows.empty())
        for (std::size_t r = 0; r < table.rows.size(); ++r) line(r);
    for (std::size_t r : rows) line(r);
    return out;
}
