/*
 * Turns stored codes into the text and colour of a cell. Each kind of code has a constant list,
 * from which its function builds a lookup table on the first call and then answers through Cell.
 * The heavy-track table is shared by two functions, because one shows a placeholder for an
 * unlisted code and the other must report it as empty.
 */
#include "items/CodeTexts.h"

#include "data/CodeTable.h"

namespace {

using CodeText = CodeTable<Rgb>::Source;

// An unlisted code finds no row and gives a default CellText, empty and white. The texts are held
// by value in the result, so a caller may change its cell without touching the table.
CellText Cell(const CodeTable<Rgb>& table, int code) {
    const CodeTable<Rgb>::Row* row = table.Find(code);
    return row ? CellText{row->text, row->extra} : CellText{};
}

// The alias ties these lists to the shared top colour: changing kTopValueColour also recolours
// entries that are no top level, such as the upright hooves or a first-time blinker.
constexpr Rgb kRed = kTopValueColour;
constexpr Rgb kGrey192{192, 192, 192};
constexpr Rgb kGrey128{128, 128, 128};

// The colours fall with the level, from red through light red and white to two greys, so the order
// can be read without the text.
constexpr CodeText kRise[] = {
    {10, "AA", kRed},     {20, "Ａ", kHighValueColour}, {30, "Ｂ", kWhite},
    {40, "Ｃ", kGrey192}, {50, "Ｄ", kGrey128},
};
// Here the colour tells the styles apart and does not rank them, so each code has its own.
constexpr CodeText kRunningStyle[] = {
    {10, "逃げ", {0, 0, 255}}, {20, "先行", {0, 128, 255}},   {30, "差し", {255, 255, 0}},
    {40, "追込", kWhite},      {50, "好差", {255, 255, 128}}, {60, "自在", {64, 255, 64}},
};
// Code 40 has no text.
constexpr CodeText kDistanceAptitude[] = {
    {10, "短", {128, 255, 255}},
    {20, "中", kWhite},
    {30, "長", {128, 255, 128}},
    {50, "哩", {255, 128, 128}},
};
// The two best codes share red, so only the text tells 10 from 20.
constexpr CodeText kArrow[] = {
    {10, "抜群", kRed},     {20, "上昇", kRed},     {30, "平行", kWhite},
    {40, "下降", kGrey192}, {50, "落ち", kGrey128},
};
constexpr CodeText kStableRating[] = {
    {10, "超強気", kRed},
    {20, "強気", kHighValueColour},
    {30, "現状維持", kWhite},
    {40, "弱気", kGrey128},
};
constexpr Rgb kFlat{128, 255, 128};
// Three hoof shapes in four sizes each: codes 10 to 40 are flat, 50 to 80 upright and 90 to 120
// standard. The colour follows the shape alone.
constexpr CodeText kHoof[] = {
    {10, "大ベタ", kFlat},   {20, "中ベタ", kFlat},   {30, "小ベタ", kFlat},
    {40, "細ベタ", kFlat},   {50, "大立", kRed},      {60, "中立", kRed},
    {70, "小立", kRed},      {80, "細立", kRed},      {90, "大標準", kWhite},
    {100, "中標準", kWhite}, {110, "小標準", kWhite}, {120, "細標準", kWhite},
};
constexpr CodeText kHeavyTrack[] = {
    {10, "得意", kRed},
    {20, "普通", kWhite},
    {30, "苦手", kGrey128},
};
// Half-width letters and digits unless written full-width; the blanks are half-width.
constexpr Rgb kTurfTop{255, 128, 128}, kTurfMid{0, 255, 0}, kTurfLow{128, 255, 128};
// Dirt has its own four colours, so that a dirt class is not taken for the turf class of the same
// level.
constexpr Rgb kDirtTop{255, 0, 255}, kDirtOpen{255, 128, 255}, kDirtMid{255, 255, 0},
    kDirtLow{255, 255, 128};
// Turf runs from 10 to 180, dirt from 210 to 380 and jumps from 510 to 620. The codes in the gaps,
// such as 190 or 500, are unlisted and give an empty cell. The texts mix full-width and half-width
// letters on purpose of display, so they are matched by code and not by spelling.
constexpr CodeText kClass[] = {
    {10, "芝G1", kRed},
    {20, "芝G2", kRed},
    {30, "芝G3", kRed},
    {40, "芝OP A", kTurfTop},
    {50, "芝OP B", kTurfTop},
    {60, "芝OP C", kTurfTop},
    {70, "芝1600万A", kTurfMid},
    {80, "芝1600万B", kTurfMid},
    {90, "芝1600万C", kTurfMid},
    {100, "芝900万A", kTurfMid},
    {110, "芝900万B", kTurfMid},
    {120, "芝900万C", kTurfMid},
    {130, "芝500万A", kTurfLow},
    {140, "芝500万B", kTurfLow},
    {150, "芝500万C", kTurfLow},
    {160, "芝未 A", kTurfLow},
    {170, "芝未 B", kTurfLow},
    {180, "芝未 C", kTurfLow},
    {210, "ダＧ１", kDirtTop},
    {220, "ダＧ２", kDirtTop},
    {230, "ダＧ３", kDirtTop},
    {240, "ダＯＰ Ａ", kDirtOpen},
    {250, "ダＯＰ Ｂ", kDirtOpen},
    {260, "ダＯＰ Ｃ", kDirtOpen},
    {270, "ダ1600万Ａ", kDirtMid},
    {280, "ダ1600万Ｂ", kDirtMid},
    {290, "ダ1600万C", kDirtMid},
    {300, "ダ900万A", kDirtMid},
    {310, "ダ900万B", kDirtMid},
    {320, "ダ900万C", kDirtMid},
    {330, "ダ500万A", kDirtLow},
    {340, "ダ500万B", kDirtLow},
    {350, "ダ500万C", kDirtLow},
    {360, "ダ未 A", kDirtLow},
    {370, "ダ未 B", kDirtLow},
    {380, "ダ未 C", kDirtLow},
    {510, "障Ｇ１", kWhite},
    {520, "障Ｇ２", kWhite},
    {530, "障Ｇ３", kWhite},
    {540, "障OP A", kWhite},
    {550, "障OP B", kWhite},
    {560, "障OP C", kWhite},
    {570, "障500万 A", kWhite},
    {580, "障500万 B", kWhite},
    {590, "障500万 C", kWhite},
    {600, "障未 A", kWhite},
    {610, "障未 B", kWhite},
    {620, "障未 C", kWhite},
};
constexpr CodeText kBlinker[] = {
    {10, "初装着", kRed},
    {20, "再装着", kGrey192},
    {30, "ﾌﾞﾘﾝｶｰ", kWhite},
};
constexpr CodeText kApprentice[] = {
    {10, "☆", kRed},
    {20, "△", kGrey192},
    {30, "▲", kWhite},
};
constexpr CodeText kEquipment[] = {
    {10, "変更", kWhite},
    {20, "特注", kRed},
};

// A function of its own, since HeavyTrackText and ListedCodeText must read the same table. The
// static is built once, at the first call from either.
const CodeTable<Rgb>& HeavyTrackTable() {
    static const CodeTable<Rgb> table(kHeavyTrack);
    return table;
}

}  // namespace

