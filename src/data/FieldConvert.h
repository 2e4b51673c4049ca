#pragma once

#include <cstdint>
#include <string_view>

// The two conversions from field text to number, run for every field of every line.

// Ten (or `scale`) times the decimal number that starts the text, truncated toward zero.
// Exactly three blanks give the missing marker -32768; no number gives 0. Results beyond
// the 16-bit range saturate to -32767 ... 32767, so only three blanks ever mean missing.
std::int16_t ParseScaled(std::string_view text, std::uint32_t scale);

// The leading decimal integer (after white space and an optional sign); none gives 0.
// Saturates at the 32-bit range.
std::int32_t ParseInteger(std::string_view text);

// The field at start/width of a line: what exists of it, possibly empty. Widths count bytes.
inline std::string_view FieldText(std::string_view line, std::size_t start, std::size_t width) {
    if (start >= line.size()) return {};
    return line.substr(start, width);
}
