#include "table/CellFormat.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "data/NuvraDoc.h"
#include "data/Records.h"
#include "data/Sjis.h"

namespace {

struct CodeText {
    int code;
    const char* text;
    Rgb colour;
};

// A code table converted once to Shift-JIS.
class CodeTable {
  public:
    template <std::size_t N>
    explicit CodeTable(const CodeText (&rows)[N]) {
        rows_.reserve(N);
        for (const auto& r : rows)
            rows_.push_back({r.code, ToSjis(std::string_view(r.text)), r.colour});
    }
    CellText Find(int code) const {
        for (const auto& r : rows_)
            if (r.code == code) return {r.text, r.colour};
        return {};
    }

  private:
    struct Row {
        int code;
        std::string text;
        Rgb colour;
    };
    std::vector<Row> rows_;
};

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGrey192{192, 192, 192};
constexpr Rgb kGrey128{128, 128, 128};

constexpr CodeText kRise[] = {
    {10, "AA", kRed},     {20, "Ａ", {255, 128, 128}}, {30, "Ｂ", kWhite},
    {40, "Ｃ", kGrey192}, {50, "Ｄ", kGrey128},
};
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
constexpr CodeText kArrow[] = {
    {10, "抜群", kRed},     {20, "上昇", kRed},     {30, "平行", kWhite},
    {40, "下降", kGrey192}, {50, "落ち", kGrey128},
};
constexpr CodeText kStableRating[] = {
    {10, "超強気", kRed},
    {20, "強気", {255, 128, 128}},
    {30, "現状維持", kWhite},
    {40, "弱気", kGrey128},
};
constexpr Rgb kFlat{128, 255, 128};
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
constexpr Rgb kDirtTop{255, 0, 255}, kDirtOpen{255, 128, 255}, kDirtMid{255, 255, 0},
    kDirtLow{255, 255, 128};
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

const std::string& Rotation1st() {
    static const std::string text = ToSjis(std::string_view("初"));
    return text;
}

std::string OneDecimal(double value) {
    // to_chars formats as printf does in the "C" locale, whatever locale the program runs in.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 1);
    return std::string(buf, r.ptr);
}

CellText Text(std::string s) {
    return {std::move(s), kWhite};
}

CellText Dashes(std::size_t n) {
    return {std::string(n, '-'), kWhite};
}

CellText Tenths(std::int16_t v, std::size_t dashes) {
    return v == kMissing ? Dashes(dashes) : Text(FormatTenths(v));
}

CellText TenthsIfNotNegative(std::int16_t v, std::size_t dashes) {
    return v < 0 ? Dashes(dashes) : Text(FormatTenths(v));
}

CellText Trunc(long long v, std::size_t dashes) {
    return v == kMissing ? Dashes(dashes) : Text(FormatTruncTenths(v));
}

CellText TruncIfNotNegative(long long v, std::size_t dashes) {
    return v < 0 ? Dashes(dashes) : Text(FormatTruncTenths(v));
}

CellText Code(std::int16_t v, std::size_t dashes, CellText (*table)(int)) {
    return v == kMissing ? Dashes(dashes) : table(v);
}

CellText Stored(std::string_view s, std::size_t dashes) {
    return s.empty() ? Dashes(dashes) : Text(std::string(s));
}

}  // namespace

std::string FormatTenths(int v) {
    return OneDecimal(v / 10.0);
}

std::string FormatHundredths(int v) {
    return OneDecimal(v / 100.0);
}

std::string FormatTruncTenths(long long v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v / 10);
    return std::string(buf, r.ptr);
}

CellText RiseText(int code) {
    static const CodeTable table(kRise);
    return table.Find(code);
}
CellText RunningStyleText(int code) {
    static const CodeTable table(kRunningStyle);
    return table.Find(code);
}
CellText DistanceAptitudeText(int code) {
    static const CodeTable table(kDistanceAptitude);
    return table.Find(code);
}
CellText ArrowText(int code) {
    static const CodeTable table(kArrow);
    return table.Find(code);
}
CellText StableRatingText(int code) {
    static const CodeTable table(kStableRating);
    return table.Find(code);
}
CellText HoofText(int code) {
    static const CodeTable table(kHoof);
    return table.Find(code);
}
CellText HeavyTrackText(int code) {
    static const CodeTable table(kHeavyTrack);
    CellText cell = table.Find(code);
    if (cell.text.empty()) cell = Dashes(3);
    return cell;
}
CellText ClassText(int code) {
    static const CodeTable table(kClass);
    return table.Find(code);
}
CellText BlinkerText(int code) {
    static const CodeTable table(kBlinker);
    return table.Find(code);
}
CellText ApprenticeText(int code) {
    static const CodeTable table(kApprentice);
    return table.Find(code);
}
CellText EquipmentText(int code) {
    static const CodeTable table(kEquipment);
    return table.Find(code);
}

