/*
 * Checks how three typed or chosen level texts become a sort description, and what that
 * description does to a document's rows. A choice is built from the shown column items and offers
 * なし followed by the columns from the third on. ChooseEntry opens the next level and may set a
 * direction tick, while Request turns the current texts and ticks into levels. The fixture tests
 * pass that result to ApplySort on seven small rows and look at their order, the recorded items
 * and the number of redraws.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "document/NuvraDoc.h"
#include "items/ItemTable.h"
#include "race/CompositeSortChoice.h"

namespace {

// Item 6 stands here twice, at index 6 and index 10, to show that repeated columns are kept.
const std::vector<int> kDefaultSet = {0, 1, 2, 3, 4, 5, 6, 11, 14, 17, 6, 7, 19, 21, 18, 10, 23};

TEST(CompositeSortChoice, OffersNoneThenTheShownColumnsFromTheThird) {
    CompositeSortChoice choice(kDefaultSet);
    const auto& entries = choice.Entries();
    // 17 columns less the two fixed ones, plus なし, make 16. ASSERT stops the test here, because
    // the lines below index into the list.
    ASSERT_EQ(entries.size(), 16u);
    EXPECT_EQ(entries[0], Sjis("なし"));
    // Column i is entry i - 1: two columns are dropped and なし is put in front. The two 6s at index
    // 6 and 10 are thus entries 5 and 9.
    for (std::size_t i = 2; i < kDefaultSet.size(); ++i)
        EXPECT_EQ(entries[i - 1], ItemLongName(kDefaultSet[i])) << i;
    EXPECT_EQ(entries[5], entries[9]);  // 騎手指数(KYA) shown twice, offered twice
    // なし is a match with a value of its own; a name that is not offered tests false instead.
    EXPECT_EQ(choice.ItemByName(Sjis("なし")), kSortLevelNone);
    EXPECT_EQ(choice.ItemByName(Sjis("騎手指数(KYA)")), 6);
    EXPECT_FALSE(choice.ItemByName(Sjis("馬名")));      // the fixed columns are never offered
    EXPECT_FALSE(choice.ItemByName(Sjis("人気指数")));  // not shown
    for (int level = 0; level < 3; ++level) EXPECT_EQ(choice.levelText[level], Sjis("なし"));
}

// A level opens once something was chosen at the level before it, and なし counts as a choice.
// Choosing なし later closes nothing again.
TEST(CompositeSortChoice, ChoosingEnablesTheNextLevelEvenForNone) {
    CompositeSortChoice choice(kDefaultSet);
    EXPECT_TRUE(choice.LevelEnabled(0));
    EXPECT_FALSE(choice.LevelEnabled(1));
    EXPECT_FALSE(choice.LevelEnabled(2));
    choice.ChooseEntry(0, Sjis("なし"));
    EXPECT_TRUE(choice.LevelEnabled(1));
    EXPECT_FALSE(choice.LevelEnabled(2));
    choice.ChooseEntry(1, Sjis("IDM(KYA)"));
    EXPECT_TRUE(choice.LevelEnabled(2));
    choice.ChooseEntry(2, Sjis("なし"));
    EXPECT_TRUE(choice.LevelEnabled(1));
    EXPECT_TRUE(choice.LevelEnabled(2));
}

TEST(CompositeSortChoice, CodeEntriesTickTheirLevelAndTheTickStays) {
    CompositeSortChoice choice({0, 1, 5, 12, 13, 17, 18, 21, 22, 23, 11});
    for (int item : {12, 13, 17, 18, 21, 22, 23}) {
        // Cleared on each pass, so a tick left by the item before cannot satisfy the check.
        // Comparing all three also shows that only the chosen level is ticked.
        choice.ascending = {false, false, false};
        choice.ChooseEntry(1, ItemLongName(item));
        EXPECT_EQ(choice.ascending, (std::array<bool, 3>{false, true, false})) << item;
    }
    // An entry that is no code entry leaves the tick as it is; ChooseEntry does not clear it.
    choice.ChooseEntry(1, Sjis("IDM(KYA)"));
    EXPECT_TRUE(choice.ascending[1]);
    choice.ascending[2] = false;
    choice.ChooseEntry(2, Sjis("上昇度"));  // a code table, but its name does not say so
    EXPECT_FALSE(choice.ascending[2]);
}

// The levels' items are also what the document records as sortItems.
TEST(CompositeSortChoice, LevelsTranslateIntoASortDescription) {
    // The two values differ: kNo marks a level that is left out, kNone a level set to なし. An
    // unmatched text is treated by its place: in the first it voids all three levels, in the
    // second it becomes なし and the third still counts, in the third only the first level remains.
    // So "上昇度", "typed", "IDM(KYA)" gives 11, kNone, 5.
    constexpr std::int16_t kNo = kNoSortItem;
    constexpr std::int16_t kNone = kSortLevelNone;
    const struct {
        const char* first;
        const char* second;
        const char* third;
        std::array<std::int16_t, 3> items;
    } cases[] = {
        {"なし", "IDM(KYA)", "上昇度", {kNo, kNo, kNo}},
        {"typed", "IDM(KYA)", "上昇度", {kNo, kNo, kNo}},     // unmatched first: なし
        {"人気指数", "IDM(KYA)", "上昇度", {kNo, kNo, kNo}},  // a column not offered
        {"IDM(KYA)", "なし", "なし", {5, kNone, kNone}},
        {"上昇度", "IDM(KYA)", "なし", {11, 5, kNone}},
        {"上昇度", "typed", "IDM(KYA)", {11, kNone, 5}},  // unmatched second: なし
        {"上昇度", "IDM(KYA)", "typed", {11, kNo, kNo}},  // unmatched third: first only
        {"上昇度", "IDM(KYA)", "", {11, kNo, kNo}},
        {"騎手指数(KYA)", "騎手指数(KYA)", "騎手指数(KYA)", {6, 6, 6}},
    };
    for (const auto& c : cases) {
        CompositeSortChoice choice(kDefaultSet);
        // The texts are set directly, as typing would, without ChooseEntry; Request matches them
        // to items when it is called.
        choice.levelText = {Sjis(c.first), Sjis(c.second), Sjis(c.third)};
        const SortDescription sort = choice.Request();
        const std::array<std::int16_t, 3> items = {sort.levels[0].item, sort.levels[1].item,
                                                   sort.levels[2].item};
        EXPECT_EQ(items, c.items) << c.first << c.second << c.third;
    }
}

// The second member of SortLevel is the reverse of the tick: ticks of true, false, true give
// false, true, false.
TEST(CompositeSortChoice, TicksAreTheDirections) {
    CompositeSortChoice choice(kDefaultSet);
    choice.levelText = {Sjis("上昇度"), Sjis("IDM(KYA)"), Sjis("なし")};
    choice.ascending = {true, false, true};
    const SortDescription sort = choice.Request();
    EXPECT_EQ(sort.levels[0], (SortLevel{11, false}));
    EXPECT_EQ(sort.levels[1], (SortLevel{5, true}));
    EXPECT_EQ(sort.levels[2], (SortLevel{kSortLevelNone, false}));
}

// Rows named by one letter; improvement, IDM and horse number set per row.
struct CompositeSortOnDoc : ::testing::Test {
    // Holds a pointer to the view below, so the destructor takes the view out before either member
    // is destroyed.
    DocFixture f;
    CountingView view;
    CompositeSortOnDoc() {
        f.doc.AddView(&view);
        f.doc.Day().fileEnabled[kKya] = true;
        RowsOf(f.doc).clear();
        const struct {
            char name;
            std::int16_t improvement, idm;
        } rows[] = {{'A', 10, 300}, {'B', 20, 500}, {'C', 10, 500}, {'D', 20, 500},
                    {'E', 10, 300}, {'F', 30, 100}, {'G', 20, 400}};
        // The numbers run 70, 60 and so on down to 10, the reverse of the starting order, so a
        // sort by number is easy to tell from rows left alone.
        std::int16_t number = 70;
        for (const auto& r : rows) {
            RunnerEntry e;
            e.horseName.Assign(std::string(1, r.name));
            e.improvement = r.improvement;
            e.idm = r.idm;
            e.horseNumber = number;  // numbers fall from A to G
            number = static_cast<std::int16_t>(number - 10);
            RowsOf(f.doc).push_back(e);
        }
    }
    ~CompositeSortOnDoc() override { f.doc.RemoveView(&view); }
    std::string Order() const {
        std::string s;
        for (const auto& e : RowsOf(f.doc)) s += e.horseName.str();
        return s;
    }
    void Sort(const char* first, const char* second, const char* third,
              std::array<bool, 3> ascending) {
        // The first two columns are never offered, so 0 is repeated at the end to make 馬番/枠
        // available as a level.
        CompositeSortChoice choice({0, 1, 11, 5, 4, 0});
        choice.levelText = {Sjis(first), Sjis(second), Sjis(third)};
        choice.ascending = ascending;
        f.doc.ApplySort(choice.Request());
    }
};

TEST_F(CompositeSortOnDoc, FirstLevelNoneChangesNothingButRedraws) {
    // Values other than the expected ones, so that the reset to 32767 shows.
    SortItemsOf(f.doc) = {5, 6, 7};
    Sort("なし", "IDM(KYA)", "上昇度", {false, false, false});
    EXPECT_EQ(Order(), "ABCDEFG");
    EXPECT_EQ(SortItemsOf(f.doc), (std::array<std::int16_t, 3>{32767, 32767, 32767}));
    EXPECT_EQ(view.updates, 1);
}

TEST_F(CompositeSortOnDoc, ThreeLevelsGroupThenOrderWithinGroups) {
    // Improvement high to low; within, IDM high to low; equal IDM by horse number ascending.
    Sort("上昇度", "IDM(KYA)", "馬番/枠", {false, false, true});
    // F has 30. Of the 20s, D and B share IDM 500 and D's number 40 comes before B's 60, then G
    // with 400. Of the 10s, C has 500, then E (30) comes before A (70).
    EXPECT_EQ(Order(), "FDBGCEA");
    EXPECT_EQ(SortItemsOf(f.doc), (std::array<std::int16_t, 3>{11, 5, 0}));
    EXPECT_EQ(view.updates, 1);  // one redraw, after all levels
    // With all three directions turned, the result is the exact reverse, as no two rows are equal
    // in all three keys.
    Sort("上昇度", "IDM(KYA)", "馬番/枠", {true, true, false});
    EXPECT_EQ(Order(), "AECGBDF");
}

TEST_F(CompositeSortOnDoc, FirstLevelAloneWhenTheThirdIsUnknown) {
    Sort("IDM(KYA)", "上昇度", "typed", {false, true, true});
    std::vector<int> idm;
    for (const auto& e : RowsOf(f.doc)) idm.push_back(e.idm);
    // Checks the keys and not the names, since the first level alone does not settle the order of
    // rows with equal IDM.
    EXPECT_TRUE(std::is_sorted(idm.rbegin(), idm.rend()));
    EXPECT_EQ(SortItemsOf(f.doc), (std::array<std::int16_t, 3>{5, 32767, 32767}));
}

// The "なし" levels still run the sort engine over each group of equal IDM; the order below was
// worked through the partition procedure by hand.
TEST_F(CompositeSortOnDoc, NoneLevelsBelowARealFirstLevel) {
    Sort("IDM(KYA)", "なし", "なし", {false, false, false});
    // Rows with equal IDM do not keep their starting order; a stable sort would give BCDGAEF.
    EXPECT_EQ(Order(), "CDBGEAF");
    EXPECT_EQ(SortItemsOf(f.doc), (std::array<std::int16_t, 3>{5, kSortLevelNone, kSortLevelNone}));
}

TEST(CompositeSortChoice, EntriesAreFixedAtConstruction) {
    std::vector<int> columns = {0, 1, 5, 11};
    CompositeSortChoice choice(columns);
    columns = {0, 1, 40};
    // なし, 5 and 11. A choice that followed the changed vector would have two entries.
    ASSERT_EQ(choice.Entries().size(), 3u);
    EXPECT_EQ(choice.Entries()[1], Sjis("IDM(KYA)"));
    EXPECT_FALSE(choice.ItemByName(Sjis("基準単勝ｵｯｽﾞ(JO)")));
}

}  // namespace
