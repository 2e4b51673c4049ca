#include "data/Nfkc.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <bitset>
#include <limits>
#include <unordered_map>
#include <vector>

namespace {

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The code points of the Basic Multilingual Plane that pass NFKC's quick check and combine with
// nothing before them (quick check "yes", combining class 0): a text of these alone is already
// normal. Most cells' kana and kanji are, and are looked up here without ICU's round trip.
const std::bitset<0x10000>* NormalCodePoints() {
    static const std::bitset<0x10000>* inert = [] {
        auto* bits = new std::bitset<0x10000>();
        for (UChar32 c = 0; c < 0x10000; ++c)
            if (u_getIntPropertyValue(c, UCHAR_NFKC_QUICK_CHECK) == UNORM_YES &&
                u_getCombiningClass(c) == 0)
                bits->set(static_cast<std::size_t>(c));
        return bits;
    }();
    return inert;
}

// True when the text is valid UTF-8 of such code points only.
bool IsPlainlyNormal(std::string_view text) {
    const std::bitset<0x10000>& normal = *NormalCodePoints();
    std::size_t at = 0;
    while (at < text.size()) {
        const unsigned char b = static_cast<unsigned char>(text[at]);
        if (b < 0x80) {
            ++at;
            continue;
        }
        // Two- and three-byte forms only: the rest goes the long way.
        char32_t c = 0;
        if ((b & 0xE0) == 0xC0 && at + 1 < text.size()) {
            const unsigned char b1 = static_cast<unsigned char>(text[at + 1]);
            if ((b1 & 0xC0) != 0x80) return false;
            c = static_cast<char32_t>(((b & 0x1F) << 6) | (b1 & 0x3F));
            if (c < 0x80) return false;
            at += 2;
        } else if ((b & 0xF0) == 0xE0 && at + 2 < text.size()) {
            const unsigned char b1 = static_cast<unsigned char>(text[at + 1]);
            const unsigned char b2 = static_cast<unsigned char>(text[at + 2]);
            if ((b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return false;
            c = static_cast<char32_t>(((b & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F));
            if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF)) return false;
            at += 3;
        } else {
            return false;
        }
        if (!normal[c]) return false;
    }
    return true;
}

std::string NormalizedByIcu(std::string_view utf8) {
    // A cell is short; a text beyond ICU's int lengths is left alone rather than cut.
    if (utf8.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() / 4))
        return std::string(utf8);
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfkc = unorm2_getNFKCInstance(&status);
    if (U_FAILURE(status)) return std::string(utf8);

    // UTF-16 never takes more units than UTF-8 takes bytes.
    thread_local std::vector<UChar> source, normal;
    source.resize(utf8.size() + 1);
    std::int32_t length = 0, substitutions = 0;
    u_strFromUTF8WithSub(source.data(), static_cast<std::int32_t>(source.size()), &length,
                         utf8.data(), static_cast<std::int32_t>(utf8.size()), 0xFFFD,
                         &substitutions, &status);
    if (U_FAILURE(status)) return std::string(utf8);
    // Most texts (a horse's name in full-width katakana, kanji) are already normal.
    if (substitutions == 0 &&
        unorm2_spanQuickCheckYes(nfkc, source.data(), length, &status) == length &&
        U_SUCCESS(status))
        return std::string(utf8);
    status = U_ZERO_ERROR;

    normal.resize(static_cast<std::size_t>(length) * 2 + 16);
    std::int32_t normalLength = unorm2_normalize(nfkc, source.data(), length, normal.data(),
                                                 static_cast<std::int32_t>(normal.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        status = U_ZERO_ERROR;
        normal.resize(static_cast<std::size_t>(normalLength));
        normalLength = unorm2_normalize(nfkc, source.data(), length, normal.data(),
                                        static_cast<std::int32_t>(normal.size()), &status);
    }
    if (U_FAILURE(status)) return std::string(utf8);

    // A UTF-16 unit takes at most three bytes of UTF-8.
    std::string out(static_cast<std::size_t>(normalLength) * 3, '\0');
    std::int32_t outLength = 0;
    u_strToUTF8(out.data(), static_cast<std::int32_t>(out.size()), &outLength, normal.data(),
                normalLength, &status);
    if (U_FAILURE(status)) return std::string(utf8);
    out.resize(static_cast<std::size_t>(outLength));
    return out;
}

}  // namespace

std::string NfkcText(std::string_view utf8) {
    if (IsAscii(utf8) || IsPlainlyNormal(utf8)) return std::string(utf8);
    // The texts that need the round trip are mostly a few short code texts (ﾀﾞｰﾄ, ｽﾛｰ) met on
    // every row: each is normalised once per thread.
    constexpr std::size_t kShort = 48, kKept = 4096;
    if (utf8.size() > kShort) return NormalizedByIcu(utf8);
    thread_local std::unordered_map<std::string, std::string> kept;
    const std::string key(utf8);
    if (const auto it = kept.find(key); it != kept.end()) return it->second;
    if (kept.size() >= kKept) kept.clear();
    return kept.emplace(key, NormalizedByIcu(utf8)).first->second;
}
