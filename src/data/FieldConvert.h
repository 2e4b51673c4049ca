#pragma once

#include <cstdint>
#include <string_view>

// The two conversions from field text to number, run for every field of every line.

// Ten (or `scale`) times the decimal number that starts the text, truncated toward zero.
// Exactly three blanks give the missing marker -32768; no number gives 0. Results beyond
// the 16-bit range saturate to -32767 ... 32767, so only three blanks ever mean missing.
inline std::int16_t ParseScaled(std::string_view text, std::uint32_t scale);

// The leading decimal integer (after white space and an optional sign); none gives 0.
// Saturates at the 32-bit range.
inline std::int32_t ParseInteger(std::string_view text);

// The field at start/width of a line: what exists of it, possibly empty. Widths count bytes.
inline std::string_view FieldText(std::string_view line, std::size_t start, std::size_t width) {
    if (start >= line.size()) return {};
    return line.substr(start, width);
}

// --- Inline fast paths: the fields of the data files are short and simple, and the parsers
// call these with constant widths, so the compiler can specialise them. ---

std::int16_t ParseScaledGeneral(std::string_view text, std::uint32_t scale);
std::int32_t ParseIntegerGeneral(std::string_view text);

namespace field_convert_detail {
inline bool IsDigit(char c) {
    return static_cast<unsigned char>(c - '0') < 10;
}
}  // namespace field_convert_detail

// The fast path over n bytes at p; `general` is called for anything it does not cover.
template <typename Size>
[[gnu::always_inline]] inline std::int16_t ParseScaledFast(const char* p, Size n,
                                                           std::uint32_t scale) {
    using field_convert_detail::IsDigit;
    if (n == 3 && p[0] == ' ' && p[1] == ' ' && p[2] == ' ') return -32768;
    // Blanks, an optional sign, one to four digits, at most one decimal digit, then the end
    // or a byte that cannot continue a number. With one decimal digit the double-precision
    // product is exact, so integer arithmetic gives the same result as the definition.
    Size i = 0;
    while (i < n && p[i] == ' ') ++i;
    if (i == n) return 0;
    bool negative = false;
    if (p[i] == '-' || p[i] == '+') negative = p[i++] == '-';
    std::int32_t whole = 0;
    Size digits = 0;
    while (i < n && IsDigit(p[i]) && digits < 5) whole = whole * 10 + (p[i++] - '0'), ++digits;
    std::int32_t tenth = 0;
    if (i < n && p[i] == '.' && digits > 0) {
        if (i + 1 < n && IsDigit(p[i + 1])) {
            tenth = p[i + 1] - '0';
            i += 2;
        } else {
            i += 1;
        }
    }
    const bool simpleEnd = i == n || !(IsDigit(p[i]) || p[i] == '.' || p[i] == 'e' || p[i] == 'E');
    if (digits == 0 || digits > 4 || !simpleEnd || (scale != 10 && scale != 1))
        return ParseScaledGeneral(std::string_view(p, static_cast<std::size_t>(n)), scale);
    // x.d with d != 0 is never an exact integer, so scale 1 truncates it away.
    std::int32_t scaled = scale == 10 ? whole * 10 + tenth : whole;
    if (negative) scaled = -scaled;
    if (scaled > 32767) return 32767;
    if (scaled < -32767) return -32767;
    return static_cast<std::int16_t>(scaled);
}

inline std::int16_t ParseScaled(std::string_view text, std::uint32_t scale) {
    return ParseScaledFast(text.data(), text.size(), scale);
}

