/*
 * Checks how a race's runners are split into rows by running style, from the style code through
 * the row index to each box's place and label. The list tests clear the document's rows, add
 * runners by hand and pass the rows to BuildStyleLists, whose result is indexed by style row first
 * and by slot second. A test that reorders the document builds the lists again before it looks at
 * them.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "CoreTestSupport.h"
#include "analysis/HorseLabel.h"
#include "analysis/StyleLists.h"
#include "data/Records.h"
#include "table/CellFormat.h"

namespace {

struct StyleListsTest : ::testing::Test, DocFixture {
    // Appends to whatever rows the document holds, so tests clear them first. Only the horse
    // number is scaled here: 7 is stored as 70, while style, bracket and odds go in as given,
    // which is why styles are passed as 10 or 20.
    void Add(int horse, int style, int bracket = 1, int winOdds = 0) {
        RunnerEntry e;
        e.venueCode = 50;
        e.raceCode = 261211;
        e.horseNumber = static_cast<std::int16_t>(horse * 10);
        e.runningStyle = static_cast<std::int16_t>(style);
        e.bracketNumber = static_cast<std::int16_t>(bracket);
        e.baseWinOdds = static_cast<std::int16_t>(winOdds);
        RowsOf(doc).push_back(e);
    }
    static std::vector<int> Horses(const std::vector<StyleBox>& row) {
        std::vector<int> h;
        for (const StyleBox& b : row) h.push_back(b.horse);
        return h;
    }
};

TEST(StyleRowTest, CodesGoToTheirRows) {
    // The rows do not follow the codes' numeric order: 50 comes before 30 and 40. A code between
    // two styles, such as 15, is refused with -1 and not rounded.
    const std::pair<int, int> cases[] = {{10, 0},  {20, 1},        {50, 2}, {30, 3},
                                         {40, 4},  {60, 5},        {0, -1}, {70, -1},
                                         {15, -1}, {kMissing, -1}, {1, -1}};
    for (auto [code, row] : cases) EXPECT_EQ(StyleRowOf(code), row) << code;
    EXPECT_EQ(StyleName(2), Sjis("好位差し"));
    EXPECT_EQ(StyleName(4), Sjis("追い込み"));
    EXPECT_EQ(StyleName(6), "");
    EXPECT_EQ(StyleName(-1), "");
}

TEST_F(StyleListsTest, RowsKeepTheTableOrderAlsoAfterASort) {
    RowsOf(doc).clear();
    doc.Day().fileEnabled[kKya] = true;
    Add(7, 10, 4, 30);
    Add(3, 30, 2, 40);
    Add(2, 10, 1, 10);
    Add(5, 50, 3, 50);
    Add(9, kMissing, 5, 60);
    Add(12, 10, 8, 20);
    StyleLists lists = BuildStyleLists(RowsOf(doc));
    // These three share style 10 and stay in the order they were added, not in that of their
    // numbers.
    EXPECT_EQ(Horses(lists[0]), (std::vector<int>{7, 2, 12}));
    EXPECT_EQ(Horses(lists[2]), (std::vector<int>{5}));  // 好位差し is the third row
    EXPECT_EQ(Horses(lists[3]), (std::vector<int>{3}));  // 差し the fourth
    std::size_t drawn = 0;
    for (const auto& row : lists) drawn += row.size();
    EXPECT_EQ(drawn, 5u);  // the missing style is in no row

    ASSERT_TRUE(doc.SortByItem(false, 2, false));  // base win odds, ascending
    lists = BuildStyleLists(RowsOf(doc));
    // Their odds of 10, 20 and 30 now put horses 2, 12 and 7 in this order.
    EXPECT_EQ(Horses(lists[0]), (std::vector<int>{2, 12, 7}));
    // Bracket 4 was given to horse 7, so the box's bracket moved along with its horse.
    EXPECT_EQ(lists[0][2].bracket, 4);
}

TEST_F(StyleListsTest, ARowHoldsTwelveRunners) {
    RowsOf(doc).clear();
    for (int h = 1; h <= 14; ++h) Add(h, 20);
    const StyleLists lists = BuildStyleLists(RowsOf(doc));
    // Of fourteen runners the first twelve in table order are kept; 13 and 14 get no box.
    ASSERT_EQ(lists[1].size(), 12u);
    EXPECT_EQ(lists[1].back().horse, 12);
    // Slots are 20 pixels apart: 86 + 10 * 20 = 286 and 86 + 11 * 20 = 306.
    EXPECT_EQ(StyleSlotX(0), 86);
    EXPECT_EQ(StyleSlotX(10), 286);  // the 11th box starts on the cell's right edge
    EXPECT_EQ(StyleSlotX(11), 306);  // the 12th lies beyond the 293-pixel canvas
}

TEST_F(StyleListsTest, MissingBracketDrawsAsBracketEightWithItsOwnNumber) {
    RowsOf(doc).clear();
    Add(6, 40, kMissing);
    const StyleLists lists = BuildStyleLists(RowsOf(doc));
    ASSERT_EQ(lists[4].size(), 1u);
    const HorseLabel label = LabelForBracket(lists[4][0].horse, lists[4][0].bracket);
    EXPECT_EQ(label.text, CircledNumber(6));
    EXPECT_EQ(label.box, (Rgb{255, 0, 255}));
    EXPECT_EQ(label.textColour, kWhite);
}

TEST_F(StyleListsTest, RefreshNeedsTheRunnerFileAndRows) {
    RowsOf(doc).clear();
    Add(1, 10);
    // One condition is taken away at a time: first the file is off with a row present, later the
    // rows are gone with the file on.
    doc.Day().fileEnabled[kKya] = false;
    EXPECT_FALSE(HasDevelopmentData(doc));
    doc.Day().fileEnabled[kKya] = true;
    EXPECT_TRUE(HasDevelopmentData(doc));
    RowsOf(doc).clear();
    EXPECT_FALSE(HasDevelopmentData(doc));

    TitleTextOf(doc) = Sjis("東京 11R");
    // The rows are still empty here, so the caption depends on the title text and not on runners.
    EXPECT_EQ(DevelopmentCaption(doc), Sjis("展開  東京 11R -"));
}

}  // namespace
