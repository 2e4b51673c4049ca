#include "data/Sjis.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

std::string Convert(const char* to, const char* from, std::string_view in, std::string_view bad,
                    std::size_t badInputSkip) {
    std::string out;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
    out.reserve(in.size() * 2 + 8);
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char buffer[512];
    while (srcLeft > 0) {
        char* dst = buffer;
        std::size_t dstLeft = sizeof buffer;
        std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer, static_cast<std::size_t>(dst - buffer));
        if (r == static_cast<std::size_t>(-1)) {
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL: replace and step over the offending input.
            const unsigned char c = static_cast<unsigned char>(*src);
            std::size_t skip = badInputSkip;
            if (from[0] == 'U') {
                // UTF-8 input: a character without a Shift-JIS form goes whole, a stray byte
                // alone, so that no good character after it is lost.
                out.append(bad);
                const std::size_t n = Utf8CharLength(std::string_view(src, srcLeft));
                skip = n > 0 ? n : 1;
            } else {
                // Shift-JIS input, as the WHATWG decoder has it: 0x80 is U+0080, and a bad
                // pair is replaced whole unless its second byte is ASCII, which stays itself.
                out.append(c == 0x80 ? std::string_view("\xC2\x80") : bad);
                if (IsSjisLeadByte(c) && srcLeft >= 2 && static_cast<unsigned char>(src[1]) >= 0x80)
                    skip = 2;
            }
            if (skip > srcLeft) skip = srcLeft;
            src += skip;
            srcLeft -= skip;
        }
    }
    char* dst = buffer;
    std::size_t dstLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    out.append(buffer, static_cast<std::size_t>(dst - buffer));
    iconv_close(cd);
    return out;
}

}  // namespace

std::size_t Utf8CharLength(std::string_view text) {
    if (text.empty()) return 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char c = byte(0);
    if (c < 0x80) return 1;
    std::size_t n = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) low = 0xA0;   // overlong
        if (c == 0xED) high = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) low = 0x90;   // overlong
        if (c == 0xF4) high = 0x8F;  // beyond U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < n || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < n; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return n;
}

std::string ToSjis(std::string_view utf8) {
    return Convert("CP932", "UTF-8", utf8, "?", 1);
}

std::string Utf8FromSjisIconv(std::string_view sjis) {
    return Convert("UTF-8", "CP932", sjis, "\xEF\xBF\xBD", 1);
}

namespace {

constexpr char32_t kInvalid = 0xFFFFFFFF;

// What iconv makes of one character: its code point, or kInvalid.
char32_t DecodeOne(iconv_t cd, const char* bytes, std::size_t size) {
    char out[8];
    char* src = const_cast<char*>(bytes);
    char* dst = out;
    std::size_t srcLeft = size, dstLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) || srcLeft)
        return kInvalid;
    const auto* u = reinterpret_cast<const unsigned char*>(out);
    if (dst - out != 4) return kInvalid;  // one UTF-32LE code unit
    return static_cast<char32_t>(u[0] | (u[1] << 8) | (u[2] << 16) |
                                 (static_cast<std::uint32_t>(u[3]) << 24));
}

// Code page 932 as iconv has it, one row per lead byte, filled the first time a row is needed.
// Texts are converted for every cell drawn or printed; iconv's own conversion is slow for that.
class SjisTable {
  public:
    SjisTable() : cd_(iconv_open("UTF-32LE", "CP932")) {
        for (int b = 0; b < 256; ++b) {
            char c = static_cast<char>(b);
            single_[b] = cd_ == reinterpret_cast<iconv_t>(-1) ? kInvalid : DecodeOne(cd_, &c, 1);
        }
        single_[0x80] = 0x80;  // iconv lacks it; the WHATWG decoder and Windows map it so
    }
    ~SjisTable() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    char32_t Single(unsigned char b) const { return single_[b]; }
    char32_t Double(unsigned char lead, unsigned char trail) {
        auto& row = rows_[lead];
        if (!row) {
            row = std::make_unique<std::array<char32_t, 256>>();
            for (int t = 0; t < 256; ++t) {
                const char pair[2] = {static_cast<char>(lead), static_cast<char>(t)};
                const bool trail = (t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFC);
                (*row)[t] = trail ? DecodeOne(cd_, pair, 2) : kInvalid;
            }
        }
        return (*row)[trail];
    }

  private:
    iconv_t cd_;
    std::array<char32_t, 256> single_{};
    std::array<std::unique_ptr<std::array<char32_t, 256>>, 256> rows_;
};

}  // namespace

