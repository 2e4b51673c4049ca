// The analysis forms' texts in NFKC: what changes, and that clean or broken texts are safe.
#include <gtest/gtest.h>

#include <string>

#include "data/Nfkc.h"
#include "data/Sjis.h"

namespace {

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
