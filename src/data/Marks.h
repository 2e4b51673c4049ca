#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The fan's mark (印) on a runner, in the order of its keys 1 to 7.
enum class Mark : std::uint8_t { None, Honmei, Taikou, Tanana, Renka, Hoshi, Chuui, Keshi };
constexpr int kMarkCount = 8;  // None included

// "◎" "○" "▲" "△" "☆" "注" "×" (UTF-8); "" for None.
const char* MarkSymbol(Mark mark);
// The same in Shift-JIS, for the core's texts and the painters.
const std::string& MarkSymbolSjis(Mark mark);
// The mark a symbol (UTF-8, surrounding blanks ignored) names; "" is None; unknown: nullopt.
std::optional<Mark> MarkFromSymbol(std::string_view utf8);
// The mark of a stored number 0..7; anything else: nullopt.
std::optional<Mark> MarkFromNumber(int number);

// The year of a two-digit year as the data files' names write it: 70-99 are 1970-1999,
// 00-69 are 2000-2069 (no day of the data service is older than 1970).
int FullYearOfTwoDigits(int yy);

// The race date of a day from its runner file's name ("KYB261219.txt" -> "2026-12-19",
// "KYA990101.txt" -> "1999-01-01", by FullYearOfTwoDigits), "" when the name holds no date.
std::string RaceDateOfRunnerFile(std::string_view path);

// The day's date with the year of a race programme's date and time (BA, "202612191540"),
// when that programme is of the same day (the same two-digit year, month and day); the date
// as it is otherwise.
std::string RaceDateWithProgramYear(const std::string& date, std::string_view programDateTime);

// Where a runner's notes belong: the race date (ISO 8601), the venue's plain code (5 for 東京),
// the race number and the horse number.
struct RunnerKey {
    std::string date;
    int venue = 0;
    int race = 0;
    int horse = 0;
    friend bool operator==(const RunnerKey&, const RunnerKey&) = default;
    friend auto operator<=>(const RunnerKey&, const RunnerKey&) = default;
};

// A horse's code as the analysis forms show it: eight digits with their leading zeros
// ("05100023"), since it names a horse; "" for code 0 (no code) and for a value of more
// than eight digits.
std::string HorseCodeText(std::int32_t code);
// Whether a text is a horse's code as HorseCodeText writes it: eight ASCII digits.
bool IsHorseCodeText(std::string_view text);

// A runner's mark and memo, with the horse's name (UTF-8, trimmed) and code (HorseCodeText,
// "" when it has none) when the mark was set: a changed name at that number makes the note
// doubtful.
struct RunnerNote {
    RunnerKey key;
    std::string horseName;
    Mark mark = Mark::None;
    std::string memo;            // UTF-8, plain text, lines separated by "\n"
    std::string horseCode = {};  // = {}: a note made without a code need not name one
    bool Empty() const { return mark == Mark::None && memo.empty(); }
    friend bool operator==(const RunnerNote&, const RunnerNote&) = default;
};

struct RaceKey {
    std::string date;
    int venue = 0;
    int race = 0;
    friend bool operator==(const RaceKey&, const RaceKey&) = default;
    friend auto operator<=>(const RaceKey&, const RaceKey&) = default;
};

// A race's memo (UTF-8).
struct RaceNote {
    RaceKey key;
    std::string memo;
    friend bool operator==(const RaceNote&, const RaceNote&) = default;
};
