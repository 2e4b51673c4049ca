// Texts on their way to a terminal: what is changed, and that what an import keeps is not.
#include <gtest/gtest.h>

#include <string>

#include "data/TextChecks.h"

namespace {

TEST(TextChecks, TerminalSafeReplacesOnlyWhatATerminalWouldActOn) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"plain, 日本語\t\r\n", "plain, 日本語\t\r\n"},
        {"\x1B[2Ja", "\uFFFD[2Ja"},
        {std::string("a\0b\x07\x7F", 5), "a\uFFFDb\uFFFD\uFFFD"},
        {"\xC2\x9B"
         "31m",
         "\uFFFD31m"},
        {"x\xFFy\xE3\x81", "x\uFFFDy\uFFFD\uFFFD"},
        {"\uFFFD\u3000", "\uFFFD\u3000"},
        // Cut or false three-byte characters among kana: a surrogate, a missing last byte.
        {"ﾃﾞｰﾀ\xED\xA0\x80", "ﾃﾞｰﾀ\uFFFD\uFFFD\uFFFD"},
        {"ﾃﾞｰﾀ\xE3\x81z", "ﾃﾞｰﾀ\uFFFD\uFFFDz"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TerminalSafe(c.in), c.out) << c.in;
        EXPECT_EQ(NeedsTerminalSafe(c.in), c.in != c.out) << c.in;
        // What comes out is a text a memo may hold.
        EXPECT_FALSE(MemoFault(TerminalSafe(c.in))) << c.in;
    }
}

// Long ASCII is looked at eight bytes at a time: a control anywhere in it is still found.
TEST(TextChecks, AControlAnywhereInALongLineIsFound) {
    const std::string line = "2026-12-19,05,東京,11,3,ヨルキング,12.5,-3\n";
    ASSERT_FALSE(NeedsTerminalSafe(line + line));
    for (char control : {'\x1B', '\x7F', '\0', '\x9B'}) {
        for (std::size_t at = 0; at <= line.size(); ++at) {
            std::string text = line + line;
            text.insert(at, 1, control);
            EXPECT_TRUE(NeedsTerminalSafe(text)) << int(control) << " at " << at;
        }
    }
}

}  // namespace
