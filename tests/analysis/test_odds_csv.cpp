/*
 * Checks the table of text made from a race's loaded odds: a header, the win rows, the place rows,
 * then one row for each pair. The number of rows and the heading of the pairs both follow the
 * runner count held in RaceOdds, so the tests load different counts, damaged ones included.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OddsFixture.h"
#include "analysis/OddsCsv.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

struct OddsCsvTest : ::testing::Test, OddsFixture {};

TEST_F(OddsCsvTest, WinThenPlaceThenPairsInPairOrder) {
    const RaceOdds odds = Loaded(3);
    const std::string bracket = Sjis("枠連");
    const Rows expected = {
        {Sjis("券種"), Sjis("組番"), Sjis("ｵｯｽﾞ")},
        {Sjis("単勝"), "1", "1.5"},
        {Sjis("単勝"), "2", "2.5"},
        {Sjis("単勝"), "3", "3.5"},
        {Sjis("複勝"), "1", "1.2"},
        {Sjis("複勝"), "2", "2.2"},
        {Sjis("複勝"), "3", "3.2"},
        {bracket, "1-2", "1.0"},
        {bracket, "1-3", "2.0"},
        {bracket, "2-3", "18.0"},
    };
    // Pair 2-3 is entry 17 of the pair table, which the fixture fills with 17 * 10 + 10 = 180
    // tenths, hence 18.0.
    EXPECT_EQ(OddsCsvRows(odds), expected);
}

TEST_F(OddsCsvTest, HeadingFollowsTheRunnerCount) {
    struct Case {
        int runners;
        const char* heading;
    };
    for (const Case& c : {Case{8, "枠連"}, Case{9, "馬連"}, Case{18, "馬連"}}) {
        SCOPED_TRACE(c.runners);
        const Rows rows = OddsCsvRows(Loaded(c.runners));
        const std::size_t n = static_cast<std::size_t>(c.runners);
        // Nine runners give 1 + 18 + 36 = 55 rows, and the first pair is at index 2n + 1 = 19.
        ASSERT_EQ(rows.size(), 1 + 2 * n + n * (n - 1) / 2);
        EXPECT_EQ(rows[2 * n + 1][0], Sjis(c.heading));
        EXPECT_EQ(rows.back()[0], Sjis(c.heading));
        EXPECT_EQ(rows.back()[1], std::to_string(c.runners - 1) + "-" + std::to_string(c.runners));
    }
}

TEST_F(OddsCsvTest, DamagedCountGivesHeaderOrEighteenHorses) {
    SetRace(9);
    // Counts are stored times ten: -50 means -5 runners and leaves the header alone, while 990
    // means 99 and is cut to 18 horses.
    doc.Day().baseOdds = {Record(-50)};
    RaceOdds odds;
    ASSERT_EQ(LoadRaceOdds(doc, odds), OddsLoad::Loaded);
    EXPECT_EQ(OddsCsvRows(odds).size(), 1u);

    doc.Day().baseOdds = {Record(990)};
    ASSERT_EQ(LoadRaceOdds(doc, odds), OddsLoad::Loaded);
    const Rows rows = OddsCsvRows(odds);
    EXPECT_EQ(rows.size(), 1u + 36u + 153u);
    EXPECT_EQ(rows.back(), (std::vector<std::string>{Sjis("馬連"), "17-18", "153.0"}));

    EXPECT_EQ(OddsCsvRows(RaceOdds{}).size(), 1u);  // nothing loaded
}

}  // namespace
