/*
 * Turns a CSV of race results into rows for the store, or refuses it whole with reasons in
 * Japanese and English. The heading settles which column holds what; then each row's cells are
 * parsed, the row is matched to a known runner and kept as one entry per runner. Races are checked
 * whole after the last row, because an empty finish is judged by the race's other rows and a
 * finish number by the size of its field. A refusal at either stage empties the import, and the
 * report's text is built separately from the counts gathered on the way.
 */
#include "data/ResultsCsv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "data/KeyedCsv.h"

namespace {

using namespace keyed_csv;

// The upper limit for a finish and for a popularity alike.
constexpr int kMaxFinish = 18;
// How many refused rows, and how many races without a finish, the report names; the rest are only
// counted.
constexpr std::size_t kNamed = 5;
constexpr std::size_t kCellBytes = 40;  // a cell quoted in a reason is cut there

// --- Cells ---

struct Finish {
    FinishStatus status = FinishStatus::Placed;
    // Stays 0 for the statuses other than Placed, which lets them pass the check against the
    // field's size.
    int finish = 0;
};

// Compares bytes, which is sound for UTF-8: a suffix made of whole characters cannot match from
// the middle of another character.
bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// A text a results page gives instead of a number, with its spellings.
std::optional<FinishStatus> StatusOfText(std::string_view text) {
    // Whole texts are compared, so the order of the spellings does not matter and a longer text
    // that merely contains one of them is not taken.
    static constexpr std::pair<std::string_view, FinishStatus> kTexts[] = {
        {"取消", FinishStatus::Scratched},    {"取り消し", FinishStatus::Scratched},
        {"取消し", FinishStatus::Scratched},  {"出走取消", FinishStatus::Scratched},
        {"除外", FinishStatus::Excluded},     {"競走除外", FinishStatus::Excluded},
        {"中止", FinishStatus::DidNotFinish}, {"競走中止", FinishStatus::DidNotFinish},
        {"落馬", FinishStatus::DidNotFinish}, {"失格", FinishStatus::Disqualified},
    };
    for (const auto& [spelling, status] : kTexts)
        if (text == spelling) return status;
    return std::nullopt;
}

// Tries the status texts first, then a number with or without 着: "3着" loses its suffix and gives
// Placed with 3, "取消" gives Scratched with 0, and "19" gives none.
std::optional<Finish> ParseFinish(std::string_view text) {
    if (std::optional<FinishStatus> status = StatusOfText(text)) return Finish{*status, 0};
    std::string n = Narrowed(text);
    if (EndsWith(n, "着")) n.resize(n.size() - std::string_view("着").size());
    if (std::optional<int> finish = Digits(Trimmed(n), 1, kMaxFinish))
        return Finish{FinishStatus::Placed, *finish};
    return std::nullopt;
}

// A cell that says there is nothing: empty, or a dash.
bool NoValue(std::string_view text) {
    // The escapes are the horizontal bar, the em dash, the full-width hyphen and the katakana
    // long-vowel mark, which look alike in print. Callers pass the narrowed text.
    return text.empty() || text == "-" || text == "--" || text == "\u2015" || text == "\u2014" ||
           text == "\uFF0D" || text == "\u30FC";
}

// Yen for 100 yen: "1,230", "1230円", "¥1,230"; at least 100.
std::optional<int> ParseYen(std::string_view cell) {
    std::string text = Narrowed(cell);
    std::string_view t = text;
    // The backslash stands among the yen signs because Shift-JIS fonts show that byte as one.
    for (std::string_view sign : {"\u00A5", "\uFFE5", "\\"})
        if (t.starts_with(sign)) t.remove_prefix(sign.size());
    if (EndsWith(t, "円")) t.remove_suffix(std::string_view("円").size());
    std::string digits;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            // A comma at either end is refused; inside the text it is dropped, so "1,230" collects
            // the digits 1230.
            digits += c;
        } else if (c == ',' && i > 0 && i + 1 < t.size()) {
            // a thousands' separator between digits
        } else {
            return std::nullopt;
        }
    }
    // Nine digits at most keep the value within an int, which is why the result of from_chars
    // needs no check below.
    if (digits.empty() || digits.size() > 9) return std::nullopt;
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (value < 100) return std::nullopt;
    return value;
}