std::string Utf8FromSjis(std::string_view sjis) {
    std::string out;
    out.reserve(sjis.size() + sjis.size() / 2);
    AppendUtf8FromSjis(sjis, out);
    return out;
}

namespace {

// One code point's UTF-8 bytes at q; returns the end.
char* PutUtf8(char* q, char32_t cp) {
    if (cp < 0x80) {
        *q++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *q++ = static_cast<char>(0xC0 | (cp >> 6));
        *q++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *q++ = static_cast<char>(0xE0 | (cp >> 12));
        *q++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *q++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *q++ = static_cast<char>(0xF0 | (cp >> 18));
        *q++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *q++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *q++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return q;
}

char* PutReplacement(char* q) {
    std::memcpy(q, "\xEF\xBF\xBD", 3);
    return q + 3;
}

}  // namespace

void AppendUtf8FromSjis(std::string_view sjis, std::string& out) {
    static SjisTable table;
    if (!table.ok()) {
        out += Utf8FromSjisIconv(sjis);
        return;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(sjis.data());
    const std::size_t n = sjis.size();
    // Written in place: no byte gives more than four (a code point), so room for four times
    // the input is enough, and the string is cut to what was written.
    const std::size_t start = out.size();
    out.resize(start + 4 * n);
    char* const begin = out.data() + start;
    char* q = begin;
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {  // a run of ASCII is copied at once, found eight bytes at a time
            std::size_t j = i + 1;
            for (std::uint64_t word; j + 8 <= n; j += 8) {
                std::memcpy(&word, p + j, 8);
                if (word & 0x8080808080808080u) break;
            }
            while (j < n && p[j] < 0x80) ++j;
            std::memcpy(q, sjis.data() + i, j - i);
            q += j - i;
            i = j;
            continue;
        }
        if (IsSjisLeadByte(b)) {
            // Decoded as the WHATWG Encoding Standard has it: a bad pair gives U+FFFD for its
            // first byte, and an ASCII second byte is a character of its own, so a lone lead
            // byte at the end of a field cannot swallow the comma or quote after it.
            if (i + 1 < n) {
                const unsigned char t = p[i + 1];
                const char32_t cp = table.Double(b, t);
                if (cp != kInvalid) {
                    q = PutUtf8(q, cp);
                    i += 2;
                    continue;
                }
                q = PutReplacement(q);
                i += t < 0x80 ? 1 : 2;
                continue;
            }
            q = PutReplacement(q);
            ++i;
            continue;
        }
        const char32_t cp = table.Single(b);
        q = cp != kInvalid ? PutUtf8(q, cp) : PutReplacement(q);
        ++i;
    }
    out.resize(start + static_cast<std::size_t>(q - begin));
}

std::string DecodeCsvBytes(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return std::string(bytes.substr(3));
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = Utf8CharLength(bytes.substr(i));
        if (length == 0) return Utf8FromSjis(bytes);
        i += length;
    }
    return std::string(bytes);
}

std::string_view CutSjis(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    std::size_t i = 0;
    while (i < maxBytes) {
        std::size_t step = IsSjisLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
        if (i + step > maxBytes) break;
        i += step;
    }
    return text.substr(0, i);
}

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Each byte that starts no UTF-8 character as U+FFFD; the count of those in bad.
std::string Utf8Repaired(std::string_view text, std::size_t& bad) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = Utf8CharLength(text.substr(i));
        if (n == 0) {
            out += kReplacement;
            ++bad;
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

std::size_t ReplacementsIn(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t at = utf8.find(kReplacement); at != std::string_view::npos;
         at = utf8.find(kReplacement, at + kReplacement.size()))
        ++count;
    return count;
}

std::string ShownPart(std::string_view part) {
    std::size_t badUtf8 = 0;
    std::string asUtf8 = Utf8Repaired(part, badUtf8);
    if (badUtf8 == 0) return asUtf8;
    // Code page 932 maps no byte to U+FFFD, so each one in the text is a byte it could not take.
    std::string asSjis = Utf8FromSjis(part);
    return ReplacementsIn(asSjis) < badUtf8 ? asSjis : asUtf8;
}

}  // namespace

std::string ShownPathUtf8(std::string_view native) {
    std::string out;
    out.reserve(native.size() + native.size() / 2);
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = native.find('/', start);
        out += ShownPart(native.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        out += '/';
        start = slash + 1;
    }
    return out;
}
