#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "data/BilingualText.h"

// What a text the fan brings in (a memo, a horse's name, a figure's heading) may hold, and the
// form in which kept texts leave for a terminal.

// A memo holds at most this many characters.
constexpr std::size_t kMaxMemoChars = 10000;
// A horse's name fits the runner file's field: 36 bytes of Shift-JIS (18 full-width).
constexpr std::size_t kMaxHorseNameSjisBytes = 36;

// A control character that no kept text holds: C0 but tab, LF and CR; DEL; C1.
bool IsRefusedControl(char32_t c);

// The first refused control character of text (bytes that are no UTF-8 skipped), or none.
std::optional<char32_t> FirstRefusedControl(std::string_view text);
// "U+001B"
std::string CharacterCode(char32_t c);

// Why text cannot be kept as `what` (「メモ」/"memo"): bytes that are no UTF-8, a control
// character (named by its code), more than maxChars characters. lineBreaks lets tab, LF and CR
// be; without it they are refused too. nullopt when it can be kept.
std::optional<BilingualText> TextFault(std::string_view text, const BilingualText& what,
                                       std::size_t maxChars, bool lineBreaks);
// The same for a memo, and for a horse's name (its Shift-JIS length too).
std::optional<BilingualText> MemoFault(std::string_view text);
std::optional<BilingualText> HorseNameFault(std::string_view text);

// Text as a terminal may show it: each refused control character and each byte that starts no
// UTF-8 character becomes U+FFFD. A text that TextFault lets be comes out as it is.
std::string TerminalSafe(std::string_view text);
// Whether TerminalSafe would change it.
bool NeedsTerminalSafe(std::string_view text);

// Why a CSV file's bytes cannot be read as text, before its heading is looked at: UTF-16 (a
// byte order mark of its own, or NUL bytes), a UTF-8 first line over rows that are no UTF-8
// (Shift-JIS under a heading saved apart). nullopt otherwise; with a BOM, bad bytes are left
// to the rows that hold them.
std::optional<BilingualText> CsvEncodingFault(std::string_view bytes);