std::optional<int> ParsePopularity(std::string_view cell) {
    std::string n = Narrowed(cell);
    // The longer ending must come first: "3番人気" ends with both, and cutting 人気 alone would leave
    // "3番", which is no number.
    for (std::string_view end : {"番人気", "人気"})
        if (EndsWith(n, end)) {
            n.resize(n.size() - end.size());
            break;
        }
    return Digits(Trimmed(n), 1, kMaxFinish);
}

// Digits with an optional point and decimals ("34.2", "94"), at most 9 characters.
std::optional<double> PlainSeconds(std::string_view text) {
    // The characters are checked by hand before from_chars sees them, so a sign, an exponent,
    // "inf" or a second point is refused here.
    if (text.empty() || text.size() > 9) return std::nullopt;
    bool point = false;
    std::size_t digits = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    // Catches a lone point, which passes the loop above.
    if (digits == 0) return std::nullopt;
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// 1:34.5 (or 1.34.5, as some pages print it) or 94.5, in seconds; above 0, under 1000.
std::optional<double> ParseRaceTime(std::string_view cell) {
    const std::string text = Narrowed(cell);
    std::string_view t = text;
    std::size_t split = t.find(':');
    // Two points mean that the first one parts the minutes: "1.34.5" is split like "1:34.5". With
    // a single point, as in "94.5", the text stays plain seconds.
    if (split == std::string_view::npos && std::count(t.begin(), t.end(), '.') == 2)
        split = t.find('.');
    std::optional<double> seconds;
    if (split == std::string_view::npos) {
        seconds = PlainSeconds(t);
    } else {
        // Sixteen minutes is the most that can stay under the limit of 1000 seconds: 16:39.9 is
        // 999.9, while 16:40 is refused at the end.
        const std::optional<int> minutes = Digits(t.substr(0, split), 0, 16);
        const std::string_view rest = t.substr(split + 1);
        const std::optional<double> within = PlainSeconds(rest);
        // Two digits of seconds before the point: 1:04.5, not 1:4.5.
        const std::size_t point = rest.find('.');
        const std::size_t whole = point == std::string_view::npos ? rest.size() : point;
        // "1:34.5" gives 1 * 60 + 34.5 = 94.5; "1:4.5" fails on its single digit and "1:60.0" on
        // the limit of 60.
        if (minutes && within && whole == 2 && *within < 60) seconds = *minutes * 60 + *within;
    }
    if (!seconds || *seconds <= 0 || *seconds >= 1000) return std::nullopt;
    return seconds;
}

// Above 0 and under 100 seconds, so a whole race time such as "1:34.5" put in this column is
// refused: PlainSeconds takes no colon.
std::optional<double> ParseLastThree(std::string_view cell) {
    const std::optional<double> seconds = PlainSeconds(Narrowed(cell));
    if (!seconds || *seconds <= 0 || *seconds >= 100) return std::nullopt;
    return seconds;
}

// --- Headings ---

enum class Item { Finish, Win, Place, Popularity, Time, LastThree, Count };

// Expects a heading already narrowed, since the table spells 3F in ASCII. Several headings may
// name one item; a file using two of them is refused in ReadHeading.
std::optional<Item> ItemOf(const std::string& narrowed) {
    static const std::pair<std::string_view, Item> kHeadings[] = {
        {"着順", Item::Finish},         {"着", Item::Finish},
        {"順位", Item::Finish},         {"単勝", Item::Win},
        {"単勝配当", Item::Win},        {"単勝払戻", Item::Win},
        {"単勝払戻金", Item::Win},      {"複勝", Item::Place},
        {"複勝配当", Item::Place},      {"複勝払戻", Item::Place},
        {"複勝払戻金", Item::Place},    {"人気", Item::Popularity},
        {"単勝人気", Item::Popularity}, {"走破タイム", Item::Time},
        {"タイム", Item::Time},         {"上がり", Item::LastThree},
        {"上り", Item::LastThree},      {"上がり3F", Item::LastThree},
        {"上り3F", Item::LastThree},    {"後3F", Item::LastThree},
    };
    for (const auto& [heading, item] : kHeadings)
        if (narrowed == heading) return item;
    return std::nullopt;
}

const char* ItemName(Item item) {
    static const char* const kNames[] = {"着順", "単勝", "複勝", "人気", "走破タイム", "上がり"};
    return kNames[static_cast<int>(item)];
}

// Where each item stands in a record. An item without a column stays empty and its cells then read
// as empty; headings that name no item are kept in unread for the report.
struct Columns {
    KeyColumns keys;
    std::optional<std::size_t> items[static_cast<int>(Item::Count)];
    std::vector<std::string> unread;
};

// --- Reading ---

// One matched row, as its cells were read.
struct Entry {
    // ReadRow fills an Entry by position, so these members must keep their order or the
    // initializer there must change with them.
    int day = 0, venue = 0, race = 0, horse = 0;
    int line = 0;
    // Points at the runners the matcher found for the day; not owned here.
    const DayRunners* runners = nullptr;
    std::optional<Finish> finish;  // none: the cell was empty
    bool refused = false;          // a cell of it was refused already
    RunnerResult result;
};

// Serves one file: the counts, slots and entries build up over the rows, and Read moves the report
// out at the end, so a second Read on the same object would start from leftovers.
class Reader {
  public:
    Reader(const std::string& defaultDate, const DayRunnersLookup& lookup)
        : defaultDate_(defaultDate), matcher_(defaultDate, lookup) {}

    ResultsCsvResult Read(std::string_view bytes);

  private:
    std::optional<BilingualText> ReadHeading(const CsvRecords& record);
    void ReadRow(const CsvRecords& record);
    void Refuse(int line, BilingualText reason);
    ResultsImport Collect();
    std::string RaceName(const Entry& e) const {
        return matcher_.Date(e.day) + " " + TwoDigits(e.venue) + " " + TwoDigits(e.race) + "R";
    }

    // A reference, so the caller's string must outlive the reader.
    const std::string& defaultDate_;
    RunnerMatcher matcher_;
    Columns columns_;
    ResultsImportReport report_;
    // Maps a packed day, venue, race and horse to an index in entries_. An index stays valid when
    // the vector grows, where a pointer would not.
    std::unordered_map<std::uint64_t, std::size_t> slots_;
    std::vector<Entry> entries_;
};

std::optional<BilingualText> Reader::ReadHeading(const CsvRecords& record) {
    Columns& c = columns_;
    // Handed to ReadKeyHeading for the headings that are not keys. An unknown heading is noted and
    // does no harm, but a second column for the same item is refused, since nothing tells which of
    // the two to believe.
    auto other = [&c](std::size_t i, std::string_view raw) -> std::optional<BilingualText> {
        const std::optional<Item> item = ItemOf(Narrowed(raw));
        if (!item) {
            c.unread.push_back(Clean(raw, kCellBytes));
            return std::nullopt;
        }
        std::optional<std::size_t>& slot = c.items[static_cast<int>(*item)];
        if (slot)
            return BilingualText{"見出し" + Quoted(ItemName(*item)) + "の列が二つあります。",
                                 std::string("two columns are headed ") + ItemName(*item) + "."};
        slot = i;
        return std::nullopt;
    };
    if (std::optional<BilingualText> refusal =
            ReadKeyHeading(record, !defaultDate_.empty(), c.keys, other))
        return refusal;
    // The finish is the one item a file must have; payouts, popularity and times may be missing.
    if (!c.items[static_cast<int>(Item::Finish)]) {
        const std::string line = std::to_string(record.Line());
        return BilingualText{"見出しの行 (" + line + " 行目) に「着順」の列がありません。",
                             "the heading line (line " + line + ") has no column 着順."};
    }
    // The matcher has to know the key columns before ReadRow asks it for the first match.
    matcher_.SetColumns(c.keys);
    return std::nullopt;
}

// The five refused rows of the lowest lines are kept.
void Reader::Refuse(int line, BilingualText reason) {
    // Every refusal is counted even when its reason is not kept, so the report can say how many
    // more there were.
    ++report_.refused;
    auto& rows = report_.refusedRows;
    rows.push_back({line, std::move(reason)});
    // Sorted on each call because refusals do not arrive in line order: Collect adds its own after
    // all the rows are read, and goes by race.
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return a.line < b.line; });
    if (rows.size() > kNamed) rows.resize(kNamed);
}

