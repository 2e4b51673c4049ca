#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "items/ColumnCatalog.h"
#include "items/Columns.h"
#include "table/ItemSelectState.h"

namespace {

// Items 0 and 1 do not appear in the shown list, so begin() + 2 in the tests gives the 15 shown
// entries, which is already the maximum. Item 6 stands here twice: a starting set may hold a
// duplicate, although picking a shown item adds none.
const std::vector<int> kDefaultSet = {0, 1, 2, 3, 4, 5, 6, 11, 14, 17, 6, 7, 19, 21, 18, 10, 23};

// The enabled buttons as six letters: OK, 選択>>, 解除<<, 全て解除, ↑, ↓ ('-' when disabled).
std::string Buttons(const ItemSelectState& s) {
    // Each flag keeps its own position, so "--RA-D" means remove, remove all and down are enabled,
    // and a failed comparison shows which button differs.
    const auto& b = s.Enabled();
    std::string out;
    out += b.ok ? 'O' : '-';
    out += b.add ? 'S' : '-';
    out += b.remove ? 'R' : '-';
    out += b.removeAll ? 'A' : '-';
    out += b.up ? 'U' : '-';
    out += b.down ? 'D' : '-';
    return out;
}

// The position of an item in the available list (items 2..55 in order).
int AvailablePos(int item) {
    // Item 2 is at position 0, item 9 at position 7 and item 55 at position 53.
    return item - 2;
}

struct Step {
    const char* what;
    std::function<void(ItemSelectState&)> act;
    std::vector<int> shown;  // expected shown items after the step
    const char* buttons;     // expected enabled buttons after the step
};

// Runs all steps on one state, so each step starts from what the one before it left. EXPECT lets
// later steps run after a mismatch, and step.what tells which step failed.
void RunSteps(ItemSelectState& s, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        step.act(s);
        EXPECT_EQ(s.Shown(), step.shown) << step.what;
        EXPECT_EQ(Buttons(s), step.buttons) << step.what;
    }
}

TEST(ItemSelectState, OpensOnTheDefaultSetWithOnlyRemoveAllEnabled) {
    ItemSelectState s(kDefaultSet);
    EXPECT_EQ(s.Shown(), std::vector<int>(kDefaultSet.begin() + 2, kDefaultSet.end()));
    EXPECT_EQ(std::count(s.Shown().begin(), s.Shown().end(), 6), 2);  // 騎手指数(KYA) twice
    // ASSERT ends the test on a wrong size, so front() and back() are not reached with an empty
    // list.
    ASSERT_EQ(s.Available().size(), 54u);
    EXPECT_EQ(s.Available().front(), 2);
    EXPECT_EQ(s.Available().back(), 55);
    EXPECT_EQ(Buttons(s), "---A--");
    EXPECT_EQ(s.HelpText(), Sjis("★ワンポイント★\n表示できる項目数は最大１５項目です。"));
}

TEST(ItemSelectState, ButtonStatesAfterEachStep) {
    const std::vector<int> full(kDefaultSet.begin() + 2, kDefaultSet.end());
    ItemSelectState s(kDefaultSet);
    // Up and down keep the flags that selecting the middle entry gave them, through RemoveAll()
    // and the additions after it, though that entry is gone. OK comes on with the first removal,
    // goes off with RemoveAll() and returns when item 5 is added.
    RunSteps(
        s,
        {
            // 15 shown: a further entry does not enable 選択>>.
            {"pick 人気指数 with 15 shown", [](auto& s) { s.PickAvailable(AvailablePos(8)); }, full,
             "---A--"},
            {"double-click 人気指数 with 15 shown",
             [](auto& s) { s.PickAndAddAvailable(AvailablePos(8)); }, full, "---A--"},
            {"select the first shown", [](auto& s) { s.SelectShown(0); }, full, "--RA-D"},
            {"select the last shown", [](auto& s) { s.SelectShown(14); }, full, "--RAU-"},
            {"select a middle one", [](auto& s) { s.SelectShown(7); }, full, "--RAUD"},
            {"remove it",
             [](auto& s) { s.RemoveSelected(); },
             {2, 3, 4, 5, 6, 11, 14, 6, 7, 19, 21, 18, 10, 23},
             "O-RAUD"},
            {"remove with nothing selected",
             [](auto& s) { s.RemoveSelected(); },
             {2, 3, 4, 5, 6, 11, 14, 6, 7, 19, 21, 18, 10, 23},
             "O-RAUD"},
            {"remove all", [](auto& s) { s.RemoveAll(); }, {}, "----UD"},
            {"pick IDM", [](auto& s) { s.PickAvailable(AvailablePos(5)); }, {}, "-S--UD"},
            {"add it", [](auto& s) { s.AddPending(); }, {5}, "O---UD"},
            {"pick the shown IDM again",
             [](auto& s) { s.PickAvailable(AvailablePos(5)); },
             {5},
             "O---UD"},
            {"pick 基準単勝ｵｯｽﾞ", [](auto& s) { s.PickAvailable(AvailablePos(2)); }, {5}, "OS--UD"},
            {"add it", [](auto& s) { s.AddPending(); }, {5, 2}, "O---UD"},
        });
    const auto result = s.Confirm();
    // Confirm() can come back empty, so this must hold before the result is dereferenced.
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Stored(), "0,1,5,2");
    EXPECT_EQ(result->columnItems, (std::vector<int>{0, 1, 5, 2}));
}

