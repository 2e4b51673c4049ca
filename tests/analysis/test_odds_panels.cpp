/*
 * Checks how loaded odds become the rows of the odds panels. The fixture loads a RaceOdds from the
 * document; the row functions then join its figures with the runner table, which supplies the
 * bracket for each horse's label. The quinella rows also need a form and an axis horse, and
 * NextAxis and PreviousAxis move that axis. Odds are whole tenths throughout, and the colour of a
 * figure is chosen from its finished text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OddsFixture.h"
#include "analysis/HorseLabel.h"
#include "analysis/OddsPanels.h"
#include "table/CellFormat.h"

namespace {

constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kYellow{255, 255, 0};
constexpr Rgb kCyan{0, 255, 255};
constexpr Rgb kMagenta{255, 0, 255};

struct OddsPanelsTest : ::testing::Test, OddsFixture {};

// Three characters are green, four yellow, five cyan, and longer texts take the long odds colour.
// The decimal point and a minus sign count too: -23 becomes "-2.3", four characters, and so is
// yellow although 23 is green.
TEST(OddsTextTest, OneDecimalAndColourByLength) {
    struct Case {
        int v;
        const char* text;
        Rgb colour;
    };
    const Case cases[] = {
        {0, "0.0", kGreen},
        {23, "2.3", kGreen},
        {99, "9.9", kGreen},
        {100, "10.0", kYellow},
        {999, "99.9", kYellow},
        {1000, "100.0", kCyan},
        {1234, "123.4", kCyan},
        {9999, "999.9", kCyan},
        {10000, "1000.0", kLongOddsColour},
        {32767, "3276.7", kLongOddsColour},
        {-23, "-2.3", kYellow},
        {-32768, "-3276.8", kLongOddsColour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        // The cases cover both ends of the 16-bit range. -32768 is the awkward one, since its
        // positive counterpart does not fit in the type.
        const std::string text = OddsText(static_cast<std::int16_t>(c.v));
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(OddsTextColour(text), c.colour);
    }
    // The long odds stand apart from the panel and from the three shorter lengths.
    for (Rgb other : {kBlack, kGreen, kYellow, kCyan}) EXPECT_NE(kLongOddsColour, other);
}

// Numbers outside 1 to 8, whether 0, 9 or the missing marker, look like bracket 8. The label text
// depends on the horse number alone, so it is the same in each case.
TEST(LabelTest, TextColourAndBoxByBracket) {
    struct Case {
        int bracket;
        Rgb box;
        Rgb text;
    };
    const Case cases[] = {
        {1, kWhite, kBlack},        {2, kBlack, kWhite},          {3, {255, 0, 0}, kWhite},
        {4, {0, 0, 255}, kWhite},   {5, kYellow, kBlack},         {6, kGreen, kBlack},
        {7, {255, 128, 0}, kBlack}, {8, kMagenta, kWhite},        {9, kMagenta, kWhite},
        {0, kMagenta, kWhite},      {kMissing, kMagenta, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bracket);
        const HorseLabel label = LabelForBracket(3, c.bracket);
        EXPECT_EQ(label.text, CircledNumber(3));
        EXPECT_EQ(label.box, c.box);
        EXPECT_EQ(label.textColour, c.text);
    }
}

TEST_F(OddsPanelsTest, LabelTakesTheFirstRowOfTheHorse) {
    SetRace(4);
    // An out-of-range bracket is returned as stored; only the colours treat it like bracket 8. The
    // result looks the same as for a horse without a row, but LabelBracket still tells the two
    // apart.
    RowsOf(doc)[2].bracketNumber = 9;  // horse 3
    RunnerEntry again = RowsOf(doc)[0];
    again.bracketNumber = 5;
    RowsOf(doc).push_back(again);  // a second row of horse 1 is not looked at
    EXPECT_EQ(LabelBracket(RowsOf(doc), 1), 1);
    EXPECT_EQ(LabelBracket(RowsOf(doc), 3), 9);
    const HorseLabel nine = LabelOf(RowsOf(doc), 3);
    EXPECT_EQ(nine.box, kMagenta);
    EXPECT_EQ(nine.textColour, kWhite);
    // A horse without a row is drawn as an out-of-range bracket.
    EXPECT_EQ(LabelBracket(RowsOf(doc), 7), kMissing);
    const HorseLabel none = LabelOf(RowsOf(doc), 7);
    EXPECT_EQ(none.text, CircledNumber(7));
    EXPECT_EQ(none.box, kMagenta);
    EXPECT_EQ(none.textColour, kWhite);
}

TEST_F(OddsPanelsTest, WinAndPlaceRowsOnePerRunner) {
    RaceOdds odds = Loaded(9);
    // Zero odds do not drop the horse: it keeps its slot and shows "0.0", so slot i stays with
    // horse i + 1.
    odds.winOdds[3] = 0;        // a blank piece
    odds.placeOdds[8] = 10000;  // 1000.0
    const std::vector<OddsRow> win = WinRows(odds, RowsOf(doc));
    const std::vector<OddsRow> place = PlaceRows(odds, RowsOf(doc));
    ASSERT_EQ(win.size(), 9u);
    ASSERT_EQ(place.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(win[i].slot, i);
        EXPECT_EQ(win[i].horse, i + 1);
        EXPECT_FALSE(win[i].axisBand);
        EXPECT_EQ(win[i].label.text, CircledNumber(i + 1));
    }
    EXPECT_EQ(win[0].oddsText, "1.5");
    EXPECT_EQ(win[3].oddsText, "0.0");
    EXPECT_EQ(win[3].oddsColour, kGreen);
    EXPECT_EQ(place[1].oddsText, "2.2");
    EXPECT_EQ(place[8].oddsText, "1000.0");
    EXPECT_EQ(place[8].oddsColour, kLongOddsColour);
    EXPECT_EQ(place[8].label.box, kMagenta);  // horse 9 is in bracket 8 here
}

// Slot 0 holds the band of the axis horse, and only higher-numbered horses follow, because the
// pairs with lower ones appear under those horses' own axes.
TEST_F(OddsPanelsTest, StandardFormListsThePartnersAboveTheAxis) {
    const RaceOdds odds = Loaded(10);
    std::vector<OddsRow> rows = QuinellaRows(odds, RowsOf(doc), kQuinellaStandard, 1);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_TRUE(rows[0].axisBand);
    EXPECT_EQ(rows[0].horse, 1);
    EXPECT_EQ(rows[0].slot, 0);
    for (int k = 1; k < 10; ++k) {
        EXPECT_EQ(rows[k].slot, k);
        EXPECT_EQ(rows[k].horse, 1 + k);
        // The fixture gives pair entry i the odds i * 10 + 10, so a wrong pair shows up as a wrong
        // figure: 1-2 is entry 0 with 10, and 1-10 is entry 8 with 90.
        EXPECT_EQ(rows[k].odds, QuinellaIndex(1, 1 + k) * 10 + 10);
    }
    // The last axis shows its band and one partner.
    rows = QuinellaRows(odds, RowsOf(doc), kQuinellaStandard, 9);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0].axisBand);
    EXPECT_EQ(rows[0].label.text, CircledNumber(9));
    EXPECT_EQ(rows[1].slot, 1);
    EXPECT_EQ(rows[1].horse, 10);
    // The pair table is laid out for 18 horses whatever the runner count. Pair 9-10 is therefore
    // entry 108 even in a race of ten, and its odds are 1090.
    EXPECT_EQ(rows[1].odds, QuinellaIndex(9, 10) * 10 + 10);
}

// This form gives each horse the slot of its own number, and the axis horse's slot becomes a band
// without odds.
TEST_F(OddsPanelsTest, AllFormWithAxisFiveOfTwelve) {
    const RaceOdds odds = Loaded(12);
    const std::vector<std::int16_t> partners = AxisPartnerOdds(odds, 5);
    ASSERT_EQ(partners.size(), 11u);
    const std::vector<OddsRow> rows = QuinellaRows(odds, RowsOf(doc), kQuinellaAll, 5);
    ASSERT_EQ(rows.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const int horse = i + 1;
        EXPECT_EQ(rows[i].slot, i);
        EXPECT_EQ(rows[i].horse, horse);
        EXPECT_EQ(rows[i].label.text, CircledNumber(horse));
        if (horse == 5) {
            EXPECT_TRUE(rows[i].axisBand);
            EXPECT_TRUE(rows[i].oddsText.empty());
            continue;
        }
        // The table holds each pair with the smaller number first, and QuinellaIndex refuses the
        // reverse with -1, so the horses must be put in order before the lookup.
        const int pair = horse < 5 ? QuinellaIndex(horse, 5) : QuinellaIndex(5, horse);
        EXPECT_FALSE(rows[i].axisBand);
        EXPECT_EQ(rows[i].odds, pair * 10 + 10);
        // The partner list leaves out the axis, so later horses move down by one: horse 4 is at
        // index 3 and horse 6 at index 4.
        EXPECT_EQ(partners[horse < 5 ? horse - 1 : horse - 2], pair * 10 + 10);
    }
}

TEST_F(OddsPanelsTest, NothingLoadedOrNoSuchFormLeavesThePanelBlank) {
    const RaceOdds loaded = Loaded(10);
    // 2 and -1 are neither of the two forms, and the result is an empty panel instead of a
    // fallback to one of them.
    EXPECT_TRUE(QuinellaRows(loaded, RowsOf(doc), 2, 1).empty());
    EXPECT_TRUE(QuinellaRows(loaded, RowsOf(doc), -1, 1).empty());
    // An axis that is no horse of the race (a stale or damaged value) draws nothing.
    EXPECT_TRUE(QuinellaRows(loaded, RowsOf(doc), kQuinellaStandard, 0).empty());
    EXPECT_TRUE(QuinellaRows(loaded, RowsOf(doc), kQuinellaAll, 11).empty());

    RaceOdds none;  // before the first load, or after a failed one
    // A failed load can leave a runner count behind with the loaded flag off, so the count alone
    // must not bring up any rows.
    none.runnerCount = 10;
    for (int form : {kQuinellaStandard, kQuinellaAll}) {
        EXPECT_TRUE(QuinellaRows(none, RowsOf(doc), form, 1).empty());
        EXPECT_TRUE(QuinellaRows(none, RowsOf(doc), form, NextAxis(none, 1)).empty());
    }
    EXPECT_TRUE(WinRows(none, RowsOf(doc)).empty());
    EXPECT_TRUE(AxisPartnerOdds(none, 1).empty());
}

TEST_F(OddsPanelsTest, MoreThanEighteenRunnersDrawEighteen) {
    SetRace(18);
    // The record says 25 runners and the tables hold 18 horses. Rows, pairs and axis steps must
    // all stop at 18.
    doc.Day().baseOdds = {Record(250)};
    RaceOdds odds;
    ASSERT_EQ(LoadRaceOdds(doc, odds), OddsLoad::Loaded);
    EXPECT_EQ(WinRows(odds, RowsOf(doc)).size(), 18u);
    EXPECT_EQ(QuinellaRows(odds, RowsOf(doc), kQuinellaAll, 18).size(), 18u);
    const std::vector<OddsRow> last = QuinellaRows(odds, RowsOf(doc), kQuinellaStandard, 17);
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last[1].odds, 1530);  // pair 17-18, the last of the table
    // Going back from 1 wraps to the last axis that has a partner, 17 here and not 24.
    EXPECT_EQ(PreviousAxis(odds, 1), 17);
}

// The axis runs from 1 to one less than the runner count, since the last horse has no higher
// partner. With ten runners, going up from 9 returns to 1 and going down from 1 leads to 9.
TEST_F(OddsPanelsTest, AxisStepsAndWrapsWithTenRunners) {
    const RaceOdds odds = Loaded(10);
    std::vector<int> up{1};
    for (int i = 0; i < 9; ++i) up.push_back(NextAxis(odds, up.back()));
    EXPECT_EQ(up, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 1}));
    std::vector<int> down{1};
    for (int i = 0; i < 9; ++i) down.push_back(PreviousAxis(odds, down.back()));
    EXPECT_EQ(down, (std::vector<int>{1, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
}

TEST_F(OddsPanelsTest, AxisStaysOnOneWithoutPartners) {
    RaceOdds odds = Loaded(1);
    // With fewer than two runners no axis has a partner, and the step has to stay on 1 instead of
    // wrapping to 0 or below.
    for (int count : {1, 0, -5}) {
        SCOPED_TRACE(count);
        odds.runnerCount = count;
        EXPECT_EQ(NextAxis(odds, 1), 1);
        EXPECT_EQ(PreviousAxis(odds, 1), 1);
    }
    const RaceOdds none;
    EXPECT_EQ(NextAxis(none, 1), 1);
    EXPECT_EQ(PreviousAxis(none, 1), 1);
    // Two runners are the smallest race with a pair, and its only axis is 1, so both steps wrap
    // back to it.
    const RaceOdds two = Loaded(2);
    EXPECT_EQ(NextAxis(two, 1), 1);
    EXPECT_EQ(PreviousAxis(two, 1), 1);
}

}  // namespace
