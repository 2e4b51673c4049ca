#include "data/TextChecks.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "data/Sjis.h"

namespace {

char32_t Decode(std::string_view text, std::size_t n) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    if (n == 1) return b(0);
    char32_t c = b(0) & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i) c = (c << 6) | (b(i) & 0x3F);
    return c;
}

}  // namespace

std::string CharacterCode(char32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

std::optional<char32_t> FirstRefusedControl(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = Utf8CharLength(text.substr(i));
        if (n > 0 && IsRefusedControl(Decode(text.substr(i), n))) return Decode(text.substr(i), n);
        i += n == 0 ? 1 : n;
    }
    return std::nullopt;
}

bool IsRefusedControl(char32_t c) {
    if (c == '\t' || c == '\n' || c == '\r') return false;
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F);
}

std::optional<BilingualText> TextFault(std::string_view text, const BilingualText& what,
                                       std::size_t maxChars, bool lineBreaks) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++chars) {
        const std::size_t n = Utf8CharLength(text.substr(i));
        if (n == 0)
            return BilingualText{what.japanese + "に UTF-8 でないﾊﾞｲﾄがあります (" +
                                     std::to_string(i + 1) + " ﾊﾞｲﾄ目)",
                                 "the " + what.english + " holds bytes that are no UTF-8 (byte " +
                                     std::to_string(i + 1) + ")"};
        const char32_t c = Decode(text.substr(i), n);
        if (IsRefusedControl(c) || (!lineBreaks && (c == '\t' || c == '\n' || c == '\r')))
            return BilingualText{
                what.japanese + "に制御文字 " + CharacterCode(c) + " があります",
                "the " + what.english + " holds the control character " + CharacterCode(c)};
        i += n;
    }
    if (chars > maxChars)
        return BilingualText{what.japanese + "が長すぎます (" + std::to_string(chars) + " 字、" +
                                 std::to_string(maxChars) + " 字まで)",
                             "the " + what.english + " is too long (" + std::to_string(chars) +
                                 " characters, " + std::to_string(maxChars) + " at most)"};
    return std::nullopt;
}

std::optional<BilingualText> MemoFault(std::string_view text) {
    return TextFault(text, {"メモ", "memo"}, kMaxMemoChars, true);
}

std::optional<BilingualText> HorseNameFault(std::string_view text) {
    if (std::optional<BilingualText> fault =
            TextFault(text, {"馬名", "horse's name"}, std::string::npos, false))
        return fault;
    const std::size_t bytes = ToSjis(text).size();
    if (bytes > kMaxHorseNameSjisBytes)
        return BilingualText{"馬名が長すぎます (Shift-JIS で " + std::to_string(bytes) +
                                 " ﾊﾞｲﾄ、全角 18 字 = 36 ﾊﾞｲﾄまで)",
                             "the horse's name is too long (" + std::to_string(bytes) +
                                 " bytes of Shift-JIS, 36 at most: 18 full-width characters)"};
    return std::nullopt;
}

bool NeedsTerminalSafe(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    constexpr std::uint64_t kOnes = 0x0101010101010101u, kHigh = 0x8080808080808080u;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            // Eight printable ASCII bytes at once: none at 0x80 or above, below 0x20, or 0x7F.
            if (i + 8 <= text.size()) {
                std::uint64_t x;
                std::memcpy(&x, p + i, 8);
                const std::uint64_t del = x ^ (0x7F * kOnes);
                if (((x & kHigh) | ((x - 0x20 * kOnes) & ~x & kHigh) |
                     ((del - kOnes) & ~del & kHigh)) == 0) {
                    i += 8;
                    continue;
                }
            }
            if ((b >= 0x20 && b < 0x7F) || b == '\n') {
                ++i;
                continue;
            }
        }
        // A three-byte character of U+1000 and up (kana, kanji) is never a control; E0 and ED
        // have narrower second bytes and take the long way.
        if (b >= 0xE1 && b <= 0xEF && b != 0xED && i + 2 < text.size() &&
            (p[i + 1] & 0xC0) == 0x80 && (p[i + 2] & 0xC0) == 0x80) {
            i += 3;
            continue;
        }
        const std::size_t n = Utf8CharLength(text.substr(i));
        if (n == 0 || IsRefusedControl(Decode(text.substr(i), n))) return true;
        i += n;
    }
    return false;
}

std::string TerminalSafe(std::string_view text) {
    if (!NeedsTerminalSafe(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = Utf8CharLength(text.substr(i));
        if (n == 0 || IsRefusedControl(Decode(text.substr(i), n))) {
            out += "\uFFFD";
            i += n == 0 ? 1 : n;
        } else {
            out += text.substr(i, n);
            i += n;
        }
    }
    return out;
}

namespace {

// Japanese text in UTF-16 has few NULs: only its ASCII has them, all on one side of the
// byte pairs, and its commas and line ends are among them.
bool CommasOfUtf16(std::string_view start, std::size_t nuls) {
    if (nuls < 2) return false;
    auto separator = [](char c) { return c == ',' || c == '\n' || c == '\r'; };
    std::size_t evenNuls = 0;
    std::size_t little = 0;  // separators with a NUL behind them, as little-endian has them
    std::size_t big = 0;
    for (std::size_t i = 0; i + 1 < start.size(); i += 2) {
        evenNuls += start[i] == '\0';
        little += separator(start[i]) && start[i + 1] == '\0';
        big += start[i] == '\0' && separator(start[i + 1]);
    }
    const bool oddNuls = evenNuls == 0;
    return (oddNuls && little >= 2) || (evenNuls == nuls && big >= 2);
}

}  // namespace

std::optional<BilingualText> CsvEncodingFault(std::string_view bytes) {
    // UTF-16 without its mark shows as every other byte NUL; a NUL or two is a row's fault.
    const std::string_view start = bytes.substr(0, 256);
    std::size_t nuls = 0;
    for (char c : start) nuls += c == '\0';
    if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF" ||
        (start.size() >= 4 && nuls * 4 >= start.size()) || CommasOfUtf16(start, nuls))
        return BilingualText{"文字コードが UTF-16 です。UTF-8 か Shift-JIS で保存してください。",
                             "the file is in UTF-16; save it as UTF-8 or Shift-JIS."};
    // With a BOM the text is UTF-8: a bad byte is the row's fault, refused with its line.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return std::nullopt;
    const std::size_t firstEnd = bytes.find_first_of("\r\n");
    std::size_t bad = std::string_view::npos;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = Utf8CharLength(bytes.substr(i));
        if (n == 0) {
            bad = i;
            break;
        }
        i += n;
    }
    // A file with bad UTF-8 is read as Shift-JIS; only a first line of UTF-8 with non-ASCII
    // text over such rows is taken for two encodings in one file.
    if (bad == std::string_view::npos || firstEnd == std::string_view::npos || bad < firstEnd)
        return std::nullopt;
    bool wide = false;
    for (char c : bytes.substr(0, firstEnd)) wide = wide || static_cast<unsigned char>(c) >= 0x80;
    if (!wide) return std::nullopt;
    std::size_t line = 1;
    for (std::size_t i = 0; i < bad; ++i)
        if (bytes[i] == '\n' ||
            (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
            ++line;
    const std::string at = std::to_string(line);
    return BilingualText{
        "見出しは UTF-8 ですが、" + at +
            " 行目から下は UTF-8 ではありません (Shift-JIS か)。文字コードを一つにしてください。",
        "the heading is UTF-8 but line " + at +
            " is not (Shift-JIS?); save the whole file in one encoding."};
}