void Reader::ReadRow(const CsvRecords& record) {
    ++report_.rows;
    const int line = record.Line();
    // A column the file lacks gives an empty text, the same as an empty cell.
    auto cell = [&](Item item) {
        const std::optional<std::size_t>& column = columns_.items[static_cast<int>(item)];
        return column ? Trimmed(record[*column]) : std::string_view();
    };
    bool refused = false;
    // Notes the refusal and lets the row go on, so that one reading names every bad cell of the
    // row and not just its first.
    auto refuse = [&](Item item, std::string_view text, const char* japanese, const char* english) {
        const std::string shown = Clean(text, kCellBytes);
        Refuse(line, {std::string(ItemName(item)) + Quoted(shown) + japanese,
                      std::string(ItemName(item)) + " \"" + shown + "\" " + english});
        refused = true;
    };

    RunnerResult result;
    std::optional<Finish> finish;
    // An empty finish is no refusal yet: it may belong to a race that has no results at all, which
    // Collect finds out. NoValue is not asked here, so a dash is refused as no finish.
    if (const std::string_view text = cell(Item::Finish); !text.empty()) {
        finish = ParseFinish(text);
        // A demoted runner still has an official finish, so this text gets a reason that tells the
        // user what to enter instead.
        if (!finish && Narrowed(text) == "降着")
            refuse(Item::Finish, text, "は着順ではありません (降着の馬には確定した着順の数字を)。",
                   "is no finish (give a demoted runner its finishing number).");
        else if (!finish)
            refuse(Item::Finish, text,
                   "は着順ではありません (1〜18、取消・除外・中止・失格のどれか)。",
                   "is no finish (1 to 18, or 取消, 除外, 中止, 失格).");
    }
    auto yen = [&](Item item, std::optional<int>& slot) {
        const std::string_view text = cell(item);
        // Empty or a dash means no payout and leaves the slot empty; "0" is not among those texts
        // and is refused by ParseYen for being under 100.
        if (NoValue(Narrowed(text))) return;
        slot = ParseYen(text);
        if (!slot)
            refuse(item, text, "は払戻金 (100 円につき何円) ではありません。",
                   "is no payout (yen for 100 yen).");
    };
    yen(Item::Win, result.winPayout);
    yen(Item::Place, result.placePayout);
    if (const std::string_view text = cell(Item::Popularity); !NoValue(Narrowed(text))) {
        result.popularity = ParsePopularity(text);
        if (!result.popularity)
            refuse(Item::Popularity, text, "は人気 (1〜18) ではありません。",
                   "is no popularity (1 to 18).");
    }
    if (const std::string_view text = cell(Item::Time); !NoValue(Narrowed(text))) {
        result.time = ParseRaceTime(text);
        if (!result.time)
            refuse(Item::Time, text, "はタイム (1:34.5 か 94.5) ではありません。",
                   "is no time (1:34.5 or 94.5).");
    }
    if (const std::string_view text = cell(Item::LastThree); !NoValue(Narrowed(text))) {
        result.lastThree = ParseLastThree(text);
        if (!result.lastThree)
            refuse(Item::LastThree, text, "は秒数 (34.2) ではありません。",
                   "is no time in seconds (34.2).");
    }

    // Matching comes after the cells are read, so a bad cell refuses the file even when its row
    // matches no runner.
    const std::optional<MatchedRunner> runner = matcher_.Match(record);
    if (!runner) return;
    ++report_.matched;
    const std::uint64_t key = PackedKey(runner->day, runner->venue, runner->race, runner->horse);
    // The index offered is that of the entry about to be appended; for a runner already seen,
    // try_emplace keeps the old one.
    auto [it, added] = slots_.try_emplace(key, entries_.size());
    if (added)
        entries_.emplace_back();
    else
        ++report_.duplicates;
    Entry& e = entries_[it->second];
    // A later row for the same runner replaces the earlier one whole, with its line number and its
    // empty cells; nothing is merged. A refusal from the earlier row stays in the report.
    e = Entry{runner->day,     runner->venue, runner->race, runner->horse,    line,
              runner->runners, finish,        refused,      std::move(result)};
}