TEST(ItemSelectState, OkStaysDisabledAfterRemoveAllUntilTheListChanges) {
    const struct {
        const char* what;
        std::function<void(ItemSelectState&)> act;
        bool ok;
    } cases[] = {
        {"select only", [](auto& s) { s.SelectShown(0); }, false},
        {"pick only", [](auto& s) { s.PickAvailable(AvailablePos(9)); }, false},
        {"double-click adds", [](auto& s) { s.PickAndAddAvailable(AvailablePos(9)); }, true},
        {"pick then add",
         [](auto& s) {
             s.PickAvailable(AvailablePos(9));
             s.AddPending();
         },
         true},
        {"standard set", [](auto& s) { s.RestoreStandard(); }, true},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh, emptied state, so a change made by one case cannot enable OK for
        // the next.
        ItemSelectState s(kDefaultSet);
        s.RemoveAll();
        EXPECT_FALSE(s.Enabled().ok) << c.what;
        c.act(s);
        EXPECT_EQ(s.Enabled().ok, c.ok) << c.what;
    }
    // Moving and removing also count as changes.
    ItemSelectState s(kDefaultSet);
    // Entry 3 of 15 has a neighbour below it, so MoveDown() really changes the list; at the last
    // entry it would not.
    s.SelectShown(3);
    s.MoveDown();
    EXPECT_TRUE(s.Enabled().ok);
}

TEST(ItemSelectState, DoubleClickAddsAndEnablesRemoveAll) {
    ItemSelectState s({0, 1});
    s.RemoveAll();
    // Unlike AddPending() in ButtonStatesAfterEachStep, which leaves remove all disabled after
    // RemoveAll(), this way of adding enables it again.
    s.PickAndAddAvailable(AvailablePos(44));
    EXPECT_EQ(s.Shown(), std::vector<int>{44});
    EXPECT_EQ(Buttons(s), "O--A--");
    // A shown entry is highlighted instead of added twice.
    s.PickAndAddAvailable(AvailablePos(44));
    EXPECT_EQ(s.Shown(), std::vector<int>{44});
    EXPECT_EQ(s.ShownSelection(), 0);
}

TEST(ItemSelectState, PickingAShownEntryHighlightsItAndLeavesTheButtons) {
    ItemSelectState s({0, 1, 5, 8});
    s.PickAvailable(AvailablePos(9));  // 選択>> enabled, 調教指数 pending
    s.PickAvailable(AvailablePos(8));  // already shown
    EXPECT_EQ(s.ShownSelection(), 1);
    EXPECT_EQ(Buttons(s), "-S-A--");  // the shown list's own rules did not run
    s.AddPending();                   // the earlier pick is still pending
    EXPECT_EQ(s.Shown(), (std::vector<int>{5, 8, 9}));
}

TEST(ItemSelectState, MovesSwapNeighboursAndStopAtTheEnds) {
    ItemSelectState s({0, 1, 5, 8, 9});
    // Item 8 starts in the middle of 5, 8, 9 and the selection travels with it: up to position 0,
    // then down twice to position 2.
    s.SelectShown(1);
    s.MoveUp();
    EXPECT_EQ(s.Shown(), (std::vector<int>{8, 5, 9}));
    EXPECT_EQ(s.ShownSelection(), 0);
    EXPECT_EQ(Buttons(s), "O-RAUD");  // ↑ stays until it is pressed at the top
    s.MoveUp();
    EXPECT_EQ(s.Shown(), (std::vector<int>{8, 5, 9}));
    EXPECT_EQ(Buttons(s), "O-RA-D");
    s.MoveDown();
    s.MoveDown();
    EXPECT_EQ(s.Shown(), (std::vector<int>{5, 9, 8}));
    EXPECT_EQ(s.ShownSelection(), 2);
    s.MoveDown();
    EXPECT_EQ(s.Shown(), (std::vector<int>{5, 9, 8}));
    EXPECT_EQ(Buttons(s), "O-RAU-");
    // With nothing selected the moves do nothing.
    s.RemoveSelected();
    // Taken after the removal, so the comparison shows that the moves alone change no flag.
    const std::string before = Buttons(s);
    s.MoveUp();
    s.MoveDown();
    EXPECT_EQ(s.Shown(), (std::vector<int>{5, 9}));
    EXPECT_EQ(Buttons(s), before);
}

