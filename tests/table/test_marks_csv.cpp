// The marks CSV as --import-marks reads it: what a row or a file is refused for, and what
// --marks writes coming back unchanged.
#include <gtest/gtest.h>

#include <string>

#include "table/MarksCsv.h"

namespace {

const std::string kHeading = "日付,開催場所,レース番号,馬番,馬名,馬コード,印,メモ\n";
const std::string kBom = "\xEF\xBB\xBF";

// A row that cannot be kept is refused with its line, and the reason says why.
TEST(MarksCsv, RefusesATextThatCannotBeKept) {
    const std::string good = "2026-12-19,05:東京,11R,1,アオゾラ,,◎,よし\n";
    const std::string longMemo(10001, 'a');
    struct Case {
        std::string bytes;
        int line;
        const char* english;
    } cases[] = {
        {kBom + kHeading + good + "2026-12-19,05,11R,2,B,,,\"x\xFFy\"\n", 3,
         "the memo holds bytes that are no UTF-8 (byte 2)"},
        {kBom + kHeading + good + "2026-12-19,05,11R,2,\xC3,,,\n", 3,
         "the horse's name holds bytes that are no UTF-8"},
        {kHeading + good + "2026-12-19,05,11R,2,B,,,\x1B[2J\n", 3,
         "the memo holds the control character U+001B"},
        {kHeading + good + "2026-12-19,05,11R,,,,,a\x07\n", 3,
         "the memo holds the control character U+0007"},
        {kHeading + good +
             "2026-12-19,05,11R,2,B,,,\"a\xC2\x9B"
             "b\"\n",
         3, "the memo holds the control character U+009B"},
        {kHeading + good + "2026-12-19,05,11R,2,\"A\tB\",,,\n", 3,
         "the horse's name holds the control character U+0009"},
        {kHeading + good + "2026-12-19,05,11R,2,B,,," + longMemo + "\n", 3,
         "the memo is too long (10001 characters, 10000 at most)"},
        {kHeading + good + "2026-12-19,05,11R,,,,," + longMemo + "\n", 3, "the memo is too long"},
        {kHeading + good + "2026-12-19,05,11R,2," + std::string(37, 'A') + ",,,\n", 3,
         "the horse's name is too long (37 bytes of Shift-JIS"},
        {kHeading + good + "2026-12-19,05,11R,2,アアアアアアアアアアアアアアアアアアア,,,\n", 3,
         "the horse's name is too long (38 bytes"},
        // What is wrong with the file as a whole is said, not that the heading is missing.
        {std::string("\xFF\xFE") + "a\0b\0", 1, "the file is in UTF-16"},
        {std::string("\xE6\x97\0\0\xA5\0\0\0", 8), 1, "the file is in UTF-16"},
        // Japanese in UTF-16 without its mark: NULs only beside the commas and line ends.
        {std::string("\xE5\x65\xD8\x4E,\0\x34\x58,\0\xE5\x65\n\0", 14), 1, "the file is in UTF-16"},
        {std::string("\x65\xE5\x4E\xD8\0,\x58\x34\0,\x65\xE5\0\n", 14), 1, "the file is in UTF-16"},
        // A stray NUL or two in a row is that row's fault.
        {kHeading + good + "2026-12-19,05,11R,2,B,,,a" + std::string("\0b\0c", 4) + "\n", 3,
         "control character U+0000"},
        {kHeading + "2026-12-19,05,11R,2,\x83\x41\x83\x49,,,\n", 1,
         "the heading is UTF-8 but line 2 is not (Shift-JIS?)"},
    };
    for (const Case& c : cases) {
        const MarksCsvContent content = ParseMarksCsvBytes(c.bytes);
        ASSERT_EQ(content.refused.size(), 1u) << c.english;
        EXPECT_EQ(content.refused[0].line, c.line) << c.english;
        EXPECT_NE(content.refused[0].reason.english.find(c.english), std::string::npos)
            << content.refused[0].reason.english;
        EXPECT_FALSE(content.refused[0].reason.japanese.empty());
    }
}

// What a row may hold at the limits, and line ends of every kind, come through.
TEST(MarksCsv, TakesWhatMayBeKept) {
    struct Case {
        std::string bytes;
        std::string name, memo;
    } cases[] = {
        {kHeading + "2026-12-19,05,11R,2,B,,,\"a\tb\r\nc\nd\"\n", "B", "a\tb\r\nc\nd"},
        {kHeading + "2026-12-19,05,11R,2,B,,,\"a\r\"\n", "B", "a\r"},
        {kHeading + "2026-12-19,05,11R,2,B,,," + std::string(10000, 'm') + "\n", "B",
         std::string(10000, 'm')},
        {kHeading + "2026-12-19,05,11R,2,アアアアアアアアアアアアアアアアアア,,,メ\n",
         "アアアアアアアアアアアアアアアアアア", "メ"},
        // CR alone ends the lines, as the figures' import takes them.
        {"日付,開催場所,レース番号,馬番,馬名,馬コード,印,メモ\r2026-12-19,05,11R,2,B,,,m\r", "B",
         "m"},
        {kBom + "日付,開催場所,レース番号,馬番,馬名,馬コード,印,メモ\r\n2026-12-19,05,11R,2,B,,,"
                "m\r\n",
         "B", "m"},
        // Shift-JIS throughout is read as it was.
        {"\x93\xFA\x95\x74,\x8A\x4A\x8D\xC3\x8F\xEA\x8F\x8A,\x83\x8C\x81\x5B\x83\x58\x94\xD4"
         "\x8D\x86,\x94\x6E\x94\xD4,\x94\x6E\x96\xBC,\x94\x6E\x83\x52\x81\x5B\x83\x68,\x88\xF3,"
         "\x83\x81\x83\x82\r\n2026-12-19,05,11R,2,\x83\x41,,,\x83\x81\r\n",
         "ア", "メ"},
    };
    for (const Case& c : cases) {
        const MarksCsvContent content = ParseMarksCsvBytes(c.bytes);
        EXPECT_TRUE(content.refused.empty())
            << c.memo << ": " << (content.refused.empty() ? "" : content.refused[0].reason.english);
        ASSERT_EQ(content.runners.size(), 1u) << c.memo;
        EXPECT_EQ(content.runners[0].horseName, c.name);
        EXPECT_EQ(content.runners[0].memo, c.memo);
    }
}

// A race as --table takes it: the labels a day may have (two digits, one digit, a minus and
// one digit), with or without the R.
TEST(MarksCsv, TakesTheRaceAsTheTableDoes) {
    const struct {
        const char* race;
        int key;  // -100: refused
    } cases[] = {{"11R", 11},    {"11", 11},     {"11r", 11}, {"5R", 5},     {"05R", 5},
                 {"0R", 0},      {"00", 0},      {"-3R", -3}, {"-3", -3},    {"-0R", -100},
                 {"-10R", -100}, {"100R", -100}, {"R", -100}, {"3RR", -100}, {"+3R", -100}};
    for (const auto& c : cases) {
        const MarksCsvContent content =
            ParseMarksCsv(kHeading + "2026-12-19,05," + c.race + ",2,B,,◎,\n");
        if (c.key == -100) {
            EXPECT_EQ(content.refused.size(), 1u) << c.race;
            continue;
        }
        ASSERT_EQ(content.runners.size(), 1u) << c.race;
        EXPECT_EQ(content.runners[0].key.race, c.key) << c.race;
        // Without its day at hand a race is written so that it is read back the same.
        const RunnerNote& note = content.runners[0];
        const MarksCsvContent again = ParseMarksCsv(MarksCsvHeader() + MarksCsvLine(note));
        ASSERT_EQ(again.runners.size(), 1u) << MarksCsvLine(note);
        EXPECT_EQ(again.runners[0], note);
    }
}

// Whatever the writer gives, the reader takes back the same: memos with CR before a line break,
// a quote, a comma, a formula's characters.
TEST(MarksCsv, WrittenNotesComeBackUnchanged) {
    const RunnerNote runners[] = {
        {{"2026-12-19", 5, 11, 1}, "アオ,ゾラ", Mark::Honmei, "一\r\n二\r\n", "05100023"},
        {{"2026-12-19", 5, 11, 2}, " \"B\" ", Mark::None, "\r", ""},
        {{"2026-12-19", 12, 1, 3}, "C", Mark::Tanana, "=1+2\t@x\n\n-", ""},
    };
    const RaceNote race{{"2026-12-19", 12, 1}, "\r\r\n\"\""};
    std::string out = MarksCsvHeader() + MarksCsvLine(race);
    for (const RunnerNote& note : runners) out += MarksCsvLine(note);
    const MarksCsvContent content = ParseMarksCsvBytes(out);
    ASSERT_TRUE(content.refused.empty()) << content.refused[0].reason.english;
    ASSERT_EQ(content.runners.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(content.runners[i], runners[i]) << i;
    ASSERT_EQ(content.races.size(), 1u);
    EXPECT_EQ(content.races[0], race);
}

}  // namespace
