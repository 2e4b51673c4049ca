/*
 * Converts between marks, their symbols and their numbers, and brings horse codes and race dates
 * into their text forms. A Mark's value is its index in the symbol table, so table and enum have
 * to keep the same order. Input that fits no form is answered with an empty optional, an empty
 * text or the date as it came, not with an error.
 */
#include "data/Marks.h"

#include <array>

#include "data/Sjis.h"

namespace {

constexpr std::array<const char*, kMarkCount> kSymbols = {"", "◎", "○", "▲", "△", "☆", "注", "×"};

}  // namespace

const char* MarkSymbol(Mark mark) {
    const auto i = static_cast<std::size_t>(mark);
    return i < kSymbols.size() ? kSymbols[i] : "";
}

const std::string& MarkSymbolSjis(Mark mark) {
    // Built once, at the first call, so later calls hand out references to ready text instead of
    // converting again.
    static const std::array<std::string, kMarkCount> sjis = [] {
        std::array<std::string, kMarkCount> texts;
        for (std::size_t i = 0; i < texts.size(); ++i)
            texts[i] = ToSjis(std::string_view(kSymbols[i]));
        return texts;
    }();
    const auto i = static_cast<std::size_t>(mark);
    return sjis[i < sjis.size() ? i : 0];
}

std::optional<Mark> MarkFromSymbol(std::string_view utf8) {
    while (!utf8.empty() && (utf8.front() == ' ' || utf8.front() == '\t')) utf8.remove_prefix(1);
    while (!utf8.empty() && (utf8.back() == ' ' || utf8.back() == '\t')) utf8.remove_suffix(1);
    // The ideographic space a spreadsheet may leave stands for no mark too.
    if (utf8.empty() || utf8 == "\u3000") return Mark::None;
    // Starts past index 0, whose empty symbol was answered above as no mark; an unknown symbol
    // gives nullopt, so it is not confused with a blank.
    for (std::size_t i = 1; i < kSymbols.size(); ++i)
        if (utf8 == kSymbols[i]) return static_cast<Mark>(i);
    return std::nullopt;
}

std::optional<Mark> MarkFromNumber(int number) {
    if (number < 0 || number >= kMarkCount) return std::nullopt;
    return static_cast<Mark>(number);
}

std::string HorseCodeText(std::int32_t code) {
    // The upper bound keeps the number within eight digits, without which 8 - size would wrap;
    // 12345 becomes 00012345.
    if (code <= 0 || code > 99999999) return {};
    std::string text = std::to_string(code);
    return std::string(8 - text.size(), '0') + text;
}

bool IsHorseCodeText(std::string_view text) {
    if (text.size() != 8) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

int FullYearOfTwoDigits(int yy) {
    // So 70 to 99 are 1970 to 1999 and 0 to 69 are 2000 to 2069.
    return yy >= 70 ? 1900 + yy : 2000 + yy;
}

std::string RaceDateWithProgramYear(const std::string& date, std::string_view programDateTime) {
    if (date.size() != 10 || programDateTime.size() < 8) return date;
    for (char c : programDateTime.substr(0, 8))
        if (c < '0' || c > '9') return date;
    // yyyymmdd against yyyy-mm-dd, the century aside.
    const std::string_view p = programDateTime;
    // The program's year is taken only when its last two digits, month and day agree with the
    // date: 2069-05-25 with 19690525 becomes 1969-05-25, with 19690526 it stays.
    if (p.substr(2, 2) != std::string_view(date).substr(2, 2) ||
        p.substr(4, 2) != std::string_view(date).substr(5, 2) ||
        p.substr(6, 2) != std::string_view(date).substr(8, 2) || p[0] == '0')
        return date;
    return std::string(p.substr(0, 4)) + date.substr(4);
}

std::string RaceDateOfRunnerFile(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::size_t at = 0;
    while (at < name.size() &&
           ((name[at] >= 'A' && name[at] <= 'Z') || (name[at] >= 'a' && name[at] <= 'z')))
        ++at;
    // At least one letter must come first, with six characters after the letters: in AB261219.X
    // the digits start at 2 and give 2026-12-19.
    if (at == 0 || name.size() < at + 6) return {};
    const std::string_view digits = name.substr(at, 6);
    for (char c : digits)
        if (c < '0' || c > '9') return {};
    const int month = (digits[2] - '0') * 10 + (digits[3] - '0');
    const int day = (digits[4] - '0') * 10 + (digits[5] - '0');
    if (month < 1 || month > 12 || day < 1 || day > 31) return {};
    const int yy = (digits[0] - '0') * 10 + (digits[1] - '0');
    std::string date = std::to_string(FullYearOfTwoDigits(yy));
    date.append("-").append(digits.substr(2, 2)).append("-");
    date.append(digits.substr(4, 2));
    return date;
}
