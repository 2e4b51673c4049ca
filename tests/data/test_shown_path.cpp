// A path's bytes as they are shown: UTF-8 parts as they are, the others as Shift-JIS where that
// decodes them, U+FFFD only for what neither decodes.
#include <gtest/gtest.h>

#include <string>

#include "data/Sjis.h"

namespace {

struct ShownCase {
    const char* what;
    std::string native;
    std::string shown;
};

TEST(ShownPath, EachPartIsShownInTheEncodingThatDecodesIt) {
    const ShownCase cases[] = {
        {"UTF-8", "/home/u/競馬/KYB261219.txt", "/home/u/競馬/KYB261219.txt"},
        {"Shift-JIS folder", "/tmp/\x8B\xA3\x94\x6E/KYB261219.txt", "/tmp/競馬/KYB261219.txt"},
        {"Shift-JIS file", "\x83\x65\x83\x58\x83\x67.txt", "テスト.txt"},
        {"half-width katakana", "\xB9\xCA\xDE\xD8\xB5", "ｹﾊﾞﾘｵ"},
        {"NEC extension", "\x87\x40R", "①R"},
        {"backslash byte", "a\\b", "a\\b"},
        {"both in one path", "/競馬/\x8B\xA3\x94\x6E/x", "/競馬/競馬/x"},
        {"neither", "n_\xFF\xFE", "n_\uFFFD\uFFFD"},
        {"Shift-JIS with a bad byte", "\x8B\xA3\x94\x6E\xFF", "競馬\uFFFD"},
        {"UTF-8 cut short", "abc\xE9", "abc\uFFFD"},
        {"a lone lead byte before a slash", "\x8B/x", "\uFFFD/x"},
        {"empty", "", ""},
        {"root", "/", "/"},
        {"double slash", "a//b/", "a//b/"},
    };
    for (const ShownCase& c : cases) EXPECT_EQ(ShownPathUtf8(c.native), c.shown) << c.what;
}

}  // namespace
