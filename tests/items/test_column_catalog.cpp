/*
 * Pins down the column catalogue: the fixed items with their headings, long names and help texts,
 * and the further columns made from named figures and from ranks. A stored set is a
 * comma-separated string that is parsed into column numbers, shown through their headings, built
 * back into a string and kept in a settings store. Heading bytes matter beyond their looks, since
 * the byte count sets a column's width. Figure columns get their numbers from FigureColumn, so the
 * tests ask for them instead of writing them down.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "data/SettingsStore.h"
#include "data/Sjis.h"
#include "items/ColumnCatalog.h"
#include "items/Columns.h"
#include "items/ItemTable.h"

namespace {

TEST(ColumnCatalog, HeadingsWithBlanksAreExactBytes) {
    const struct {
        int item;
        std::size_t bytes;
        // A hex escape takes in every hex digit that follows it, so a second byte may be spelled
        // as a plain character only where that is not a hex digit, as in \x81@ for a full-width
        // blank.
        const char* sjis;
    } cases[] = {
        {0, 4, "\x94\x6e\x98\x67"},
        {1, 24, "\x81@\x81@ \x81@\x94n\x81@\x81@\x96\xbc \x81@\x81@\x81@  "},
        {21, 7, " \x92\xfb\xc0\xb2\xcc\xdf"},
        {35, 12, "\x8bR\x81@\x8e\xe8\x81@\x96\xbc\x81@"},
        {38, 14, "\x92\xb2 \x8b\xb3 \x8et \x96\xbc \x81@"},
        {48, 4, " EM "},
        {49, 6, "IDMt\x82\x99"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ItemHeading(c.item).size(), c.bytes) << c.item;
        EXPECT_EQ(ItemHeading(c.item), c.sjis) << c.item;
    }
    EXPECT_EQ(ItemHeading(23), Sjis("クラスコード"));
    EXPECT_EQ(ItemHeading(52), Sjis("ｵｯｽﾞ指"));
    EXPECT_EQ(BracketHeading(), "\x98g\x94\xd4");
}

TEST(ColumnCatalog, EveryTextConvertedAndEveryHeadingDistinct) {
    std::set<std::string> headings;
    for (int n = 0; n < kItemCount; ++n) {
        // A character the code page lacked would have become '?'.
        for (const std::string* s : {&ItemHeading(n), &ItemLongName(n), &ItemHelpText(n)})
            EXPECT_EQ(s->find('?'), std::string::npos) << n;
        ASSERT_FALSE(ItemHeading(n).empty()) << n;
        EXPECT_FALSE(ItemLongName(n).empty()) << n;
        headings.insert(ItemHeading(n));
        EXPECT_EQ(ItemFromHeading(ItemHeading(n)), n);
    }
    // A set drops duplicates, so 56 entries after 56 insertions prove that no two headings are
    // alike.
    EXPECT_EQ(headings.size(), 56u);
    EXPECT_EQ(ItemFromHeading(Sjis("枠番")), -1);
    EXPECT_EQ(ItemFromHeading("EM"), -1);  // the heading is " EM "
    EXPECT_EQ(ItemFromHeading(""), -1);
    for (int n : {-1, 56, 600}) {
        EXPECT_EQ(ItemHeading(n), "");
        EXPECT_EQ(ItemLongName(n), "");
        EXPECT_EQ(ItemHelpText(n), "");
    }
}

TEST(ColumnCatalog, LongNamesAndHelpTexts) {
    EXPECT_EQ(ItemLongName(0), Sjis("馬番/枠"));
    EXPECT_EQ(ItemLongName(12), Sjis("脚質ｺｰﾄﾞ"));
    EXPECT_EQ(ItemLongName(48), "EM");
    EXPECT_EQ(ItemLongName(54), Sjis("総合指数(ＴＹ)"));
    EXPECT_EQ(ItemLongName(55), Sjis("馬具変更情報"));

    EXPECT_EQ(ItemHelpText(0), "");
    EXPECT_EQ(ItemHelpText(1), "");
    EXPECT_EQ(ItemHelpText(2), Sjis("独自に導き出された単勝オッズ。\n\n［読み込み元]KYAデータ"));
    EXPECT_EQ(ItemHelpText(48), Sjis("EM\n\n［読み込み元]JOデータ"));
    for (int n = 24; n <= 28; ++n) EXPECT_EQ(ItemHelpText(n), ItemHelpText(24));
    for (int n = 29; n <= 33; ++n) EXPECT_EQ(ItemHelpText(n), ItemHelpText(29));
    // The loops above would pass even if all ten items shared one text, which this rules out.
    EXPECT_NE(ItemHelpText(24), ItemHelpText(29));
    for (int n = 34; n <= 39; ++n) EXPECT_EQ(ItemHelpText(n), Sjis("\n\n[読みこみ元]KYAデータ"));
    EXPECT_EQ(ItemHelpText(55),
              Sjis("馬装具（ﾌﾞﾘﾝｶやﾊﾐ等）を前走から変更したかどうかを表します。\n　特注：特に効果が"
                   "あると思われる場合\n［読み込み元]TYデータ"));
}

// With a fixed-pitch font 20 units wide per byte, a column is 20 x bytes + 4 wide and the next
// one starts 5 units further on.
TEST(ColumnCatalog, DefaultSetColumnPositions) {
    const std::vector<int> items = ParseColumnString(kDefaultColumnString);
    ASSERT_EQ(items, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 11, 14, 17, 6, 7, 19, 21, 18, 10, 23}));
    std::vector<int> lefts;
    int x = 3;
    for (const std::string& h : ColumnHeadings(items)) {
        lefts.push_back(x);
        // A heading of 4 bytes is 20 x 4 + 4 = 84 wide and the gap adds 5, so the second column
        // starts at 3 + 89 = 92; its 24 bytes put the third at 92 + 489 = 581.
        x += 20 * static_cast<int>(h.size()) + 4 + 5;
    }
    EXPECT_EQ(lefts, (std::vector<int>{3, 92, 581, 710, 839, 968, 1077, 1206, 1295, 1364, 1453,
                                       1582, 1711, 1840, 1989, 2158, 2287}));
    // No gap follows the last column, so its 5 units are taken off to get the right edge.
    EXPECT_EQ(x - 5, 2531);
}

// An empty string stands for the first 17 items, but a lone comma for no columns, because empty
// tokens are passed over. Numbers outside 0 to 55 are skipped, including one too large for an int.
// A token is read as far as its digits go, so 3a gives 3, while x has none and gives item 0.
TEST(ColumnCatalog, ParseStoredColumnString) {
    std::vector<int> first17;
    for (int n = 0; n <= 16; ++n) first17.push_back(n);
    const struct {
        const char* stored;
        std::vector<int> items;
    } cases[] = {
        {"", first17},
        {"0,1", {0, 1}},
        {"0,1,2,3", {0, 1, 2, 3}},
        {",,0,,1,,,55,", {0, 1, 55}},
        {",", {}},
        {"0,1,56,-1,99999999999,7", {0, 1, 7}},
        {"0,1,x,3a, 4", {0, 1, 0, 3, 4}},
        {"0,1,6,6", {0, 1, 6, 6}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseColumnString(c.stored), c.items) << c.stored;
}

// A hand-edited set of any length shows at most 17 columns: the first ones that are items.
TEST(ColumnCatalog, StoredSetKeepsAtMostSeventeenColumns) {
    std::string many = "0,1";
    for (int i = 0; i < 100000; ++i) many += "," + std::to_string(i % 60);
    const std::vector<int> items = ParseColumnString(many);
    ASSERT_EQ(items.size(), kMaxColumnCount);
    // The two leading items leave 15 places, filled by the first 15 of the added numbers, 0 to 14.
    EXPECT_EQ(items, (std::vector<int>{0, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    // Numbers that are not items do not count towards the seventeen.
    std::string skipped = "0,1";
    // Were 99 counted, it would use up eight of the 15 places after 0,1 and the set would end with
    // 9 columns.
    for (int i = 0; i < 20; ++i) skipped += ",99,7";
    EXPECT_EQ(ParseColumnString(skipped).size(), kMaxColumnCount);
    EXPECT_EQ(ParseColumnString(skipped).back(), 7);

    MemorySettingsStore store;
    store.SetText("Top", "Key", many);
    EXPECT_EQ(LoadColumnSet(store).size(), kMaxColumnCount);
}

TEST(ColumnCatalog, BuildStoredColumnString) {
    // Items 0 and 1 are put in front whatever is chosen, so callers pass only the rest. Repeats
    // among those are kept.
    EXPECT_EQ(BuildColumnString({}), "0,1");
    EXPECT_EQ(BuildColumnString({2, 6, 6, 55}), "0,1,2,6,6,55");
    const std::vector<int> chosen = {2, 3, 4, 5, 6, 11, 14, 17, 6, 7, 19, 21, 18, 10, 23};
    EXPECT_EQ(BuildColumnString(chosen), kDefaultColumnString);
}

TEST(ColumnCatalog, LoadAndSaveInTheSettingsStore) {
    MemorySettingsStore store;
    EXPECT_EQ(LoadColumnSet(store), ParseColumnString(kDefaultColumnString));
    EXPECT_EQ(LoadColumnSet(store).size(), 17u);

    store.SetText("Top", "Key", "");
    // An entry that is present but empty is not the same as none: it is parsed and gives items 0
    // to 16. Both sets have 17 columns, so only the last item tells them apart, 16 here against 23
    // in the default.
    EXPECT_EQ(LoadColumnSet(store).size(), 17u);
    EXPECT_EQ(LoadColumnSet(store).back(), 16);

    SaveColumnSet(store, {40, 49});
    EXPECT_EQ(store.GetText("Top", "Key", "absent"), "0,1,40,49");
    EXPECT_EQ(LoadColumnSet(store), (std::vector<int>{0, 1, 40, 49}));
}

TEST(ColumnCatalog, DisplayListOfHeadings) {
    const auto headings = ColumnHeadings({0, 6, 6});
    ASSERT_EQ(headings.size(), 3u);
    EXPECT_EQ(headings[0], ItemHeading(0));
    EXPECT_EQ(headings[1], Sjis("騎手ky"));
    EXPECT_EQ(headings[2], Sjis("騎手ky"));
}

}  // namespace

namespace {

TEST(Columns, TokensNameFiguresAndRanks) {
    // Asking for a name gives it a column, and asking again returns the same one, so the expected
    // numbers can be taken in advance.
    const int speed = FigureColumn("スピード");
    ASSERT_TRUE(IsFigureColumn(speed));
    EXPECT_EQ(FigureColumn("スピード"), speed);  // one slot per name
    EXPECT_EQ(FigureName(speed), "スピード");
    const struct {
        const char* token;
        int column;  // -1: not a column
    } cases[] = {
        {"5", 5},
        {"55", 55},
        {"56", -1},
        {"f:スピード", speed},
        {"r:5", RankColumnOf(5)},
        {"r:f:スピード", RankColumnOf(speed)},
        {"f:", -1},
        {"r:0", -1},   // the horse number has no rank
        {"r:11", -1},  // nor a code
        {"r:35", -1},  // nor a text
        {"r:r:5", -1},
        {"x", -1},
    };
    // A token that names a column comes back unchanged from ColumnToken, so a stored set survives
    // loading and saving. Refusal is stricter here than in ParseColumnString, which takes x as
    // item 0.
    for (const auto& c : cases) {
        const std::optional<int> column = ColumnFromToken(c.token);
        EXPECT_EQ(column.value_or(-1), c.column) << c.token;
        if (column) {
            EXPECT_EQ(ColumnToken(*column), c.token);
        }
    }
    // A figure name cannot hold the separator of the stored form.
    EXPECT_EQ(FigureColumn("a,b"), -1);
}

TEST(Columns, HeadingsOfFiguresAndRanks) {
    const int pace = FigureColumn("P");
    // A short name is widened so that a value fits under it.
    EXPECT_EQ(ItemHeading(pace), "  P   ");
    EXPECT_EQ(ItemLongName(pace), "P");
    EXPECT_EQ(ItemHeading(RankColumnOf(5)), Sjis("IDMky順"));
    EXPECT_EQ(ItemHeading(RankColumnOf(35 - 1)), "");  // 34 is a code: no rank column
    // The rank heading is built from the bare name, not from the heading widened with blanks.
    EXPECT_EQ(ItemHeading(RankColumnOf(pace)), Sjis("P順"));
    EXPECT_EQ(ItemLongName(RankColumnOf(5)), Sjis("IDM(KYA)順位"));
    // Cut to a cell, a rank keeps its 順, never half a character.
    EXPECT_EQ(CutHeading(RankColumnOf(5), 6), Sjis("IDMk順"));
    EXPECT_EQ(CutHeading(RankColumnOf(FigureColumn("スピード")), 6), Sjis("スピ順"));
    // 順 takes two of the 5 bytes; the 3 left hold one two-byte character, so the result has 4
    // bytes.
    EXPECT_EQ(CutHeading(RankColumnOf(FigureColumn("スピード")), 5), Sjis("ス順"));
    EXPECT_EQ(CutHeading(23, 6), Sjis("クラス"));
    EXPECT_EQ(CutHeading(FigureColumn("スピード"), 7), Sjis("スピー"));
}

TEST(Columns, StoredSetsKeepFiguresRanksAndNames) {
    const int speed = FigureColumn("スピード");
    // The last two tokens name no column, being a figure without a name and the rank of a code.
    // They are passed over without spoiling the rest.
    const std::string stored = "0,1,5,f:スピード,r:f:スピード,r:5,f:,r:11";
    const std::vector<int> items = ParseColumnString(stored);
    ASSERT_EQ(items, (std::vector<int>{0, 1, 5, speed, RankColumnOf(speed), RankColumnOf(5)}));
    EXPECT_EQ(BuildColumnString({5, speed, RankColumnOf(speed), RankColumnOf(5)}),
              "0,1,5,f:スピード,r:f:スピード,r:5");

    MemorySettingsStore settings;
    EXPECT_TRUE(LoadColumnSets(settings).empty());
    std::vector<NamedColumnSet> sets;
    PutColumnSet(sets, {"芝", "0,1,5,6"});
    PutColumnSet(sets, {"ダート", "0,1,f:スピード"});
    PutColumnSet(sets, {"芝", "0,1,7"});  // replaces where it stands
    SaveColumnSets(settings, sets);
    const std::vector<NamedColumnSet> loaded = LoadColumnSets(settings);
    ASSERT_EQ(loaded, (std::vector<NamedColumnSet>{{"芝", "0,1,7"}, {"ダート", "0,1,f:スピード"}}));
    ASSERT_NE(FindColumnSet(loaded, "ダート"), nullptr);
    // Names match whole, so the first character of ダート finds nothing.
    EXPECT_EQ(FindColumnSet(loaded, "ダ"), nullptr);
    // The current set stays in Key, apart from the named ones.
    EXPECT_FALSE(settings.Has("Top", "Key"));
    // One taken out: the count shrinks and the rest is not read.
    sets.erase(sets.begin());
    SaveColumnSets(settings, sets);
    EXPECT_EQ(LoadColumnSets(settings),
              (std::vector<NamedColumnSet>{{"ダート", "0,1,f:スピード"}}));
}

}  // namespace
