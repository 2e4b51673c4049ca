#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

// A fixed-width record text held inline: up to N bytes and their count, no heap.
// Bytes are kept exactly as read (Shift-JIS, blanks included).
template <std::size_t N>
struct FixedText {
    using Length = std::conditional_t<(N < 256), std::uint8_t, std::uint16_t>;
    char bytes[N] = {};
    Length length = 0;

    FixedText() = default;
    explicit FixedText(std::string_view text) { Assign(text); }

    void Assign(std::string_view text) {
        if (text.size() >= N) {
            // A field of a whole line is its full width: a copy of known size, done inline.
            std::memcpy(bytes, text.data(), N);
            length = static_cast<Length>(N);
            return;
        }
        length = static_cast<Length>(text.size());
        if (length) std::memcpy(bytes, text.data(), length);  // an empty view may hold no pointer
    }
    void Clear() { length = 0; }
    bool empty() const { return length == 0; }
    std::size_t size() const { return length; }
    std::string_view view() const { return {bytes, length}; }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const { return view(); }
    friend bool operator==(const FixedText& a, std::string_view b) { return a.view() == b; }
};

// A field's text up to its first ASCII blank. A trail byte of Shift-JIS is never 0x20, so a
// byte search is safe.
inline std::string_view UpToBlank(std::string_view field) {
    return field.substr(0, field.find(' '));
}