// The local static is built at the first call and reused afterwards; the language makes that first
// construction safe across threads. The functions below work in the same way.
CellText RiseText(int code) {
    static const CodeTable<Rgb> table(kRise);
    return Cell(table, code);
}
CellText RunningStyleText(int code) {
    static const CodeTable<Rgb> table(kRunningStyle);
    return Cell(table, code);
}
CellText DistanceAptitudeText(int code) {
    static const CodeTable<Rgb> table(kDistanceAptitude);
    return Cell(table, code);
}
CellText ArrowText(int code) {
    static const CodeTable<Rgb> table(kArrow);
    return Cell(table, code);
}
CellText StableRatingText(int code) {
    static const CodeTable<Rgb> table(kStableRating);
    return Cell(table, code);
}
CellText HoofText(int code) {
    static const CodeTable<Rgb> table(kHoof);
    return Cell(table, code);
}
CellText HeavyTrackText(int code) {
    CellText cell = Cell(HeavyTrackTable(), code);
    // None of the three listed texts is empty, so an empty one can only mean an unlisted code: 10
    // stays 得意 in red, while 40 becomes "---" in white.
    if (cell.text.empty()) cell = {"---", kWhite};
    return cell;
}

// The function's address tells which table is meant. Heavy track is read past its placeholder, so
// code 40 gives "" here and not "---"; the other functions already give "" for an unlisted code. A
// null function also gives "".
std::string ListedCodeText(CellText (*table)(int code), int code) {
    if (table == HeavyTrackText) return Cell(HeavyTrackTable(), code).text;
    return table ? table(code).text : std::string();
}

CellText ClassText(int code) {
    static const CodeTable<Rgb> table(kClass);
    return Cell(table, code);
}
CellText BlinkerText(int code) {
    static const CodeTable<Rgb> table(kBlinker);
    return Cell(table, code);
}
CellText ApprenticeText(int code) {
    static const CodeTable<Rgb> table(kApprentice);
    return Cell(table, code);
}
CellText EquipmentText(int code) {
    static const CodeTable<Rgb> table(kEquipment);
    return Cell(table, code);
}
