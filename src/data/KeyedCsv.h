#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "data/BilingualText.h"
#include "data/Figures.h"

// What the CSV files keyed by runner share (the fan's figures, the races' results): the text
// as read, its records, the key columns and their forms, the rows matched against the days'
// runners, and the report's lines that count them. Texts are UTF-8.
namespace keyed_csv {

// Without blanks (the ideographic space too) at either end.
std::string_view Trimmed(std::string_view text);
// Full-width ASCII (１１Ｒ, －１．５) as ASCII, the minus sign as a hyphen; for the cells that
// hold keys and numbers.
std::string Narrowed(std::string_view text);
// A text fit to show and to keep as a name: a byte that starts no UTF-8 character becomes
// U+FFFD, a control character (a line break in a quoted heading) a space; cut at maxBytes.
std::string Clean(std::string_view text, std::size_t maxBytes = std::string::npos);
// 「text」
std::string Quoted(std::string_view text);
// One to four ASCII digits, low..high.
std::optional<int> Digits(std::string_view text, int low, int high);
std::string TwoDigits(int n);

// A CSV text's records one at a time (RFC 4180): quoted fields, "" for a quote, line breaks
// inside quotes, CRLF, LF or CR at the ends of lines, a last line without one. Blanks around a
// quoted field are let be; any other text beside its quotes, or a quote left open, makes the
// record malformed.
class CsvRecords {
  public:
    explicit CsvRecords(std::string_view text) : text_(text) {}
    bool Next();
    std::size_t Size() const { return size_; }
    std::string_view operator[](std::size_t i) const {
        return i < size_ ? std::string_view(fields_[i]) : std::string_view();
    }
    bool Malformed() const { return malformed_; }
    int Line() const { return line_; }
    bool Blank() const;

  private:
    std::string& NewField();

    std::string_view text_;
    std::size_t at_ = 0;
    int nextLine_ = 1;
    int line_ = 0;
    std::vector<std::string> fields_;  // kept from record to record, so their room is reused
    std::size_t size_ = 0;
    bool malformed_ = false;
};

// The decoded text's records (UTF-8 with or without BOM, or Shift-JIS): the first that is not
// blank goes to heading, which may refuse the file, every later one that is not blank to row.
// The file is refused when it is larger than maxBytes, has a malformed record, or no heading.
std::optional<BilingualText> ReadKeyedCsv(
    std::string_view bytes, std::size_t maxBytes,
    const std::function<std::optional<BilingualText>(const CsvRecords&)>& heading,
    const std::function<void(const CsvRecords&)>& row);

// --- The key columns ---

struct KeyColumns {
    std::optional<std::size_t> date, venue, venueName, race, horse, name;
};

// Reads a heading's key columns: 日付, 場 or 開催場所 (or 場コード beside 場名), R or レース番号,
// 馬番, 馬名. Every other column goes to other (its index and its heading trimmed), which may
// refuse it. A key twice, or one missing (日付 only without hasDefaultDate), refuses.
std::optional<BilingualText> ReadKeyHeading(
    const CsvRecords& record, bool hasDefaultDate, KeyColumns& columns,
    const std::function<std::optional<BilingualText>(std::size_t, std::string_view)>& other);

// --- The runners the rows name ---

struct MatchedRunner {
    int day = 0;  // RunnerMatcher::Date(day)
    int venue = 0, race = 0, horse = 0;
    const DayRunners* runners = nullptr;  // the day's
};

// Packs a matched runner's key (its day by index) into one number.
std::uint64_t PackedKey(int day, int venue, int race, int horse);

// Finds the runner each row names among its day's runners (by 馬番, or by 馬名 without it),
// counting the rows that name none with the first five as examples, and the days not found.
class RunnerMatcher {
  public:
    RunnerMatcher(const std::string& defaultDate, const DayRunnersLookup& lookup)
        : defaultDate_(defaultDate), lookup_(lookup) {}
    void SetColumns(const KeyColumns& columns) { columns_ = columns; }
    const KeyColumns& Columns() const { return columns_; }

    std::optional<MatchedRunner> Match(const CsvRecords& record);
    // The row's key as the report names it: "2026-12-19 05 11R 7".
    std::string Example(const CsvRecords& record) const;
    // The ISO date of a day index, the days in the order of first sight.
    const std::string& Date(int day) const { return *dates_[static_cast<std::size_t>(day)]; }
    std::size_t DayCount() const { return dates_.size(); }

    std::size_t unmatched = 0;
    std::vector<std::string> unmatchedExamples;
    // Sorted by SortedMissingDays.
    std::vector<std::string> SortedMissingDays() const;

  private:
    struct DayState {
        const DayRunners* runners = nullptr;  // null: its runner file was not found
        int index = 0;
        bool namesIndexed = false;
        std::map<std::tuple<int, int, std::string_view>, int> horseOfName;
    };
    DayState* Day(const std::string& date);

    const std::string& defaultDate_;
    const DayRunnersLookup& lookup_;
    KeyColumns columns_;
    std::unordered_map<std::string, DayState> days_;
    std::vector<const std::string*> dates_;
    std::vector<std::string> missingDays_;
};

// --- The report's lines ---

// Rows read and matched, those naming no runner (with the examples) and the repeated ones.
std::vector<BilingualText> MatchLines(std::size_t rows, std::size_t matched, std::size_t unmatched,
                                      const std::vector<std::string>& examples,
                                      std::size_t duplicates);
// The days whose runner file was not found, the first ten named; none without one.
std::optional<BilingualText> MissingDaysLine(const std::vector<std::string>& days);
// Lines as the report's texts give them, one language.
std::string JapaneseLines(const std::vector<BilingualText>& lines);
std::string EnglishLines(const std::vector<BilingualText>& lines);

}  // namespace keyed_csv
