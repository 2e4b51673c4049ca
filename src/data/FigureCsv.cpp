/*
 * Turns a CSV of figures per runner into sorted columns ready for import, plus a bilingual report
 * on what was read. Reader::Read hands two callbacks to ReadKeyedCsv: the heading one fills
 * columns_ and prepares the matcher, and the row one parses the cells, matches the row to a runner
 * and stores its figures under that runner's slot. Collect then orders the slots and builds the
 * import. The heading has to be accepted before a row is read, because rows index arrays sized
 * from it. A refused file yields only its error text, with no import.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>

#include "data/Figures.h"
#include "data/KeyedCsv.h"
#include "data/TextChecks.h"

namespace {

using namespace keyed_csv;

// Inclusive: a heading with 100 figure columns passes and one with 101 is refused.
constexpr std::size_t kMaxFigures = 100;
// Caps only the recorded number of decimals; the parsed value keeps its full precision.
constexpr int kMaxDecimals = 6;

// --- Numbers ---

struct Number {
    double value = 0;
    int decimals = 0;
};

// An optional sign, digits, and a decimal point with decimals; ".5" and "5." are numbers too.
std::optional<Number> ParseNumber(const std::string& text) {
    std::size_t at = 0;
    // Skips one sign only, so a second one, as in "+-5", reaches the loop and is refused. Without
    // that, from_chars would accept the "-5" left after the plus.
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    std::size_t digits = 0;
    int decimals = 0;
    bool point = false;
    for (std::size_t i = at; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            ++digits;
            if (point) ++decimals;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    // Refuses an empty text, a lone sign and a lone point. It also guarantees that text[0] below
    // exists.
    if (digits == 0) return std::nullopt;
    // from_chars takes no plus sign.
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    Number n;
    const auto [end, error] =
        std::from_chars(first, text.data() + text.size(), n.value, std::chars_format::fixed);
    // The whole text has to be consumed; a value outside the range of double comes back as an
    // error and counts as not a number.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(n.value))
        return std::nullopt;
    if (n.value == 0) n.value = 0;  // -0 is 0
    // "12.50" gives 2, since trailing zeros count; "5." gives 0; "1.23456789" gives 6 while its
    // value is kept as parsed.
    n.decimals = std::min(decimals, kMaxDecimals);
    return n;
}

// --- Headings ---

struct Columns {
    KeyColumns keys;
    std::vector<std::size_t> figures;  // the file's columns of the figures, in order
    // Parallel to figures: names[k] is the heading of file column figures[k].
    std::vector<std::string> names;
};

// Returns the refusal to show, or nothing when the heading is usable, in which case c holds the
// key columns and the figure columns.
std::optional<BilingualText> ReadHeading(const CsvRecords& record, bool hasDefaultDate,
                                         Columns& c) {
    // Handed to ReadKeyHeading for the columns that are figures. It appends to c as it goes, so a
    // refusal at a later column leaves c partly filled. The index i counts from 0, the messages
    // from 1.
    auto figure = [&](std::size_t i, std::string_view raw) -> std::optional<BilingualText> {
        // A name goes to the store and to terminals: no escape sequences in it.
        if (std::optional<char32_t> control = FirstRefusedControl(raw)) {
            const std::string at = std::to_string(record.Line()), column = std::to_string(i + 1);
            return BilingualText{at + " 行目: 見出しの " + column + " 列目に制御文字 " +
                                     CharacterCode(*control) + " があります。",
                                 "line " + at + ": the heading of column " + column +
                                     " holds the control character " + CharacterCode(*control) +
                                     "."};
        }
        // The name is normalised before the two checks below, so they see it as it will be stored.
        // An ASCII comma becomes a full-width one, which also keeps a name distinct from the ", "
        // that joins names in the report.
        const std::string cleaned = Clean(raw);
        std::string name;
        for (char ch : Trimmed(cleaned)) {
            if (ch == ',')
                name += "\uFF0C";
            else
                name += ch;
        }
        name = std::string(Trimmed(name));
        // The results' columns stand under these names beside the figures.
        if (name.rfind("成績:", 0) == 0)
            return BilingualText{
                "見出し" + Quoted(name) + "は使えません (「成績:」で始まる名前は成績の列です)。",
                "the heading " + name +
                    " cannot be used (names beginning 成績: are the results')."};
        if (std::find(c.names.begin(), c.names.end(), name) != c.names.end())
            return BilingualText{"見出し" + Quoted(name) + "の列が二つあります。",
                                 "two columns are headed " + name + "."};
        c.figures.push_back(i);
        c.names.push_back(std::move(name));
        return std::nullopt;
    };
    if (std::optional<BilingualText> refusal =
            ReadKeyHeading(record, hasDefaultDate, c.keys, figure))
        return refusal;
    const std::string line = std::to_string(record.Line());
    if (c.figures.empty())
        return BilingualText{"見出しの行 (" + line +
                                 " 行目) に指数の列がありません (日付・場・R・"
                                 "馬番のほかの列が指数です)。",
                             "the heading line (line " + line +
                                 ") has no figure column (every column besides the keys is one)."};
    if (c.figures.size() > kMaxFigures)
        return BilingualText{"指数の列が多すぎます (" + std::to_string(c.figures.size()) + " 列、" +
                                 std::to_string(kMaxFigures) + " 列まで)。",
                             "too many figure columns (" + std::to_string(c.figures.size()) +
                                 ", at most " + std::to_string(kMaxFigures) + ")."};
    return std::nullopt;
}

// --- Reading ---

class Reader {
  public:
    // Keeps a reference to defaultDate, so that string must outlive the Reader.
    Reader(const std::string& defaultDate, const DayRunnersLookup& lookup)
        : defaultDate_(defaultDate), matcher_(defaultDate, lookup) {}

    // Good for one call per Reader: the counts and slots accumulate in members and the report is
    // moved out at the end.
    FigureCsvResult Read(std::string_view bytes);

  private:
    void ReadRow(const CsvRecords& record);
    FigureImport Collect() const;

    const std::string& defaultDate_;
    RunnerMatcher matcher_;
    Columns columns_;
    FigureImportReport report_;
    // The matched runners, each once: its slot in cells_ (a row of the figures, NaN missing).
    struct Runner {
        int date, venue, race, horse;
    };
    std::unordered_map<std::uint64_t, std::uint32_t> slots_;
    std::vector<Runner> runners_;
    // One flat array, runner after runner: with 3 figures, slot 2 occupies elements 6 to 8.
    std::vector<double> cells_;
    // The largest number of decimals seen in each figure column, over matched rows only.
    std::vector<int> decimals_;
    std::vector<double> row_;  // the figures of the row being read, and their decimals
    std::vector<int> rowDecimals_;
};

// Parses the figures into row_ first and looks for the runner second, so an unmatched row still
// adds to the cell counts but stores nothing.
void Reader::ReadRow(const CsvRecords& record) {
    ++report_.rows;
    const Columns& c = columns_;
    const std::size_t figures = c.figures.size();

    // The figures' cells, counted whether the row matches or not.
    row_.assign(figures, std::numeric_limits<double>::quiet_NaN());
    rowDecimals_.assign(figures, 0);
    for (std::size_t f = 0; f < figures; ++f) {
        const std::string_view text = Trimmed(record[c.figures[f]]);
        if (text.empty()) {
            ++report_.empty;
            continue;
        }
        const std::optional<Number> n = ParseNumber(Narrowed(text));
        if (!n) {
            // The cell stays NaN, as an empty one does; the rest of the row is still used.
            ++report_.notNumbers;
            continue;
        }
        row_[f] = n->value;
        rowDecimals_[f] = n->decimals;
    }

    const std::optional<MatchedRunner> runner = matcher_.Match(record);
    if (!runner) return;
    ++report_.matched;
    const std::uint64_t key = PackedKey(runner->day, runner->venue, runner->race, runner->horse);
    // The size before the push_back is the new runner's slot number. For a key already present,
    // try_emplace changes nothing and gives the existing slot.
    auto [it, added] = slots_.try_emplace(key, static_cast<std::uint32_t>(runners_.size()));
    if (added) {
        runners_.push_back({runner->day, runner->venue, runner->race, runner->horse});
        cells_.resize(cells_.size() + figures);
    } else {
        // A repeated row counts as matched too: three matched rows, two of them for one runner,
        // give matched 3, duplicates 1 and two entries in runners_.
        ++report_.duplicates;
    }
    // The last row for a runner wins as a whole. NaN is copied as well, so an empty cell in the
    // later row erases the figure an earlier row gave.
    std::copy(row_.begin(), row_.end(), cells_.begin() + std::ptrdiff_t(it->second * figures));
    // Cells of 55 and 54.25 in one column give 2 decimals. The maximum never goes down, even when
    // a later duplicate replaces the row that set it.
    for (std::size_t f = 0; f < figures; ++f)
        if (!std::isnan(row_[f])) decimals_[f] = std::max(decimals_[f], rowDecimals_[f]);
}

FigureImport Reader::Collect() const {
    FigureImport import;
    if (runners_.empty()) return import;
    // In key order, as the store lists them.
    std::vector<std::uint32_t> order(runners_.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts slot numbers rather than the runners, because the slot is also the position in cells_.
    // Runner::date is the matcher's day index, so different days are compared by the dates they
    // stand for.
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const Runner& x = runners_[a];
        const Runner& y = runners_[b];
        if (x.date != y.date) return matcher_.Date(x.date) < matcher_.Date(y.date);
        return std::tie(x.venue, x.race, x.horse) < std::tie(y.venue, y.race, y.horse);
    });
    // Only days with a matched runner are listed; a day the matcher knows without one is left out.
    // A matched runner whose cells are all missing still brings in its date.
    std::vector<bool> dateUsed(matcher_.DayCount(), false);
    for (const Runner& r : runners_) dateUsed[static_cast<std::size_t>(r.date)] = true;
    for (std::size_t d = 0; d < dateUsed.size(); ++d)
        if (dateUsed[d]) import.dates.push_back(matcher_.Date(static_cast<int>(d)));
    std::sort(import.dates.begin(), import.dates.end());

    const std::size_t figures = columns_.figures.size();
    for (std::size_t f = 0; f < figures; ++f) {
        FigureImport::Column column{columns_.names[f], decimals_[f], {}};
        column.values.reserve(order.size());
        for (std::uint32_t slot : order) {
            const double value = cells_[slot * figures + f];
            // Missing figures are left out, so columns may differ in length, and one without a
            // single number is still imported with no values.
            if (std::isnan(value)) continue;
            const Runner& r = runners_[slot];
            column.values.push_back({{matcher_.Date(r.date), r.venue, r.race, r.horse}, value});
        }
        import.figures.push_back(std::move(column));
    }
    return import;
}

FigureCsvResult Reader::Read(std::string_view bytes) {
    auto heading = [this](const CsvRecords& record) -> std::optional<BilingualText> {
        if (std::optional<BilingualText> refusal =
                ReadHeading(record, !defaultDate_.empty(), columns_))
            return refusal;
        matcher_.SetColumns(columns_.keys);
        // ReadRow indexes decimals_ by figure, so it needs its size before the first row.
        decimals_.assign(columns_.figures.size(), 0);
        return std::nullopt;
    };
    const std::optional<BilingualText> refusal = ReadKeyedCsv(
        bytes, kMaxFigureCsvBytes, heading, [this](const CsvRecords& record) { ReadRow(record); });
    FigureCsvResult result;
    if (refusal) {
        result.report.error = refusal->japanese;
        result.report.errorEnglish = refusal->english;
        return result;
    }
    report_.ok = true;
    // Copied, not moved: Collect still reads columns_.names below.
    report_.figureNames = columns_.names;
    report_.unmatched = matcher_.unmatched;
    report_.unmatchedExamples = matcher_.unmatchedExamples;
    report_.missingDays = matcher_.SortedMissingDays();
    // Moving the report out before Collect is harmless, since Collect reads only the columns, the
    // matcher and the stored runners.
    result.report = std::move(report_);
    result.import = Collect();
    return result;
}

// --- The report ---

std::vector<BilingualText> ReportLines(const FigureImportReport& r) {
    // A refused file is reported by its error alone, without counts.
    if (!r.ok) return {{r.error, r.errorEnglish}};
    std::vector<BilingualText> lines =
        MatchLines(r.rows, r.matched, r.unmatched, r.unmatchedExamples, r.duplicates);
    // This line and the next appear only when their count is not zero.
    if (r.notNumbers)
        lines.push_back({"数値でないセル: " + std::to_string(r.notNumbers),
                         "cells that are not numbers: " + std::to_string(r.notNumbers)});
    if (r.empty)
        lines.push_back(
            {"空のセル: " + std::to_string(r.empty), "empty cells: " + std::to_string(r.empty)});
    if (std::optional<BilingualText> days = MissingDaysLine(r.missingDays))
        lines.push_back(std::move(*days));
    std::string names;
    for (const std::string& name : r.figureNames) names += (names.empty() ? "" : ", ") + name;
    lines.push_back({"指数: " + names, "figures: " + names});
    return lines;
}

}  // namespace

FigureCsvResult ReadFigureCsv(std::string_view bytes, const std::string& defaultDate,
                              const DayRunnersLookup& lookup) {
    return Reader(defaultDate, lookup).Read(bytes);
}

std::string FigureReportText(const FigureImportReport& report) {
    return JapaneseLines(ReportLines(report));
}

std::string FigureReportTextEnglish(const FigureImportReport& report) {
    return EnglishLines(ReportLines(report));
}