// The common shapes of the narrow fields, right-aligned digits and blanks, decoded by
// position; any other shape takes the general fast path. Returns true when decoded.
template <std::size_t W>
[[gnu::always_inline]] inline bool ParseNarrowField(const char* p, std::uint32_t scale,
                                                    std::int16_t& out) {
    using field_convert_detail::IsDigit;
    const int k = scale == 10 ? 10 : 1;
    if constexpr (W == 1) {
        if (p[0] == ' ') return out = 0, true;
        if (IsDigit(p[0])) return out = static_cast<std::int16_t>((p[0] - '0') * k), true;
    } else if constexpr (W == 2) {
        if (IsDigit(p[1])) {
            if (p[0] == ' ') return out = static_cast<std::int16_t>((p[1] - '0') * k), true;
            if (IsDigit(p[0]))
                return out = static_cast<std::int16_t>(((p[0] - '0') * 10 + (p[1] - '0')) * k),
                       true;
        } else if (p[1] == ' ') {
            if (p[0] == ' ') return out = 0, true;
            if (IsDigit(p[0])) return out = static_cast<std::int16_t>((p[0] - '0') * k), true;
        }
    } else if constexpr (W == 3) {
        if (IsDigit(p[2])) {
            if (IsDigit(p[1])) {
                const int two = (p[1] - '0') * 10 + (p[2] - '0');
                if (p[0] == ' ') return out = static_cast<std::int16_t>(two * k), true;
                if (IsDigit(p[0]))
                    return out = static_cast<std::int16_t>(((p[0] - '0') * 100 + two) * k), true;
            } else if (p[1] == ' ' && p[0] == ' ') {
                return out = static_cast<std::int16_t>((p[2] - '0') * k), true;
            }
        } else if (p[0] == ' ' && p[1] == ' ' && p[2] == ' ') {
            return out = -32768, true;
        }
    } else if constexpr (W == 5) {
        // The usual index and odds shape first: "  d.d", " dd.d", "ddd.d", " -d.d", "-dd.d".
        if (p[3] == '.' && IsDigit(p[4]) && IsDigit(p[2])) {
            int whole = p[2] - '0';
            bool negative = false;
            if (IsDigit(p[1])) {
                whole += (p[1] - '0') * 10;
                if (IsDigit(p[0]))
                    whole += (p[0] - '0') * 100;
                else if (p[0] == '-')
                    negative = true;
                else if (p[0] != ' ')
                    return false;
            } else if (p[1] == '-' || p[1] == ' ') {
                if (p[0] != ' ') return false;
                negative = p[1] == '-';
            } else {
                return false;
            }
            const int scaled = k == 10 ? whole * 10 + (p[4] - '0') : whole;
            return out = static_cast<std::int16_t>(negative ? -scaled : scaled), true;
        }
    }
    if constexpr (W == 4 || W == 5) {
        // Blanks, an optional minus, digits and an optional ".d", right-aligned.
        int j = static_cast<int>(W) - 1;
        int tenth = 0;
        if (p[W - 2] == '.' && IsDigit(p[W - 1])) {
            tenth = p[W - 1] - '0';
            j = static_cast<int>(W) - 3;
        }
        int whole = 0, mul = 1, digits = 0;
        for (; j >= 0 && IsDigit(p[j]); --j, ++digits) whole += (p[j] - '0') * mul, mul *= 10;
        if (digits == 0 || digits > 4) return false;
        const bool negative = j >= 0 && p[j] == '-';
        if (negative) --j;
        for (; j >= 0; --j)
            if (p[j] != ' ') return false;
        int scaled = k == 10 ? whole * 10 + tenth : whole;
        if (scaled > 32767) scaled = 32767;
        return out = static_cast<std::int16_t>(negative ? -scaled : scaled), true;
    }
    return false;
}

// A field of a constant width W at column start of a line: the same result as
// ParseScaled(FieldText(line, start, W), scale), specialised for the width.
template <std::size_t W>
[[gnu::always_inline]] inline std::int16_t ParseScaledField(std::string_view line,
                                                            std::size_t start,
                                                            std::uint32_t scale) {
    if (start + W <= line.size()) {
        const char* p = line.data() + start;
        std::int16_t value;
        if ((scale == 10 || scale == 1) && ParseNarrowField<W>(p, scale, value)) return value;
        return ParseScaledFast(p, std::integral_constant<std::size_t, W>::value, scale);
    }
    return ParseScaled(FieldText(line, start, W), scale);
}

inline std::int32_t ParseInteger(std::string_view text) {
    using field_convert_detail::IsDigit;
    // Up to nine digits after blanks cannot overflow; anything else takes the general path.
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ') ++i;
    std::int32_t value = 0;
    std::size_t digits = 0;
    while (i < n && IsDigit(text[i]) && digits < 9)
        value = value * 10 + (text[i++] - '0'), ++digits;
    if (i < n && (IsDigit(text[i]) || (digits == 0 && text[i] != ' ')))
        return ParseIntegerGeneral(text);
    return value;
}