// The races checked whole (their field, the finishes given), and the rows to write.
ResultsImport Reader::Collect() {
    ResultsImport import;
    std::vector<std::size_t> order(entries_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Entry& x = entries_[a];
        const Entry& y = entries_[b];
        // Days are ordered by their ISO date, whose text order is the calendar's, and not by the
        // matcher's day number.
        if (x.day != y.day) return matcher_.Date(x.day) < matcher_.Date(y.day);
        return std::tie(x.venue, x.race, x.horse) < std::tie(y.venue, y.race, y.horse);
    });
    // Each pass takes one race, the run from..to of the sorted order. The first entry always
    // matches itself, so every pass moves forward.
    for (std::size_t from = 0; from < order.size();) {
        const Entry& first = entries_[order[from]];
        std::size_t to = from;
        bool anyFinish = false;
        while (to < order.size()) {
            const Entry& e = entries_[order[to]];
            if (e.day != first.day || e.venue != first.venue || e.race != first.race) break;
            // A refused row counts as well, so that a race whose only finish could not be read is
            // not also reported as having none. A status such as 取消 is a finish here too.
            anyFinish |= e.finish.has_value() || e.refused;
            ++to;
        }
        // A race with no finish in any row is skipped and reported, but does not refuse the file.
        if (!anyFinish) {
            ++report_.racesWithoutFinish;
            if (report_.racesWithoutFinishExamples.size() < kNamed)
                report_.racesWithoutFinishExamples.push_back(RaceName(first));
            from = to;
            continue;
        }
        const auto& runners = first.runners->runners;
        // Counts the day's known runners of this race, not the rows in the file: from the first
        // key of the race up to the first of the next race number. With 16 runners, a finish of 16
        // passes and 17 is refused.
        const int field =
            static_cast<int>(std::distance(runners.lower_bound({first.venue, first.race, 0}),
                                           runners.lower_bound({first.venue, first.race + 1, 0})));
        ++report_.races;
        for (std::size_t k = from; k < to; ++k) {
            Entry& e = entries_[order[k]];
            // Already counted and explained by ReadRow; a second reason would only repeat it.
            if (e.refused) continue;
            // Other runners of the race do have a finish, so this gap would leave the race half
            // recorded.
            if (!e.finish) {
                Refuse(e.line,
                       {"着順が空です (" + RaceName(e) + " のほかの馬には着順があります)。",
                        "the finish is empty (other runners of " + RaceName(e) + " have one)."});
                continue;
            }
            if (e.finish->finish > field) {
                const std::string n = std::to_string(e.finish->finish);
                Refuse(e.line, {"着順 " + n + " が " + RaceName(e) + " の頭数 (" +
                                    std::to_string(field) + " 頭) を超えています。",
                                "finish " + n + " is beyond the " + std::to_string(field) +
                                    " runners of " + RaceName(e) + "."});
                continue;
            }
            RunnerResult& r = e.result;
            // The key and the name come from the match and the day's runners, so the stored row
            // does not depend on how the file spelled them.
            r.key = {matcher_.Date(e.day), e.venue, e.race, e.horse};
            const auto name = runners.find({e.venue, e.race, e.horse});
            r.horseName = name != runners.end() ? name->second : std::string();
            r.status = e.finish->status;
            r.finish = e.finish->finish;
            // The sort keeps a day's rows together, so comparing with the last date is enough to
            // list each day once. A day with no row to write is not listed, and so its stored
            // results are not replaced.
            if (import.dates.empty() || import.dates.back() != r.key.date)
                import.dates.push_back(r.key.date);
            import.results.push_back(std::move(r));
        }
        from = to;
    }
    return import;
}

