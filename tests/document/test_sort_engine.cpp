/*
 * Pins down the exact order the document's row sorting produces, including the order of rows with
 * equal keys. QuickSortRows sorts a range by one item, SortByItem applies it to the whole list,
 * and SortComposite sorts inside groups of neighbouring rows that share the first item's key.
 * ApplySort sits on top of these: it records the levels, runs the needed sorts and redraws the
 * views. Since the sort is not stable, results depend on the starting order, so rows are rebuilt
 * before runs that are to be compared.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "document/NuvraDoc.h"

namespace {

// Rows named by one letter each, so an order reads as a word.
struct SortEngine : ::testing::Test, DocFixture {
    CountingView view;

    SortEngine() {
        doc.AddView(&view);
        doc.Day().fileEnabled[kKya] = true;
        // A new document already holds blank rows, which would otherwise be sorted along with the
        // named ones.
        RowsOf(doc).clear();
    }
    ~SortEngine() override { doc.RemoveView(&view); }

    // Horse numbers follow the position at the time of adding: 10, 20, 30 and so on. Callers set
    // the remaining fields through the returned reference before the next row is added.
    RunnerEntry& Add(char name) {
        RunnerEntry e;
        e.horseName.Assign(std::string(1, name));
        e.horseNumber = static_cast<std::int16_t>((RowsOf(doc).size() + 1) * 10);
        RowsOf(doc).push_back(e);
        return RowsOf(doc).back();
    }
    void AddRows(const std::string& names) {
        for (char c : names) Add(c);
    }
    std::string Order() const {
        std::string s;
        for (const auto& e : RowsOf(doc)) s += e.horseName.str();
        return s;
    }
    // Reads the keys through the document in the present row order, so a test can check the sorted
    // values without caring which of two tied rows comes first.
    std::vector<int> Keys(int item) const {
        std::vector<int> k;
        for (int i = 0; i < static_cast<int>(RowsOf(doc).size()); ++i)
            k.push_back(doc.ItemSortKey(i, item));
        return k;
    }
};

// Worked by hand through the partition: scans stop on equal keys, so all-equal rows are
// swapped pairwise from the ends, then each part again.
TEST_F(SortEngine, EqualKeysComeOutInTheProcedureOrder) {
    // Direction makes no difference when all keys are equal. ABCDE is swapped from the ends to
    // EDCBA; then the outer pairs ED and BA are each swapped again, which gives DECAB. ABCD
    // becomes DCBA and then CDAB.
    for (bool descending : {false, true}) {
        RowsOf(doc).clear();
        AddRows("ABCDE");
        EXPECT_TRUE(doc.SortByItem(descending, 1, false));  // horse name: no key, all equal
        EXPECT_EQ(Order(), "DECAB") << descending;
        RowsOf(doc).clear();
        AddRows("ABCD");
        EXPECT_TRUE(doc.SortByItem(descending, 1, false));
        EXPECT_EQ(Order(), "CDAB");
    }
    // Sorting again from the same start order gives the same order.
    RowsOf(doc).clear();
    AddRows("ABCDE");
    doc.SortByItem(false, 1, false);
    RowsOf(doc).clear();
    AddRows("ABCDE");
    doc.SortByItem(false, 1, false);
    EXPECT_EQ(Order(), "DECAB");
}

// Ascending, with the middle row's key 2 as pivot: A and E are swapped, B is passed over, then C
// and D are swapped, giving EBDCA. The left part EBD becomes DBE and the right part CA becomes AC,
// hence DBEAC. Descending takes other swaps, so its result is not the reverse of this one.
TEST_F(SortEngine, TiesWithMixedKeys) {
    const std::int16_t idm[] = {2, 1, 2, 1, 2};
    AddRows("ABCDE");
    for (int i = 0; i < 5; ++i) RowsOf(doc)[i].idm = idm[i];
    doc.SortByItem(false, 5, false);
    EXPECT_EQ(Order(), "DBEAC");

    RowsOf(doc).clear();
    AddRows("ABCDE");
    for (int i = 0; i < 5; ++i) RowsOf(doc)[i].idm = idm[i];
    doc.SortByItem(true, 5, false);
    EXPECT_EQ(Order(), "CEADB");
}

// A missing value sorts as -32768, below real negative values such as -100. It therefore comes
// first in ascending order and last in descending order.
TEST_F(SortEngine, MissingValuesAreTheSmallestKey) {
    const std::int16_t idm[] = {300, kMissing, -100, kMissing, 200};
    AddRows("ABCDE");
    for (int i = 0; i < 5; ++i) RowsOf(doc)[i].idm = idm[i];
    doc.SortByItem(false, 5, false);
    EXPECT_EQ(Keys(5), (std::vector<int>{-32768, -32768, -100, 200, 300}));
    doc.SortByItem(true, 5, false);
    EXPECT_EQ(Keys(5), (std::vector<int>{300, 200, -100, -32768, -32768}));
}

TEST_F(SortEngine, HorseNumbersBothWaysWithBracketsTravelling) {
    for (int k = 0; k < 18; ++k) {
        RunnerEntry& e = Add(static_cast<char>('a' + k));
        // Two horses to a bracket: numbers 10 and 20 get 1, 30 and 40 get 2. The bracket can thus
        // be worked out from the horse number afterwards, which shows whether a row moved as a
        // whole.
        e.bracketNumber = static_cast<std::int16_t>(k / 2 + 1);
    }
    auto bracketOf = [](int horseNumber) { return (horseNumber / 10 - 1) / 2 + 1; };
    doc.SortByItem(true, 0, false);
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(RowsOf(doc)[i].horseNumber, (18 - i) * 10);
        EXPECT_EQ(RowsOf(doc)[i].bracketNumber, bracketOf(RowsOf(doc)[i].horseNumber));
    }
    doc.SortByItem(false, 0, false);
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(RowsOf(doc)[i].horseNumber, (i + 1) * 10);
        EXPECT_EQ(RowsOf(doc)[i].horseName.str(), std::string(1, static_cast<char>('a' + i)));
        EXPECT_EQ(RowsOf(doc)[i].bracketNumber, bracketOf(RowsOf(doc)[i].horseNumber));
    }
}

TEST_F(SortEngine, KeysOfItems) {
    RunnerEntry& e = Add('A');
    // 100000 does not fit into 16 bits, so a key narrowed on the way would come out wrong.
    e.popularityIndex = 100000;  // the one 32-bit field
    e.specialMarks[4] = 28;
    e.overallMarks[0] = 29;
    e.em = 48;
    e.equipmentChangeTy = -20;
    EXPECT_EQ(doc.ItemSortKey(0, 8), 100000);
    // Items 28 and 29 are neighbours but come from different arrays: the last checked special mark
    // and the first overall mark.
    EXPECT_EQ(doc.ItemSortKey(0, 28), 28);
    EXPECT_EQ(doc.ItemSortKey(0, 29), 29);
    EXPECT_EQ(doc.ItemSortKey(0, 48), 48);
    EXPECT_EQ(doc.ItemSortKey(0, 55), -20);
    // Items without a key, and numbers outside the item range, give the largest 32-bit value. That
    // value is the same for each row, so sorting by such an item treats the rows as equal.
    for (int item : {1, 35, 38, 39, 56, -1, int{kNoSortItem}, int{kSortLevelNone}})
        EXPECT_EQ(doc.ItemSortKey(0, item), 2147483647) << item;
    EXPECT_EQ(doc.ItemSortKey(1, 0), 2147483647);  // no such row
    EXPECT_EQ(doc.ItemSortKey(-1, 0), 2147483647);
}

// The third argument decides only about the redraw. The sort is refused, without a redraw, when
// the runner type is disabled or fewer than two rows exist.
TEST_F(SortEngine, SortByItemFlagRowCountAndRedraw) {
    AddRows("AB");
    RowsOf(doc)[0].idm = 1;
    RowsOf(doc)[1].idm = 2;
    SortItemsOf(doc) = {7, 7, 7};

    doc.Day().fileEnabled[kKya] = false;
    EXPECT_FALSE(doc.SortByItem(true, 5, true));
    EXPECT_EQ(Order(), "AB");
    EXPECT_EQ(view.updates, 0);

    doc.Day().fileEnabled[kKya] = true;
    EXPECT_TRUE(doc.SortByItem(true, 5, false));
    EXPECT_EQ(Order(), "BA");
    EXPECT_EQ(view.updates, 0);
    EXPECT_TRUE(doc.SortByItem(false, 5, true));
    EXPECT_EQ(Order(), "AB");
    EXPECT_EQ(view.updates, 1);
    EXPECT_EQ(SortItemsOf(doc), (std::array<std::int16_t, 3>{7, 7, 7}));  // the caller's business

    RowsOf(doc).pop_back();
    EXPECT_FALSE(doc.SortByItem(true, 5, true));
    RowsOf(doc).clear();
    EXPECT_FALSE(doc.SortByItem(true, 5, true));
    EXPECT_EQ(view.updates, 1);
}

// The bounds are row positions and both are included. A range of one row or a reversed one is
// refused, and sorting positions 1 to 4 leaves A and F in place.
TEST_F(SortEngine, QuickSortRowsTouchesOnlyItsRange) {
    AddRows("ABCDEF");
    for (int i = 0; i < 6; ++i) RowsOf(doc)[i].idm = static_cast<std::int16_t>(i);
    EXPECT_FALSE(doc.QuickSortRows(5, true, 3, 3));
    EXPECT_FALSE(doc.QuickSortRows(5, true, 4, 2));
    EXPECT_TRUE(doc.QuickSortRows(5, true, 1, 4));
    EXPECT_EQ(Order(), "AEDCBF");
    EXPECT_TRUE(doc.QuickSortRows(5, false, 0, 99));  // a range past the rows is cut to them
    EXPECT_EQ(Order(), "ABCDEF");
}

// The arguments are the grouping item, then item and direction of the second and third level, then
// the first and last row. Groups stay where they are: A and B share 10, C and D share 20, and only
// the order inside each pair changes.
TEST_F(SortEngine, CompositeSortsAdjacentGroups) {
    AddRows("ABCD");
    const std::int16_t rise[] = {10, 10, 20, 20}, idm[] = {1, 5, 3, 9};
    for (int i = 0; i < 4; ++i) RowsOf(doc)[i].improvement = rise[i], RowsOf(doc)[i].idm = idm[i];
    EXPECT_TRUE(doc.SortComposite(11, 5, true, 0, false, 0, 3));
    EXPECT_EQ(Order(), "BADC");
}

TEST_F(SortEngine, CompositeByRiseThenIdmThenHorseNumber) {
    struct Row {
        char name;
        std::int16_t horse, rise, idm;
    };
    const Row rows[] = {{'a', 10, 20, 500}, {'b', 20, 10, 400}, {'c', 30, 20, 600},
                        {'d', 40, 20, 500}, {'e', 50, 10, 400}, {'f', 60, 30, 100},
                        {'g', 70, 20, 500}, {'h', 80, 10, 450}};
    for (int pass = 0; pass < 2; ++pass) {
        RowsOf(doc).clear();
        for (const Row& r : rows) {
            RunnerEntry& e = Add(r.name);
            e.horseNumber = r.horse, e.improvement = r.rise, e.idm = r.idm;
        }
        // Groups ascending by code, within them IDM high to low, ties by horse number.
        doc.SortByItem(pass == 0, 11, false);
        if (pass == 0) {
            EXPECT_TRUE(doc.SortComposite(11, 5, true, 0, false, 0, 7));
            EXPECT_EQ(Order(), "fcadghbe");
        } else {
            EXPECT_TRUE(doc.SortComposite(11, 5, true, 0, false, 0, 7));
            EXPECT_EQ(Order(), "hbecadgf");
        }
    }
}

TEST_F(SortEngine, CompositeRunsTheNoneLevelOnTies) {
    // The second level has no key: the all-equal pass permutes the group first, which
    // decides how the third level's ties come out.
    AddRows("ABCDE");
    const std::int16_t third[] = {1, 1, 2, 2, 2};
    for (int i = 0; i < 5; ++i) RowsOf(doc)[i].idm = third[i];
    // The rows all share the default first key and form one group. The second pass turns ABCDE
    // into DECAB; sorting that by the keys 1, 1, 2, 2, 2 happens to end at ABCDE again. Skipping a
    // level without a key would change this result.
    EXPECT_TRUE(doc.SortComposite(11, -32768, false, 5, false, 0, 4));
    EXPECT_EQ(Order(), "ABCDE");
    // Without the second pass the same third-level sort gives another order.
    RowsOf(doc).clear();
    AddRows("ABCDE");
    for (int i = 0; i < 5; ++i) RowsOf(doc)[i].idm = third[i];
    doc.QuickSortRows(5, false, 0, 4);
    EXPECT_EQ(Order(), "BAEDC");
}

TEST_F(SortEngine, CompositeWithSingleRowGroupsSortsNothing) {
    AddRows("ABC");
    for (int i = 0; i < 3; ++i) RowsOf(doc)[i].improvement = static_cast<std::int16_t>(10 * i);
    // Keys 0, 10 and 20 make three groups of one row. Item 1 has no key, so a pass over all three
    // rows would have reordered them; ABC shows that none ran.
    EXPECT_TRUE(doc.SortComposite(11, 1, false, 1, false, 0, 2));
    EXPECT_EQ(Order(), "ABC");
    EXPECT_TRUE(doc.SortComposite(11, 1, false, 1, false, 0, 50));  // past the rows
    RowsOf(doc).clear();
    // An empty list with the last row at -1 still counts as success, unlike QuickSortRows, which
    // returns false when there is nothing to sort.
    EXPECT_TRUE(doc.SortComposite(11, 5, true, 0, false, 0, -1));
}

// Views redrawn by a sort already see the sort's levels.
struct SortItemsView : DocView {
    const CNuvraDoc* doc = nullptr;
    std::vector<std::array<std::int16_t, 3>> seen;
    // Takes a copy of the levels at the moment of the redraw, so a document that stored them only
    // afterwards would be caught.
    void OnUpdate(DocChange) override { seen.push_back(doc->SortItems()); }
};

using Levels = std::array<std::int16_t, 3>;

// The levels are stored even when the sort itself is refused, as with the runner type disabled
// here. The return value tells whether the rows were sorted.
TEST_F(SortEngine, ApplySortOfOneLevelIsAHeadingClick) {
    SortItemsView levels;
    levels.doc = &doc;
    doc.AddView(&levels);
    AddRows("AB");
    RowsOf(doc)[0].idm = 1;
    RowsOf(doc)[1].idm = 2;

    doc.Day().fileEnabled[kKya] = false;
    EXPECT_FALSE(doc.ApplySort(SortDescription::ByItem(5, true)));
    EXPECT_EQ(Order(), "AB");
    EXPECT_EQ(view.updates, 0);
    EXPECT_EQ(SortItemsOf(doc), (Levels{5, kNoSortItem, kNoSortItem}));

    doc.Day().fileEnabled[kKya] = true;
    EXPECT_TRUE(doc.ApplySort(SortDescription::ByItem(5, true)));
    EXPECT_EQ(Order(), "BA");
    EXPECT_EQ(view.updates, 1);
    // A single entry: the refused call before it did not notify the views.
    EXPECT_EQ(levels.seen, (std::vector<Levels>{{5, kNoSortItem, kNoSortItem}}));

    RowsOf(doc).pop_back();  // one row: nothing moves, nothing redraws
    EXPECT_FALSE(doc.ApplySort(SortDescription::ByItem(0, false)));
    EXPECT_EQ(view.updates, 1);
    EXPECT_EQ(SortItemsOf(doc), (Levels{0, kNoSortItem, kNoSortItem}));
    // This view is local to the test and goes away before the document, so it has to be removed
    // here.
    doc.RemoveView(&levels);
}

TEST_F(SortEngine, ApplySortOfThreeLevels) {
    AddRows("ABCD");
    const std::int16_t rise[] = {20, 10, 20, 10}, idm[] = {3, 1, 9, 5};
    for (int i = 0; i < 4; ++i) RowsOf(doc)[i].improvement = rise[i], RowsOf(doc)[i].idm = idm[i];
    SortDescription sort;
    // Item 11 ascending puts B and D (10) before A and C (20). Item 5 descending then puts D (5)
    // before B (1) and C (9) before A (3). The unused third level is stored as it was given, and
    // the whole sort redraws once.
    sort.levels = {SortLevel{11, false}, SortLevel{5, true}, SortLevel{kSortLevelNone, true}};
    EXPECT_TRUE(doc.ApplySort(sort));
    EXPECT_EQ(Order(), "DBCA");
    EXPECT_EQ(SortItemsOf(doc), (Levels{11, 5, kSortLevelNone}));
    EXPECT_EQ(view.updates, 1);
}

// The dialog's first level at "なし": the order stays, the levels are cleared, the views redraw.
TEST_F(SortEngine, ApplySortWithoutAFirstLevel) {
    AddRows("ABC");
    for (int i = 0; i < 3; ++i) RowsOf(doc)[i].idm = static_cast<std::int16_t>(i);
    SortItemsOf(doc) = {5, 0, 0};
    // The first level is left at its default, which means no item. The two levels set below it are
    // then ignored, as they only order ties of the first.
    SortDescription sort;
    sort.levels[1] = {5, true};
    sort.levels[2] = {0, false};
    EXPECT_FALSE(doc.ApplySort(sort));
    EXPECT_EQ(Order(), "ABC");
    EXPECT_EQ(SortItemsOf(doc), (Levels{kNoSortItem, kNoSortItem, kNoSortItem}));
    EXPECT_EQ(view.updates, 1);
}

}  // namespace