TEST(ItemSelectState, StandardSetIsItemsTwoToSixteen) {
    ItemSelectState s(kDefaultSet);
    s.RestoreStandard();
    EXPECT_EQ(s.Shown(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    // The standard set and the opening set are both 15 entries long but differ, so the check above
    // could not pass on an untouched list.
    EXPECT_NE(s.Shown(), std::vector<int>(kDefaultSet.begin() + 2, kDefaultSet.end()));
    EXPECT_EQ(s.Confirm()->Stored(), "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16");
}

// 選択>> enabled by a pick while fewer than 15 were shown must not add a sixteenth entry after
// the standard set filled the list.
TEST(ItemSelectState, NoSixteenthEntryFromAnEarlierPick) {
    ItemSelectState s({0, 1, 2});
    s.PickAvailable(AvailablePos(40));
    ASSERT_TRUE(s.Enabled().add);
    s.RestoreStandard();
    EXPECT_FALSE(s.Enabled().add);
    // Called although the button is disabled: item 40 may still be pending, and the limit has to
    // hold here too.
    s.AddPending();
    EXPECT_EQ(s.Shown().size(), 15u);
}

TEST(ItemSelectState, HelpTextFollowsTheSelectedEntrysOwnItem) {
    ItemSelectState s(kDefaultSet);
    // Position 5 of the shown list holds item 11, so the help text must follow the item and not
    // the position.
    s.SelectShown(5);  // 上昇度
    EXPECT_EQ(s.HelpText(), ItemHelpText(11));
    s.PickAvailable(AvailablePos(48));
    EXPECT_EQ(s.HelpText(), ItemHelpText(48));
    s.PickAvailable(-1);  // nothing selected: nothing changes
    EXPECT_EQ(s.HelpText(), ItemHelpText(48));
}

TEST(ItemSelectState, FixedColumnsAreNeverOfferedAndKeptAtConfirmation) {
    ItemSelectState s({0, 1, 7});
    for (int item : s.Available()) EXPECT_GE(item, 2);
    EXPECT_EQ(s.Shown(), std::vector<int>{7});
    // The list is emptied once entry by entry and once by RemoveAll(), since both ways must leave
    // Confirm() without a result.
    s.SelectShown(0);
    s.RemoveSelected();
    EXPECT_FALSE(s.Confirm());  // an empty list confirms nothing
    s.RemoveAll();
    EXPECT_FALSE(s.Confirm());
}

TEST(ItemSelectState, FiguresStandInTheirOwnGroupAndRanksAreAdded) {
    const int speed = FigureColumn("スピード");
    ItemSelectState s({0, 1, 5}, {speed});
    // The items, the group's heading, then the figures.
    ASSERT_EQ(s.Available().size(), 56u);
    EXPECT_EQ(s.Available()[54], ItemSelectState::kFigureGroup);
    EXPECT_EQ(s.Available()[55], speed);
    // The heading cannot be picked; it only says what the group is.
    s.PickAvailable(54);
    EXPECT_EQ(s.AvailableSelection(), -1);
    EXPECT_FALSE(s.Enabled().add);
    EXPECT_FALSE(s.Enabled().rank);
    // A figure is added as an item is, and its rank beside it.
    s.PickAvailable(55);
    ASSERT_TRUE(s.Enabled().add && s.Enabled().rank);
    s.AddPending();
    s.PickAvailable(55);  // shown already: only its rank can still be added
    EXPECT_FALSE(s.Enabled().add);
    ASSERT_TRUE(s.Enabled().rank);
    s.AddRankOfPick();
    EXPECT_EQ(s.Shown(), (std::vector<int>{5, speed, RankColumnOf(speed)}));
    EXPECT_FALSE(s.Enabled().rank);
    // The rank of a shown item; none for a code, nor twice.
    s.PickAvailable(AvailablePos(5));
    s.AddRankOfPick();
    s.PickAvailable(AvailablePos(5));
    EXPECT_FALSE(s.Enabled().rank);
    s.PickAvailable(AvailablePos(11));
    EXPECT_FALSE(s.Enabled().rank);
    EXPECT_EQ(s.Shown().back(), RankColumnOf(5));
    const auto result = s.Confirm();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Stored(), "0,1,5,f:スピード,r:f:スピード,r:5");
}

TEST(ItemSelectState, NoRankIntoAFullList) {
    std::vector<int> full = {0, 1};
    for (int item = 2; item <= 16; ++item) full.push_back(item);
    ItemSelectState s(full);
    s.PickAvailable(AvailablePos(5));
    EXPECT_FALSE(s.Enabled().rank);
    s.AddRankOfPick();
    EXPECT_EQ(s.Shown().size(), 15u);
}

}  // namespace