ResultsCsvResult Reader::Read(std::string_view bytes) {
    const std::optional<BilingualText> refusal = ReadKeyedCsv(
        bytes, kMaxResultsCsvBytes,
        [this](const CsvRecords& record) { return ReadHeading(record); },
        [this](const CsvRecords& record) { ReadRow(record); });
    ResultsCsvResult result;
    // The file itself was refused, so the fresh report carries that one reason and no counts of
    // rows.
    if (refusal) {
        result.report.error = refusal->japanese;
        result.report.errorEnglish = refusal->english;
        return result;
    }
    report_.unmatched = matcher_.unmatched;
    report_.unmatchedExamples = matcher_.unmatchedExamples;
    report_.missingDays = matcher_.SortedMissingDays();
    report_.unreadColumns = columns_.unread;
    // Has to run before the refusals are looked at, because it adds those that only a whole race
    // shows.
    result.import = Collect();
    if (report_.refused) {
        const std::string rows = std::to_string(report_.rows);
        const std::string refused = std::to_string(report_.refused);
        report_.error = rows + " 行中 " + refused + " 行を取りこめません。";
        report_.errorEnglish = refused + " of " + rows + " rows refused.";
        // All or nothing: a single refusal drops the good rows too, so a partly read file never
        // replaces a day.
        result.import = {};
    } else {
        // This also holds when no row matched a runner; the import is then empty and the report's
        // counts tell why.
        report_.ok = true;
    }
    result.report = std::move(report_);
    return result;
}

