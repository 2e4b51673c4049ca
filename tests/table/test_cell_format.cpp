/*
 * Pins how a runner's values become table cells: the number formats, the text and colour of each
 * item, the code tables, circled numbers and bracket colours. Most tests are lists of cases: a
 * setter changes one fresh RunnerEntry, FormatItem turns it into a cell, and Check compares the
 * result. Expected texts are written in UTF-8 and converted to Shift-JIS first, so the comparison
 * is of bytes. The code tables are also called directly, which shows their answers apart from the
 * handling of missing values. Only the test of the document overload needs a CNuvraDoc.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "CoreTestSupport.h"
#include "data/Sjis.h"
#include "document/NuvraDoc.h"
#include "table/CellFormat.h"

namespace {

// The colours that recur in the expectations; the others are written out beside their case.
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGrey192{192, 192, 192};
constexpr Rgb kGrey128{128, 128, 128};

// The reference the integer formatters are held to. The longest result here, -3276.8, takes 7
// characters, so the buffer has room to spare.
std::string Printf1(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

TEST(CellFormat, NumberFormsMatchPrintfForEverySixteenBitValue) {
    // The counter is an int because a 16-bit one could never exceed 32767, and the loop would not
    // end. ASSERT stops at the first wrong value instead of reporting thousands.
    for (int v = -32768; v <= 32767; ++v) {
        ASSERT_EQ(FormatTenths(v), Printf1(v / 10.0)) << v;
        // printf rounds the stored double, so simple half-up arithmetic on the integer would not
        // match: 15 is 0.15, held slightly below that, and prints 0.1. Small negatives keep their
        // sign, so -1 prints -0.0.
        ASSERT_EQ(FormatHundredths(v), Printf1(v / 100.0)) << v;
        // One decimal of tenths is the integer digits written out.
        const int a = v < 0 ? -v : v;
        // The sign is written apart from the digits because integer division drops it for small
        // values: -5 / 10 is 0, yet the text must be -0.5.
        ASSERT_EQ(FormatTenths(v),
                  (v < 0 ? "-" : "") + std::to_string(a / 10) + "." + std::to_string(a % 10))
            << v;
    }
    EXPECT_EQ(FormatTenths(-15), "-1.5");
    EXPECT_EQ(FormatHundredths(5700), "57.0");
    // Here the last digit is cut off, not rounded: 37 gives 3, where rounding would give 4.
    EXPECT_EQ(FormatTruncTenths(37), "3");
    EXPECT_EQ(FormatTruncTenths(-37), "-3");
    EXPECT_EQ(FormatTruncTenths(100), "10");
    // Cutting goes toward zero, and a result of zero carries no minus sign: -5 gives 0, not -0 or
    // -1.
    EXPECT_EQ(FormatTruncTenths(-5), "0");
}

// One expectation: the setter prepares an entry, and the item's cell must then have this text and
// colour.
struct ItemCase {
    int item;
    // A std::function, so that lambdas with and without captures can stand in the same array.
    std::function<void(RunnerEntry&)> set;
    const char* text;  // UTF-8
    // White unless a case says otherwise, so a case without a colour still checks that the cell is
    // white.
    Rgb colour = kWhite;
};

// Each case starts from a new entry, so no value leaks from one case to the next and fields the
// setter leaves alone keep their defaults. The checks are EXPECTs, so one wrong item does not hide
// the rest.
void Check(const ItemCase& c) {
    RunnerEntry e;
    c.set(e);
    const CellText cell = FormatItem(e, c.item);
    // The message repeats the expected text in UTF-8, since the compared strings are Shift-JIS and
    // may not be legible in a terminal.
    EXPECT_EQ(cell.text, Sjis(c.text)) << "item " << c.item << " expected " << c.text;
    EXPECT_EQ(cell.colour, c.colour) << "item " << c.item << " " << c.text;
}

// What counts as missing differs by item, and so does the number of dashes. A value of -1 is a
// real -0.1 for item 5 but dashes for item 6, and rank 0 is dashes for item 15. Item 14 shows 初
// when missing, cuts 35 to 3, and gives dashes below zero and from 10000 up. Item 36 holds
// hundredths, so 5450 reads 54.5, while most others hold tenths.
TEST(CellFormat, NumericItemsAndTheirDashes) {
    // A const integer set from a constant can be read in a lambda without capturing it, which is
    // why the case of item 16 compiles with empty brackets.
    const std::int16_t M = kMissing;
    const ItemCase cases[] = {
        {0, [=](RunnerEntry& e) { e.horseNumber = M; }, "--"},
        {0, [](RunnerEntry& e) { e.horseNumber = 120; }, "12"},
        {2, [=](RunnerEntry& e) { e.baseWinOdds = M; }, "-----"},
        {2, [](RunnerEntry& e) { e.baseWinOdds = 125; }, "12.5"},
        {3, [=](RunnerEntry& e) { e.basePlaceOdds = M; }, "-----"},
        {3, [](RunnerEntry& e) { e.basePlaceOdds = -15; }, "-1.5"},
        {4, [=](RunnerEntry& e) { e.totalIndex = M; }, "-----"},
        {4, [](RunnerEntry& e) { e.totalIndex = 0; }, "0.0"},
        {5, [=](RunnerEntry& e) { e.idm = M; }, "-----"},
        {5, [](RunnerEntry& e) { e.idm = -1; }, "-0.1"},
        {6, [](RunnerEntry& e) { e.jockeyIndex = -1; }, "-----"},
        {6, [](RunnerEntry& e) { e.jockeyIndex = 0; }, "0.0"},
        {7, [](RunnerEntry& e) { e.infoIndex = -300; }, "-----"},
        {7, [](RunnerEntry& e) { e.infoIndex = 32767; }, "3276.7"},
        {8, [](RunnerEntry& e) { e.popularityIndex = 123; }, "12"},
        {8, [](RunnerEntry& e) { e.popularityIndex = 100000; }, "10000"},
        {8, [](RunnerEntry& e) { e.popularityIndex = -1; }, "-----"},
        {9, [=](RunnerEntry& e) { e.trainingIndex = M; }, "-----"},
        {9, [](RunnerEntry& e) { e.trainingIndex = 7; }, "0.7"},
        {10, [=](RunnerEntry& e) { e.stableIndex = M; }, "-----"},
        {10, [](RunnerEntry& e) { e.stableIndex = -7; }, "-0.7"},
        {14, [=](RunnerEntry& e) { e.rotation = M; }, "初"},
        {14, [](RunnerEntry& e) { e.rotation = 0; }, "0"},
        {14, [](RunnerEntry& e) { e.rotation = 35; }, "3"},
        {14, [](RunnerEntry& e) { e.rotation = 9999; }, "999"},
        {14, [](RunnerEntry& e) { e.rotation = 10000; }, "---"},
        {14, [](RunnerEntry& e) { e.rotation = -10; }, "---"},
        {15, [](RunnerEntry& e) { e.baseWinRank = 0; }, "---"},
        {15, [](RunnerEntry& e) { e.baseWinRank = 30; }, "3"},
        {16, [](RunnerEntry& e) { e.basePlaceRank = M; }, "---"},
        {16, [](RunnerEntry& e) { e.basePlaceRank = 180; }, "18"},
        {19, [=](RunnerEntry& e) { e.jockeyTop2Rate = M; }, "-----"},
        {19, [](RunnerEntry& e) { e.jockeyTop2Rate = 333; }, "33.3"},
        {20, [=](RunnerEntry& e) { e.surgeIndex = M; }, "----"},
        {20, [](RunnerEntry& e) { e.surgeIndex = -25; }, "-2"},
        {24, [](RunnerEntry& e) { e.specialMarks[0] = -1; }, "---"},
        {24, [](RunnerEntry& e) { e.specialMarks[0] = 20; }, "2"},
        {28, [](RunnerEntry& e) { e.specialMarks[4] = 37; }, "3"},
        {29, [=](RunnerEntry& e) { e.overallMarks[0] = M; }, "---"},
        {33, [](RunnerEntry& e) { e.overallMarks[4] = 90; }, "9"},
        {36, [](RunnerEntry& e) { e.weightCarried = 5700; }, "57.0"},
        {36, [](RunnerEntry& e) { e.weightCarried = 5450; }, "54.5"},
        {36, [](RunnerEntry& e) { e.weightCarried = -1; }, "-----"},
        {40, [](RunnerEntry& e) { e.winOddsJo = 35; }, "3.5"},
        {41, [](RunnerEntry& e) { e.placeOddsJo = -20; }, "-2.0"},
        {45, [](RunnerEntry& e) { e.cid = 555; }, "55"},
        {48, [](RunnerEntry& e) { e.em = 30; }, "3"},
        {49, [](RunnerEntry& e) { e.idmTy = 481; }, "48.1"},
        {53, [=](RunnerEntry& e) { e.paddockIndexTy = M; }, "-----"},
        {53, [](RunnerEntry& e) { e.paddockIndexTy = 50; }, "5.0"},
        {54, [](RunnerEntry& e) { e.totalIndexTy = 1; }, "0.1"},
    };
    for (const auto& c : cases) Check(c);
}

// An entry nobody has filled must show dashes in items 40 to 55, not zeros. The widths are part of
// the expectation: two for item 48, three for 45 and 55, five for 53, four for the others. The
// texts are plain ASCII, so they need no conversion.
TEST(CellFormat, RunnerWithoutInformationRecords) {
    const RunnerEntry e;  // the merged values start missing
    const struct {
        int item;
        const char* text;
    } cases[] = {{40, "----"}, {41, "----"},  {42, "----"}, {43, "----"},
                 {44, "----"}, {45, "---"},   {46, "----"}, {47, "----"},
                 {48, "--"},   {49, "----"},  {50, "----"}, {51, "----"},
                 {52, "----"}, {53, "-----"}, {54, "----"}, {55, "---"}};
    for (const auto& c : cases) {
        EXPECT_EQ(FormatItem(e, c.item).text, c.text) << c.item;
        EXPECT_EQ(FormatItem(e, c.item).colour, kWhite);
    }
}

// Only an unset text becomes dashes. A name of three spaces is a value and stays three spaces, and
// the space after テスト is kept too, so the formatter must not trim.
TEST(CellFormat, TextItems) {
    const ItemCase cases[] = {
        {1, [](RunnerEntry&) {}, "----"},
        {1, [](RunnerEntry& e) { e.horseName.Assign("   "); }, "   "},
        {1, [](RunnerEntry& e) { e.horseName.Assign(Sjis("テスト ")); }, "テスト "},
        {35, [](RunnerEntry&) {}, "---------"},
        {35, [](RunnerEntry& e) { e.jockeyName.Assign(Sjis("騎手")); }, "騎手"},
        {38, [](RunnerEntry&) {}, "-----------"},
        {38, [](RunnerEntry& e) { e.trainerName.Assign(Sjis("調教")); }, "調教"},
        {39, [](RunnerEntry&) {}, "---"},
        {39, [](RunnerEntry& e) { e.trainerBase.Assign(Sjis("美浦")); }, "美浦"},
    };
    for (const auto& c : cases) Check(c);
}

// Three outcomes are kept apart: a missing code gives dashes, a code its table does not list gives
// an empty text, and a listed code gives its text and colour. Item 22 departs from this, with
// dashes for the unlisted code 0 as well. Item 17 treats -1 as missing.
TEST(CellFormat, CodeItemsThroughTheirTables) {
    const std::int16_t M = kMissing;
    const ItemCase cases[] = {
        {11, [=](RunnerEntry& e) { e.improvement = M; }, "----"},
        {11, [](RunnerEntry& e) { e.improvement = 10; }, "AA", kRed},
        {12, [=](RunnerEntry& e) { e.runningStyle = M; }, "---"},
        {12, [](RunnerEntry& e) { e.runningStyle = 0; }, ""},
        {12, [](RunnerEntry& e) { e.runningStyle = 60; }, "自在", {64, 255, 64}},
        {13, [=](RunnerEntry& e) { e.distanceAptitude = M; }, "---"},
        {13, [](RunnerEntry& e) { e.distanceAptitude = 40; }, ""},
        {17, [](RunnerEntry& e) { e.trainingArrow = -1; }, "----"},
        {17, [](RunnerEntry& e) { e.trainingArrow = 0; }, ""},
        {17, [](RunnerEntry& e) { e.trainingArrow = 40; }, "下降", kGrey192},
        {18, [=](RunnerEntry& e) { e.stableRating = M; }, "----"},
        {18, [](RunnerEntry& e) { e.stableRating = 30; }, "現状維持"},
        {21, [=](RunnerEntry& e) { e.hoofCode = M; }, "---"},
        {21, [](RunnerEntry& e) { e.hoofCode = 50; }, "大立", kRed},
        {22, [=](RunnerEntry& e) { e.heavyTrackCode = M; }, "---"},
        {22, [](RunnerEntry& e) { e.heavyTrackCode = 0; }, "---"},
        {22, [](RunnerEntry& e) { e.heavyTrackCode = 30; }, "苦手", kGrey128},
        {23, [=](RunnerEntry& e) { e.classCode = M; }, "---"},
        {23, [](RunnerEntry& e) { e.classCode = 270; }, "ダ1600万Ａ", {255, 255, 0}},
        {34, [=](RunnerEntry& e) { e.blinker = M; }, "---"},
        {34, [](RunnerEntry& e) { e.blinker = 10; }, "初装着", kRed},
        {37, [=](RunnerEntry& e) { e.apprenticeCode = M; }, "---"},
        {37, [](RunnerEntry& e) { e.apprenticeCode = 20; }, "△", kGrey192},
        {55, [](RunnerEntry& e) { e.equipmentChangeTy = 20; }, "特注", kRed},
        {55, [](RunnerEntry& e) { e.equipmentChangeTy = 30; }, ""},
        {56, [](RunnerEntry& e) { e.idm = 50; }, ""},
        {-1, [](RunnerEntry&) {}, ""},
        {32767, [](RunnerEntry&) {}, ""},
    };
    // The last three cases use item numbers with no column behind them, 56, -1 and 32767; the cell
    // must be empty and white even when the entry holds values.
    for (const auto& c : cases) Check(c);
}

// Codes are stored times ten, so the first entry of a table is 10, and RiseText of 1 finds
// nothing. The cases sample each table and step just outside its ranges: ClassText has text at 180
// and 210 but none at 190 or 200. HeavyTrackText answers an unlisted code with dashes instead of
// an empty text.
TEST(CellFormat, CodeTables) {
    const struct {
        // The table functions share one signature, so a plain function pointer lets a single loop
        // call them all.
        CellText (*table)(int);
        int code;
        const char* text;
        // There is no default here, unlike in ItemCase: an unlisted code must state its white too.
        Rgb colour;
    } cases[] = {
        {RiseText, 10, "AA", kRed},
        {RiseText, 20, "Ａ", {255, 128, 128}},
        {RiseText, 30, "Ｂ", kWhite},
        {RiseText, 40, "Ｃ", kGrey192},
        {RiseText, 50, "Ｄ", kGrey128},
        {RiseText, 1, "", kWhite},
        {RunningStyleText, 10, "逃げ", {0, 0, 255}},
        {RunningStyleText, 20, "先行", {0, 128, 255}},
        {RunningStyleText, 30, "差し", {255, 255, 0}},
        {RunningStyleText, 40, "追込", kWhite},
        {RunningStyleText, 50, "好差", {255, 255, 128}},
        {RunningStyleText, 70, "", kWhite},
        {DistanceAptitudeText, 10, "短", {128, 255, 255}},
        {DistanceAptitudeText, 20, "中", kWhite},
        {DistanceAptitudeText, 30, "長", {128, 255, 128}},
        {DistanceAptitudeText, 40, "", kWhite},
        {DistanceAptitudeText, 50, "哩", {255, 128, 128}},
        {ArrowText, 10, "抜群", kRed},
        {ArrowText, 20, "上昇", kRed},
        {ArrowText, 30, "平行", kWhite},
        {ArrowText, 50, "落ち", kGrey128},
        {StableRatingText, 10, "超強気", kRed},
        {StableRatingText, 20, "強気", {255, 128, 128}},
        {StableRatingText, 40, "弱気", kGrey128},
        {StableRatingText, 50, "", kWhite},
        {HoofText, 10, "大ベタ", {128, 255, 128}},
        {HoofText, 40, "細ベタ", {128, 255, 128}},
        {HoofText, 80, "細立", kRed},
        {HoofText, 90, "大標準", kWhite},
        {HoofText, 120, "細標準", kWhite},
        {HoofText, 130, "", kWhite},
        {HeavyTrackText, 10, "得意", kRed},
        {HeavyTrackText, 20, "普通", kWhite},
        {HeavyTrackText, 40, "---", kWhite},
        {ClassText, 10, "芝G1", kRed},
        {ClassText, 40, "芝OP A", {255, 128, 128}},
        {ClassText, 90, "芝1600万C", {0, 255, 0}},
        {ClassText, 100, "芝900万A", {0, 255, 0}},
        {ClassText, 150, "芝500万C", {128, 255, 128}},
        {ClassText, 180, "芝未 C", {128, 255, 128}},
        {ClassText, 210, "ダＧ１", {255, 0, 255}},
        {ClassText, 250, "ダＯＰ Ｂ", {255, 128, 255}},
        {ClassText, 270, "ダ1600万Ａ", {255, 255, 0}},
        {ClassText, 280, "ダ1600万Ｂ", {255, 255, 0}},
        {ClassText, 290, "ダ1600万C", {255, 255, 0}},
        {ClassText, 320, "ダ900万C", {255, 255, 0}},
        {ClassText, 330, "ダ500万A", {255, 255, 128}},
        {ClassText, 380, "ダ未 C", {255, 255, 128}},
        {ClassText, 530, "障Ｇ３", kWhite},
        {ClassText, 560, "障OP C", kWhite},
        {ClassText, 570, "障500万 A", kWhite},
        {ClassText, 620, "障未 C", kWhite},
        {ClassText, 190, "", kWhite},
        {ClassText, 200, "", kWhite},
        {ClassText, 390, "", kWhite},
        {ClassText, 500, "", kWhite},
        {ClassText, 630, "", kWhite},
        {BlinkerText, 10, "初装着", kRed},
        {BlinkerText, 20, "再装着", kGrey192},
        {BlinkerText, 30, "ﾌﾞﾘﾝｶｰ", kWhite},
        {ApprenticeText, 10, "☆", kRed},
        {ApprenticeText, 30, "▲", kWhite},
        {ApprenticeText, 0, "", kWhite},
        {EquipmentText, 10, "変更", kWhite},
        {EquipmentText, 20, "特注", kRed},
        {EquipmentText, 0, "", kWhite},
    };
    for (const auto& c : cases) {
        const CellText cell = c.table(c.code);
        EXPECT_EQ(cell.text, Sjis(c.text)) << c.code << " " << c.text;
        EXPECT_EQ(cell.colour, c.colour) << c.code << " " << c.text;
    }
    // Half- and full-width letters differ in bytes, not only in looks.
    EXPECT_EQ(ClassText(270).text.size(), 10u);
    // Code 270 ends in a full-width Ａ of two bytes: 2 for ダ, 4 for 1600, 2 for 万 and 2 for the
    // letter make 10. Code 290 ends in a one-byte C, hence 9.
    EXPECT_EQ(ClassText(290).text.size(), 9u);
    // After the first two bytes come Ｏ and Ｐ in full width, one ASCII space and a full-width Ａ.
    EXPECT_EQ(ClassText(240).text.substr(2), "\x82\x6e\x82\x6f \x82\x60");
    // Compared by content because size would not tell: two half-width letters take two bytes, as
    // does the single full-width Ａ of code 20.
    EXPECT_EQ(RiseText(10).text, "AA");
    // In half-width kana the voicing mark of ﾌﾞ is a byte of its own, so the word takes six.
    EXPECT_EQ(BlinkerText(30).text.size(), 6u);
}

// Catches a class gained or lost that the samples above do not name. It says nothing about the
// texts themselves.
TEST(CellFormat, EveryClassCodeOfTheTable) {
    int listed = 0;
    // Steps by one, not ten, so a text given to a code between the tens would raise the count too.
    // The bounds reach below zero and past 630, the last code sampled above.
    for (int code = -10; code <= 700; ++code)
        if (!ClassText(code).text.empty()) ++listed;
    // Must change together with the class table.
    EXPECT_EQ(listed, 48);
}

// The Shift-JIS codes run on without a gap: 1 is 87 40, so 18 is 17 further, 87 51 in hexadecimal.
TEST(CellFormat, CircledNumbers) {
    EXPECT_EQ(CircledNumber(1), "\x87\x40");
    EXPECT_EQ(CircledNumber(18), "\x87\x51");
    EXPECT_EQ(CircledNumber(10), Sjis("⑩"));
    // The limit is the function's own: Windows Shift-JIS has a circled 19, yet 19 must give an
    // empty text like 0 and -1.
    for (int n : {0, 19, -1}) EXPECT_EQ(CircledNumber(n), "") << n;
}

// This overload takes a row index before the item and looks the entry up in the document. The
// store and notifier are declared first so that they outlive the document built on them.
TEST(CellFormat, DocumentOverloadReadsTheCurrentRace) {
    MemorySettingsStore store;
    RecordingNotifier notifier;
    CNuvraDoc doc(store, notifier);
    // Emptied first, so that the row added next is surely index 0 and the only one.
    RowsOf(doc).clear();
    RowsOf(doc).emplace_back().idm = 481;
    EXPECT_EQ(FormatItem(doc, 0, 5).text, "48.1");
    // Below the first row, one past the only row, and far past it: each must give an empty white
    // cell.
    for (int index : {-1, 1, 18}) {
        EXPECT_EQ(FormatItem(doc, index, 5).text, "");
        EXPECT_EQ(FormatItem(doc, index, 5).colour, kWhite);
    }
}

// Brackets 1 to 8 have their own fills, and of these cases only the black of bracket 2 asks for a
// white outline. Bracket 0 and a missing bracket get the same fill as 8, so that colour alone does
// not prove a runner is in bracket 8.
TEST(CellFormat, BracketColours) {
    const struct {
        int bracket;
        Rgb fill;
        bool outline;
    } cases[] = {
        {1, {255, 255, 255}, false},      {2, {0, 0, 0}, true},      {3, {255, 0, 0}, false},
        {4, {0, 0, 255}, false},          {5, {255, 255, 0}, false}, {6, {0, 255, 0}, false},
        {7, {255, 128, 0}, false},        {8, {255, 0, 255}, false}, {0, {255, 0, 255}, false},
        {kMissing, {255, 0, 255}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BracketColour(c.bracket).fill, c.fill) << c.bracket;
        EXPECT_EQ(BracketColour(c.bracket).whiteOutline, c.outline) << c.bracket;
    }
}

}  // namespace
