/*
 * Converts number texts of data files to saturated integers, independent of the locale. Both
 * parsers skip leading white space, take an optional sign, read the longest valid prefix and
 * ignore the rest. Text without a number gives 0, not the missing marker.
 */
#include "data/FieldConvert.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

inline bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
using field_convert_detail::IsDigit;

// Keeps -32768 free for the missing marker, so results run from -32767 to 32767. For example,
// 40000 gives 32767 and -12.5 gives -12.
std::int16_t Saturate(double product) {
    // Truncation toward zero, then the 16-bit range less the missing marker.
    if (!(product < 32768.0)) return 32767;  // also +inf
    if (!(product > -32768.0)) return -32767;
    double t = std::trunc(product);
    if (t <= -32768.0) return -32767;
    return static_cast<std::int16_t>(t);
}

}  // namespace

// The general path: find the longest prefix that the decimal grammar accepts
// ([space][sign](digits[.digits]|.digits)[(e|E)[sign]digits]) and convert it exactly.
std::int16_t ParseScaledGeneral(std::string_view text, std::uint32_t scale) {
    std::size_t i = 0, n = text.size();
    while (i < n && IsSpace(text[i])) ++i;
    bool negative = false;
    // The sign is taken off here because from_chars does not accept a leading plus.
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::size_t start = i;
    std::size_t intDigits = 0, fracDigits = 0;
    while (i < n && IsDigit(text[i])) ++i, ++intDigits;
    if (i < n && text[i] == '.') {
        // The point counts only with a digit on at least one side: "5." and ".5" are numbers, a
        // lone "." is not.
        std::size_t j = i + 1;
        while (j < n && IsDigit(text[j])) ++j, ++fracDigits;
        if (intDigits + fracDigits > 0) i = j;
    }
    if (intDigits + fracDigits == 0) return 0;
    std::size_t mantissaEnd = i;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        std::size_t expStart = j;
        while (j < n && IsDigit(text[j])) ++j;
        // An exponent without digits is left out, so "12e" reads as 12.
        if (j > expStart) i = j;
    }
    std::string number(text.substr(start, i - start));
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value,
                                     std::chars_format::general);
    // On a range error from_chars leaves value untouched, so the result is chosen by hand:
    // infinity only for a nonzero mantissa with a non-negative exponent. Saturate then limits it.
    if (ec == std::errc::result_out_of_range) {
        // Overflow gives an infinite value, underflow a value of zero, as a C conversion does.
        bool anyNonZero = false;
        for (std::size_t k = start; k < mantissaEnd; ++k)
            if (IsDigit(text[k]) && text[k] != '0') anyNonZero = true;
        bool expNegative = false;
        for (std::size_t k = mantissaEnd; k < i; ++k)
            if (text[k] == '-') expNegative = true;
        value = (anyNonZero && !expNegative) ? HUGE_VAL : 0.0;
    } else if (ec != std::errc()) {
        return 0;
    }
    if (negative) value = -value;
    // Scaling comes before truncation, which keeps the decimal: "1.25" at scale 10 is 12.5 and
    // gives 12.
    return Saturate(value * static_cast<double>(scale));
}

std::int32_t ParseIntegerGeneral(std::string_view text) {
    std::size_t i = 0, n = text.size();
    while (i < n && IsSpace(text[i])) ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t value = 0;
    while (i < n && IsDigit(text[i])) {
        value = value * 10 + (text[i++] - '0');
        // Capping after each digit keeps the 64-bit value from overflowing however long the text
        // is. The cap is one above the positive limit, so that -2147483648 can still be reached; a
        // positive value is lowered below.
        if (value > 2147483648LL) value = 2147483648LL;
    }
    if (negative) value = -value;
    if (value > 2147483647LL) value = 2147483647LL;
    return static_cast<std::int32_t>(value);
}
