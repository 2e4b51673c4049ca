// The analysis forms' texts in NFKC: what changes, and that clean or broken texts are safe.
#include <gtest/gtest.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <random>
#include <string>
#include <vector>

#include "data/Nfkc.h"
#include "data/Sjis.h"

namespace {

// ICU's own round trip, with no shortcut: what NfkcText must give for every text.
std::string IcuNfkc(const std::string& utf8) {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfkc = unorm2_getNFKCInstance(&status);
    std::vector<UChar> source(utf8.size() + 1);
    std::int32_t length = 0, substitutions = 0;
    u_strFromUTF8WithSub(source.data(), static_cast<std::int32_t>(source.size()), &length,
                         utf8.data(), static_cast<std::int32_t>(utf8.size()), 0xFFFD,
                         &substitutions, &status);
    std::int32_t normalLength = unorm2_normalize(nfkc, source.data(), length, nullptr, 0, &status);
    status = U_ZERO_ERROR;
    std::vector<UChar> normal(static_cast<std::size_t>(normalLength) + 1);
    unorm2_normalize(nfkc, source.data(), length, normal.data(),
                     static_cast<std::int32_t>(normal.size()), &status);
    std::string out(static_cast<std::size_t>(normalLength) * 3 + 1, '\0');
    std::int32_t outLength = 0;
    u_strToUTF8(out.data(), static_cast<std::int32_t>(out.size()), &outLength, normal.data(),
                normalLength, &status);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    out.resize(static_cast<std::size_t>(outLength));
    return out;
}

std::string Utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

TEST(Nfkc, EveryBmpCodePointAsIcuGivesIt) {
    // Each code point alone, before a combining mark (the voiced mark U+3099, the acute
    // U+0301) and before the half-width marks ﾞ ﾟ; surrogates go in as the bytes a careless
    // encoder writes (ED A0 80 and so on), which are no UTF-8.
    const std::string after[] = {"", Utf8(0x3099), Utf8(0x0301), Utf8(0xFF9E), Utf8(0xFF9F)};
    int differences = 0;
    for (char32_t c = 1; c < 0x10000 && differences < 20; ++c) {
        const std::string alone = Utf8(c);
        for (const std::string& mark : after) {
            const std::string text = alone + mark;
            // Twice: the second answer may come from the texts kept per thread.
            const std::string first = NfkcText(text), second = NfkcText(text);
            const std::string expected = IcuNfkc(text);
            if (first != expected || second != expected) {
                ++differences;
                ADD_FAILURE() << std::hex << "U+" << static_cast<unsigned>(c) << " mark "
                              << mark.size();
            }
        }
    }
    EXPECT_EQ(differences, 0);
}

TEST(Nfkc, RandomAndLongTextsAsIcuGivesThem) {
    std::mt19937 random(20261219);
    // Random bytes, and random picks from bytes that make kana, marks and broken sequences.
    const std::string pieces[] = {
        "\xEF\xBD\xB6", "\xEF\xBE\x9E", "\xEF\xBE\x9F", "\xE3\x82\x99",     "\xCC\x81", "\xE3\x81",
        "\xED\xA0\x80", "\xED\xBF\xBF", "\xF0\x9F\x98", "\xF4\x90\x80\x80", "\xC0\xAF", "a",
        "\xEF\xB7\xBA", "\xE2\x91\xA0", "\xE3\x82\xAB"};
    for (int round = 0; round < 4000; ++round) {
        std::string text;
        const int length = static_cast<int>(random() % 80);
        for (int i = 0; i < length; ++i) {
            if (round % 2)
                text += static_cast<char>(random() & 0xFF);
            else
                text += pieces[random() % std::size(pieces)];
        }
        ASSERT_EQ(NfkcText(text), IcuNfkc(text)) << round;
    }
    // A long text whose NFKC is many times longer (U+FDFA grows to 18 characters).
    std::string grows;
    for (int i = 0; i < 20000; ++i) grows += "\xEF\xB7\xBA";
    EXPECT_EQ(NfkcText(grows), IcuNfkc(grows));
    EXPECT_EQ(NfkcText(grows).size(), 20000u * 33u);
    std::string kana;
    for (int i = 0; i < 50000; ++i) kana += "\xEF\xBD\xB6\xEF\xBE\x9E";
    EXPECT_EQ(NfkcText(kana), IcuNfkc(kana));
}

TEST(Nfkc, TableOfCases) {
    struct Case {
        std::string in, out;
    } cases[] = {
        // Half-width katakana, the voiced and semi-voiced marks joined to their letter.
        {"ｵｯｽﾞ", "オッズ"},
        {"ｶﾞｷﾞｸﾞ ﾊﾟﾋﾟ ｳﾞ", "ガギグ パピ ヴ"},
        {"脚質ｺｰﾄﾞ", "脚質コード"},
        {"ﾌﾞﾘﾝｶｰ･ｱﾘ", "ブリンカー・アリ"},
        // Full-width Latin letters, digits and signs become ASCII.
        {"総合指数(ＴＹ)", "総合指数(TY)"},
        {"３歳未勝利", "3歳未勝利"},
        {"ダＯＰ　Ａ", "ダOP A"},
        {"Ｇ１", "G1"},
        {"（１，２）", "(1,2)"},
        // Compatibility characters of the code page's NEC rows.
        {"①⑱", "118"},
        {"Ⅲ㈱㌔", "III(株)キロ"},
        // Already clean: as it was.
        {"", ""},
        {"IDM(TY), 57.5", "IDM(TY), 57.5"},
        {"アイネスフウジン", "アイネスフウジン"},
        {"東京 芝/右 1600m", "東京 芝/右 1600m"},
        {"◎○▲△×", "◎○▲△×"},
        // Bytes that are no UTF-8: a replacement character each, the rest kept.
        {"a\xFF"
         "b",
         "a\uFFFD"
         "b"},
        {"ｱ\xE3\x81", "ア\uFFFD"},
        {std::string("ｱ\0ｲ", 7), std::string("ア\0イ", 7)},
    };
    for (const Case& c : cases) EXPECT_EQ(NfkcText(c.in), c.out) << c.in;
}

TEST(Nfkc, NormalFormIsStable) {
    // Every character of code page 932 that the files can hold: NFKC twice is NFKC once, and
    // no text comes out with a half-width katakana or a full-width digit left.
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead > 0x9F && lead < 0xE0) continue;
        std::string row;
        for (int trail = 0x40; trail <= 0xFC; ++trail)
            if (trail != 0x7F) row += {static_cast<char>(lead), static_cast<char>(trail)};
        const std::string once = NfkcText(Utf8FromSjis(row));
        EXPECT_EQ(NfkcText(once), once) << lead;
    }
    std::string kana;
    for (int b = 0xA1; b <= 0xDF; ++b) kana += static_cast<char>(b);
    const std::string wide = NfkcText(Utf8FromSjis(kana));
    EXPECT_EQ(wide.find("\xEF\xBD"), std::string::npos);  // U+FF40..FF7F
    EXPECT_EQ(wide.find("\xEF\xBE"), std::string::npos);  // U+FF80..FFBF
    EXPECT_EQ(NfkcText(wide), wide);
}

}  // namespace
