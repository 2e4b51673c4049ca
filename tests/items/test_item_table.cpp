#include <gtest/gtest.h>

#include <set>
#include <string>

#include "CoreTestSupport.h"
#include "data/Sjis.h"
#include "items/ItemTable.h"

namespace {

bool IsCodeForm(CellForm form) {
    return form == CellForm::Code || form == CellForm::CodeIfNotNegative;
}

// Every entry carries what each user of the table reads: texts for the header, the dialogs and
// the status bar; a field that is either a number (with its sort key) or a text; a cell form
// that fits the field; a dash text; a code table exactly for the code forms.
TEST(ItemTable, EveryEntryIsComplete) {
    std::set<int> textItems;
    for (int n = 0; n < kItemCount; ++n) {
        const ItemEntry* e = FindItem(n);
        ASSERT_NE(e, nullptr) << n;
        EXPECT_NE(std::string(e->heading), "") << n;
        EXPECT_NE(std::string(e->longName), "") << n;
        EXPECT_EQ(std::string(e->help).empty(), n <= 1) << n;
        EXPECT_TRUE(e->align == ItemAlign::Left || e->align == ItemAlign::Right ||
                    e->align == ItemAlign::Centre)
            << n;
        EXPECT_NE(e->number == nullptr, e->text == nullptr) << n;
        EXPECT_EQ(e->form == CellForm::Text, e->text != nullptr) << n;
        EXPECT_EQ(IsCodeForm(e->form), e->codes != nullptr) << n;
        EXPECT_GE(e->dashes, 2) << n;
        EXPECT_LE(e->dashes, 11) << n;
        if (e->text) textItems.insert(n);
    }
    // The four texts are the items without a sort key.
    EXPECT_EQ(textItems, (std::set<int>{1, 35, 38, 39}));
    for (int n : {-1, 56, 600}) EXPECT_EQ(FindItem(n), nullptr);
}

TEST(ItemTable, LongNameLookup) {
    std::set<std::string> names;
    for (int n = 0; n < kItemCount; ++n) {
        names.insert(ItemLongName(n));
        EXPECT_EQ(ItemFromLongName(ItemLongName(n)), n);
    }
    EXPECT_EQ(names.size(), 56u);
    EXPECT_EQ(ItemFromLongName(Sjis("脚質ｺｰﾄﾞ")), 12);
    EXPECT_EQ(ItemFromLongName("EM"), 48);
    EXPECT_EQ(ItemFromLongName(" EM "), -1);  // the heading, not the long name
    EXPECT_EQ(ItemFromLongName(Sjis("なし")), -1);
    EXPECT_EQ(ItemFromLongName(Sjis("馬名 ")), -1);  // exact bytes only
    EXPECT_EQ(ItemFromLongName("IDM(kya)"), -1);
    EXPECT_EQ(ItemFromLongName(""), -1);
}

TEST(ItemTable, CellAlignmentByItemAndPosition) {
    const struct {
        std::size_t position;
        int item;
        ItemAlign align;
    } cases[] = {
        {0, 0, ItemAlign::Right},   {1, 1, ItemAlign::Left},    {2, 2, ItemAlign::Right},
        {1, 5, ItemAlign::Left},    {1, 11, ItemAlign::Centre}, {4, 11, ItemAlign::Centre},
        {3, 12, ItemAlign::Right},  {3, 13, ItemAlign::Centre}, {5, 23, ItemAlign::Left},
        {6, 35, ItemAlign::Left},   {7, 38, ItemAlign::Left},   {8, 39, ItemAlign::Right},
        {9, 37, ItemAlign::Centre}, {2, 55, ItemAlign::Right},  {4, 1, ItemAlign::Right},
        {1, 56, ItemAlign::Left},   {3, -1, ItemAlign::Right},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CellAlignment(c.position, c.item), c.align) << c.position << " " << c.item;
}

}  // namespace