std::string CircledNumber(int n) {
    if (n < 1 || n > 18) return {};
    return {static_cast<char>(0x87), static_cast<char>(0x40 + n - 1)};
}

CellText FormatItem(const RunnerEntry& e, int item) {
    switch (item) {
        case 0:
            return Trunc(e.horseNumber, 2);
        case 1:
            return Stored(e.horseName, 4);
        case 2:
            return Tenths(e.baseWinOdds, 5);
        case 3:
            return Tenths(e.basePlaceOdds, 5);
        case 4:
            return Tenths(e.totalIndex, 5);
        case 5:
            return Tenths(e.idm, 5);
        case 6:
            return TenthsIfNotNegative(e.jockeyIndex, 5);
        case 7:
            return TenthsIfNotNegative(e.infoIndex, 5);
        case 8:
            return TruncIfNotNegative(e.popularityIndex, 5);
        case 9:
            return Tenths(e.trainingIndex, 5);
        case 10:
            return Tenths(e.stableIndex, 5);
        case 11:
            return Code(e.improvement, 4, RiseText);
        case 12:
            return Code(e.runningStyle, 3, RunningStyleText);
        case 13:
            return Code(e.distanceAptitude, 3, DistanceAptitudeText);
        case 14:
            // A blank rotation means the horse's first run.
            if (e.rotation == kMissing) return Text(Rotation1st());
            if (e.rotation >= 0 && e.rotation <= 9999) return Text(FormatTruncTenths(e.rotation));
            return Dashes(3);
        case 15:
            return e.baseWinRank <= 0 ? Dashes(3) : Text(FormatTruncTenths(e.baseWinRank));
        case 16:
            return e.basePlaceRank <= 0 ? Dashes(3) : Text(FormatTruncTenths(e.basePlaceRank));
        case 17:
            return e.trainingArrow < 0 ? Dashes(4) : ArrowText(e.trainingArrow);
        case 18:
            return Code(e.stableRating, 4, StableRatingText);
        case 19:
            return Tenths(e.jockeyTop2Rate, 5);
        case 20:
            return Trunc(e.surgeIndex, 4);
        case 21:
            return Code(e.hoofCode, 3, HoofText);
        case 22:
            return Code(e.heavyTrackCode, 3, HeavyTrackText);
        case 23:
            return Code(e.classCode, 3, ClassText);
        case 24:
        case 25:
        case 26:
        case 27:
        case 28:
            return TruncIfNotNegative(e.specialMarks[item - 24], 3);
        case 29:
        case 30:
        case 31:
        case 32:
        case 33:
            return TruncIfNotNegative(e.overallMarks[item - 29], 3);
        case 34:
            return Code(e.blinker, 3, BlinkerText);
        case 35:
            return Stored(e.jockeyName, 9);
        case 36:
            return e.weightCarried < 0 ? Dashes(5) : Text(FormatHundredths(e.weightCarried));
        case 37:
            return Code(e.apprenticeCode, 3, ApprenticeText);
        case 38:
            return Stored(e.trainerName, 11);
        case 39:
            return Stored(e.trainerBase, 3);
        case 40:
            return Tenths(e.winOddsJo, 4);
        case 41:
            return Tenths(e.placeOddsJo, 4);
        case 42:
            return Tenths(e.cidTraining, 4);
        case 43:
            return Tenths(e.cidStable, 4);
        case 44:
            return Tenths(e.cidRaw, 4);
        case 45:
            return Trunc(e.cid, 3);
        case 46:
            return Tenths(e.lsIndex, 4);
        case 47:
            return Tenths(e.lsRating, 4);
        case 48:
            return Trunc(e.em, 2);
        case 49:
            return Tenths(e.idmTy, 4);
        case 50:
            return Tenths(e.jockeyIndexTy, 4);
        case 51:
            return Tenths(e.infoIndexTy, 4);
        case 52:
            return Tenths(e.oddsIndexTy, 4);
        case 53:
            return Tenths(e.paddockIndexTy, 5);
        case 54:
            return Tenths(e.totalIndexTy, 4);
        case 55:
            return Code(e.equipmentChangeTy, 3, EquipmentText);
        default:
            return {};
    }
}

CellText FormatItem(const CNuvraDoc& doc, int runnerIndex, int item) {
    if (runnerIndex < 0 || static_cast<std::size_t>(runnerIndex) >= doc.entries.size()) return {};
    return FormatItem(doc.entries[runnerIndex], item);
}
