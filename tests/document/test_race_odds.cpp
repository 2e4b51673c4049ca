/*
 * Checks how a race's stored odds texts become tables in tenths, and which wording goes with them.
 * The loader tests put a current race and a list of records into the fixture's document, run
 * LoadRaceOdds and read the resulting RaceOdds. Race and records must be in place before the call,
 * because the loader matches one against the other. The remaining tests call free functions for
 * the pair index, the heading and the message, and need no document.
 */
#include <gtest/gtest.h>

#include <string>

#include "OddsFixture.h"
#include "document/RaceOdds.h"

namespace {

struct RaceOddsTest : ::testing::Test, OddsFixture {};

TEST_F(RaceOddsTest, LoadCutsEveryTextIntoTenths) {
    SetRace(12);
    BaseOdds other = Record(100);
    // The record of another race stands first with a count of 100, so a loader that took the first
    // record unchecked would report 10 runners instead of 12.
    other.raceCode = kRace + 1;
    BaseOdds second = Record(120);
    // Ninety bytes are 18 pieces of five, a valid length, so only the order in the list keeps
    // these odds out of the table.
    second.winOddsText.Assign(std::string(90, '9'));
    doc.Day().baseOdds = {other, Record(120), second};  // the first record of the race counts
    RaceOdds odds;
    ASSERT_EQ(LoadRaceOdds(doc, odds), OddsLoad::Loaded);
    EXPECT_TRUE(odds.loaded);
    EXPECT_EQ(odds.runnerCount, 12);
    EXPECT_EQ(odds.Horses(), 12);
    EXPECT_EQ(odds.winOdds[0], 15);
    EXPECT_EQ(odds.winOdds[17], 185);  // pieces above the runner count are read but not shown
    EXPECT_EQ(odds.placeOdds[4], 52);
    EXPECT_EQ(odds.quinellaOdds[0], 10);
    EXPECT_EQ(odds.quinellaOdds[152], 1530);
}

TEST_F(RaceOddsTest, BlankPiecesAreZeroAndLoneNumbersAreTenths) {
    SetRace(3);
    BaseOdds r = Record(30);
    // Each replacement swaps five bytes for five, which keeps the pieces aligned and the text at
    // the length the loader accepts.
    std::string win = r.winOddsText.str();
    win.replace(0, 5, "     ");   // five blanks: 0, never the missing marker
    win.replace(5, 5, "   12");   // whole number
    win.replace(10, 5, "  abc");  // no number
    r.winOddsText.Assign(win);
    doc.Day().baseOdds = {r};
    RaceOdds odds;
    ASSERT_EQ(LoadRaceOdds(doc, odds), OddsLoad::Loaded);
    EXPECT_EQ(odds.winOdds[0], 0);
    EXPECT_EQ(odds.winOdds[1], 120);
    EXPECT_EQ(odds.winOdds[2], 0);
}

TEST_F(RaceOddsTest, EveryFailureLeavesNothingToDraw) {
    struct Case {
        const char* name;
        void (*damage)(OddsFixture&);
        OddsLoad expected;
        // True where the record was found and only a text in it is bad; the runner count then
        // survives the failure, 90 / 10 = 9.
        bool headingFollows;
    };
    const Case cases[] = {
        {"no records", [](OddsFixture& f) { f.doc.Day().baseOdds.clear(); },
         OddsLoad::NoOddsRecords, false},
        {"no rows", [](OddsFixture& f) { RowsOf(f.doc).clear(); }, OddsLoad::NoCurrentRace, false},
        {"other race", [](OddsFixture& f) { f.doc.Day().baseOdds[0].raceCode = kRace + 1; },
         OddsLoad::NoRecordForRace, false},
        // The record's venue is compared as stored (x10); the plain code is another venue.
        {"plain venue", [](OddsFixture& f) { f.doc.Day().baseOdds[0].venueCode = kVenue / 10; },
         OddsLoad::NoRecordForRace, false},
        {"win 89 bytes",
         [](OddsFixture& f) { f.doc.Day().baseOdds[0].winOddsText.Assign(std::string(89, ' ')); },
         OddsLoad::BadWinText, true},
        {"place empty", [](OddsFixture& f) { f.doc.Day().baseOdds[0].placeOddsText.Clear(); },
         OddsLoad::BadPlaceText, true},
        {"quinella 764 bytes",
         [](OddsFixture& f) {
             // 153 pairs of five bytes make 765, so this text is one byte short.
             f.doc.Day().baseOdds[0].quinellaOddsText.Assign(std::string(764, ' '));
         },
         OddsLoad::BadQuinellaText, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetRace(9);
        doc.Day().baseOdds = {Record(90)};
        c.damage(*this);
        RaceOdds odds;
        odds.loaded = true;  // whatever was loaded before goes
        odds.winOdds[0] = 77;
        EXPECT_EQ(LoadRaceOdds(doc, odds), c.expected);
        EXPECT_FALSE(odds.loaded);
        EXPECT_EQ(odds.Horses(), 0);
        EXPECT_EQ(odds.winOdds[0], 0);
        EXPECT_EQ(odds.placeOdds[0], 0);  // no half-cut table survives
        EXPECT_EQ(FoundRecord(c.expected), c.headingFollows);
        EXPECT_EQ(odds.runnerCount, c.headingFollows ? 9 : 0);
    }
}

TEST_F(RaceOddsTest, DamagedRunnerCountIsLimitedToTheTables) {
    struct Case {
        int stored;  // x10
        int runnerCount;
        int horses;
    };
    // The stored count is divided by ten towards zero, so 95 gives 9 and 5 gives 0. runnerCount
    // keeps the result even when no race could have it, as with 990 giving 99 or -50 giving -5,
    // while Horses() holds it between 0 and the 18 places of the tables.
    const Case cases[] = {{90, 9, 9},   {95, 9, 9}, {180, 18, 18}, {990, 99, 18},
                          {-50, -5, 0}, {0, 0, 0},  {5, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SetRace(9);
        doc.Day().baseOdds = {Record(c.stored)};
        RaceOdds odds;
        ASSERT_EQ(LoadRaceOdds(doc, odds), OddsLoad::Loaded);
        EXPECT_EQ(odds.runnerCount, c.runnerCount);
        EXPECT_EQ(odds.Horses(), c.horses);
    }
}

TEST(QuinellaIndexTest, FollowsThePairOrderAndRefusesOtherPairs) {
    int expected = 0;
    // Pairs run 1-2, 1-3 and so on up to 17-18. Horse 1 heads 17 pairs, so 2-3 has index 17, and
    // 4-5 comes after 17 + 16 + 15 = 48 pairs.
    for (int a = 1; a <= 18; ++a)
        for (int b = a + 1; b <= 18; ++b)
            ASSERT_EQ(QuinellaIndex(a, b), expected++) << a << "-" << b;
    EXPECT_EQ(expected, 153);
    EXPECT_EQ(QuinellaIndex(2, 3), 17);
    EXPECT_EQ(QuinellaIndex(4, 5), 48);
    const int bad[][2] = {{0, 1}, {-1, 2}, {2, 2}, {3, 2}, {18, 19}, {1, 19}, {17, 40}};
    for (const auto& p : bad) EXPECT_EQ(QuinellaIndex(p[0], p[1]), -1) << p[0] << "-" << p[1];
}

TEST(QuinellaHeadingTest, EightRunnersAreBracketsNineAreHorses) {
    EXPECT_EQ(QuinellaHeading(8), Sjis("枠連"));
    EXPECT_EQ(QuinellaHeading(0), Sjis("枠連"));
    EXPECT_EQ(QuinellaHeading(9), Sjis("馬連"));
    EXPECT_EQ(QuinellaHeading(18), Sjis("馬連"));
}

TEST(NoOddsMessageTest, IsThreeLinesOfShiftJis) {
    EXPECT_EQ(NoOddsMessage(), Sjis("指定されたｵｯｽﾞﾃﾞｰﾀﾌｧｲﾙ中に\n有効なﾃﾞｰﾀが含まれていません。\n"
                                    "OZﾌｧｲﾙの設定を確認して下さい。"));
    // The expected text goes through Sjis() as well, so a character lost on both sides would still
    // compare equal above.
    EXPECT_EQ(NoOddsMessage().find('?'), std::string::npos);  // every character converted
}

}  // namespace