// --- The report ---

std::string Listed(const std::vector<std::string>& items, const char* separator) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : separator) + item;
    return text;
}

// Builds one of three reports: a file refused as a whole gives its single reason, refused rows
// give their reasons and a total, and a file that was read gives its counts.
std::vector<BilingualText> ReportLines(const ResultsImportReport& r) {
    if (!r.ok && !r.refused) return {{r.error, r.errorEnglish}};
    std::vector<BilingualText> lines;
    if (!r.ok) {
        for (const ResultsImportReport::RefusedRow& row : r.refusedRows) {
            const std::string line = std::to_string(row.line);
            lines.push_back({line + " 行目: " + row.reason.japanese,
                             "line " + line + ": " + row.reason.english});
        }
        // With 8 refusals, five are named above and this line says "and 3 more".
        if (r.refused > r.refusedRows.size()) {
            const std::string more = std::to_string(r.refused - r.refusedRows.size());
            lines.push_back({"ほかに " + more + " 行", "and " + more + " more"});
        }
        lines.push_back({r.error, r.errorEnglish});
        return lines;
    }
    lines = MatchLines(r.rows, r.matched, r.unmatched, r.unmatchedExamples, r.duplicates);
    if (r.racesWithoutFinish) {
        // The examples stop at kNamed, so a larger count means some races go unnamed and the line
        // ends its list with ほか or "...".
        const bool more = r.racesWithoutFinish > r.racesWithoutFinishExamples.size();
        const std::string n = std::to_string(r.racesWithoutFinish);
        lines.push_back(
            {"着順のないレース: " + n + " (" + Listed(r.racesWithoutFinishExamples, "、") +
                 (more ? " ほか" : "") + "、書きこみません)",
             "races without a finish: " + n + " (" + Listed(r.racesWithoutFinishExamples, "; ") +
                 (more ? " ..." : "") + "; not written)"});
    }
    if (std::optional<BilingualText> days = MissingDaysLine(r.missingDays))
        lines.push_back(std::move(*days));
    if (!r.unreadColumns.empty())
        lines.push_back({"読まなかった列: " + Listed(r.unreadColumns, ", "),
                         "columns not read: " + Listed(r.unreadColumns, ", ")});
    lines.push_back({"成績のあるレース: " + std::to_string(r.races),
                     "races with results: " + std::to_string(r.races)});
    return lines;
}

}  // namespace

ResultsCsvResult ReadResultsCsv(std::string_view bytes, const std::string& defaultDate,
                                const DayRunnersLookup& lookup) {
    // The reader is a temporary that holds references to the arguments; they last until Read has
    // returned its result by value.
    return Reader(defaultDate, lookup).Read(bytes);
}

// Both languages are made from the same ReportLines, so the two texts agree line for line.
std::string ResultsReportText(const ResultsImportReport& report) {
    return JapaneseLines(ReportLines(report));
}

std::string ResultsReportTextEnglish(const ResultsImportReport& report) {
    return EnglishLines(ReportLines(report));
}
