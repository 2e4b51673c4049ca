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
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TerminalSafe(c.in), c.out) << c.in;
        EXPECT_EQ(NeedsTerminalSafe(c.in), c.in != c.out) << c.in;
        // What comes out is a text a memo may hold.
        EXPECT_FALSE(MemoFault(TerminalSafe(c.in))) << c.in;
    }
}

}  // namespace
