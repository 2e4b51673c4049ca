// The cells a reading again changed: what counts as a change, which cell it marks, and what
// the pointer says over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "data/Sjis.h"
#include "document/NuvraDoc.h"
#include "table/CellChanges.h"

namespace {

// Item numbers of the columns under test. A RaceCells keeps a row's texts in the order of kItems,
// so the last test, which picks the name as texts[1], depends on kName staying second here.
constexpr int kNumber = 0, kName = 1, kWinOdds = 2, kRise = 11;
const std::vector<int> kItems = {kNumber, kName, kWinOdds, kRise};

// 東京 11R: horses 1 to 6 at base odds 10.1 to 10.6.
struct Race : DocFixture {
    Race() {
        RowsOf(doc).clear();
        SelectedVenueTextOf(doc) = Sjis("05:東京");
        SelectedRaceTextOf(doc) = "11R";
        // Odds are held in tenths: horse 3 gets 103, which the tests later read as "10.3".
        for (int horse = 1; horse <= 6; ++horse) Add(horse, std::int16_t(100 + horse));
    }
    RunnerEntry& Add(int horse, std::int16_t odds) {
        RunnerEntry& row = RowsOf(doc).emplace_back(TestRunner(horse, horse, odds));
        // Taken when the row is appended, so it records file order and keeps its value when a test
        // reverses the rows.
        row.rowInRace = static_cast<std::uint16_t>(RowsOf(doc).size() - 1);
        return row;
    }
    RunnerEntry& Horse(int horse) {
        // The result is dereferenced unchecked, so the horse must still be in the rows. Numbers
        // are stored times ten, and where one is repeated the first row in the present order is
        // returned.
        return *std::find_if(RowsOf(doc).begin(), RowsOf(doc).end(),
                             [&](const RunnerEntry& r) { return r.horseNumber == horse * 10; });
    }
    RaceCells Take() const { return TakeRaceCells(doc, kItems); }
};

// occurrence counts from 0 among runners sharing a number, so the default suits a race without
// repeats.
RunnerSlot SlotOf(int horse, int occurrence = 0) {
    return {static_cast<std::int16_t>(horse * 10), static_cast<std::int16_t>(occurrence)};
}

TEST(CellChanges, AChangedValueMarksItsCellOnlyAndKeepsTheOldText) {
    Race race;
    const RaceCells before = race.Take();
    CellChanges changes;
    // Add returns how many places differ between two readings, here none.
    EXPECT_EQ(changes.Add(before, race.Take()), 0);
    EXPECT_TRUE(changes.Empty());

    race.Horse(3).baseWinOdds = 125;
    race.Horse(5).baseWinOdds = 99;
    // Two cells differ: horse 3 went from 103 to 125 and horse 5 from 105 to 99.
    EXPECT_EQ(changes.Add(before, race.Take()), 2);
    EXPECT_TRUE(changes.IsOf(Sjis("05:東京"), "11R"));
    EXPECT_FALSE(changes.IsOf(Sjis("05:東京"), "12R"));
    for (int horse = 1; horse <= 6; ++horse)
        for (int item : kItems)
            EXPECT_EQ(changes.Changed(SlotOf(horse), item),
                      item == kWinOdds && (horse == 3 || horse == 5))
                << horse << " " << item;
    EXPECT_EQ(PreviousValueText(changes, SlotOf(3), kWinOdds), "前回: 10.3");
    EXPECT_EQ(PreviousValueText(changes, SlotOf(3), kName), "");
    EXPECT_EQ(PreviousValueText(changes, SlotOf(4), kWinOdds), "");
}

TEST(CellChanges, MarksFollowTheHorseAcrossASort) {
    Race race;
    const RaceCells before = race.Take();
    race.Horse(2).baseWinOdds = 300;
    std::reverse(RowsOf(race.doc).begin(), RowsOf(race.doc).end());
    CellChanges changes;
    EXPECT_EQ(changes.Add(before, race.Take()), 1);
    const std::vector<RunnerSlot> slots = RowSlots(race.doc);
    ASSERT_EQ(slots.size(), 6u);
    // Horse 2 stood at index 1 of six rows, so the reversal puts it at index 4.
    EXPECT_EQ(slots[4], SlotOf(2));  // the fifth row now
    EXPECT_TRUE(changes.Changed(slots[4], kWinOdds));
}

TEST(CellChanges, ARunnerThatCameOrWentIsOnePlace) {
    Race race;
    const RaceCells before = race.Take();
    RowsOf(race.doc).erase(RowsOf(race.doc).begin());  // horse 1 went
    race.Add(7, 150);                                  // horse 7 came
    race.Horse(4).improvement = 10;                    // and horse 4's blank cell says AA
    CellChanges changes;
    // One for horse 1 gone, one for horse 7 come and one for horse 4's single cell: a runner that
    // came counts once although all four of its cells are marked.
    EXPECT_EQ(changes.Add(before, race.Take()), 3);
    for (int item : kItems) EXPECT_TRUE(changes.Changed(SlotOf(7), item)) << item;
    EXPECT_TRUE(changes.CameNew(SlotOf(7)));
    EXPECT_EQ(PreviousValueText(changes, SlotOf(7), kWinOdds), "前回: (この馬はいませんでした)");
    EXPECT_EQ(PreviousValueText(changes, SlotOf(4), kRise), "前回: (空欄)");

    // Read again, blank again: the text before this reading.
    const RaceCells second = race.Take();
    // second was taken while the cell said AA, so that is now the previous text, replacing the
    // blank of the first comparison.
    race.Horse(4).improvement = 0;
    EXPECT_EQ(changes.Add(second, race.Take()), 1);
    EXPECT_EQ(PreviousValueText(changes, SlotOf(4), kRise), "前回: AA");
    // The marks of the reading before stay.
    EXPECT_TRUE(changes.CameNew(SlotOf(7)));
}

TEST(CellChanges, ARepeatedNumberTellsItsRunnersApartByFileOrder) {
    Race race;
    race.Add(2, 200);  // a second horse 2, after the others in the file
    const RaceCells before = race.Take();
    // Reached through back() because Horse(2) would find the first horse 2. The reversal then puts
    // this runner ahead of its namesake, yet it must remain occurrence 1.
    RowsOf(race.doc).back().baseWinOdds = 210;
    std::reverse(RowsOf(race.doc).begin(), RowsOf(race.doc).end());
    CellChanges changes;
    EXPECT_EQ(changes.Add(before, race.Take()), 1);
    EXPECT_FALSE(changes.Changed(SlotOf(2, 0), kWinOdds));
    EXPECT_TRUE(changes.Changed(SlotOf(2, 1), kWinOdds));
    EXPECT_EQ(PreviousValueText(changes, SlotOf(2, 1), kWinOdds), "前回: 20.0");
}

TEST(CellChanges, AnotherRaceIsNotComparedAndDropsTheMarks) {
    Race race;
    const RaceCells before = race.Take();
    race.Horse(1).baseWinOdds = 500;
    CellChanges changes;
    ASSERT_EQ(changes.Add(before, race.Take()), 1);

    SelectedRaceTextOf(race.doc) = "12R";
    const RaceCells other = race.Take();
    // The mark set just above must go as well, since it belongs to 11R.
    EXPECT_EQ(changes.Add(before, other), 0);  // 11R before, 12R after
    EXPECT_TRUE(changes.Empty());
    EXPECT_FALSE(changes.IsOf(Sjis("05:東京"), "11R"));

    // Only the columns of both readings are compared.
    RaceCells fewer = other;
    fewer.items = {kName};
    // Cuts the texts down to match items, leaving the name alone.
    for (auto& [slot, texts] : fewer.texts) texts = {texts[1]};
    race.Horse(1).baseWinOdds = 600;
    // The odds moved from 500 to 600, but fewer has no odds column and the names agree, so nothing
    // counts.
    EXPECT_EQ(changes.Add(fewer, race.Take()), 0);
}

}  // namespace
