/*
 * Turns the race programme's codes into Shift-JIS texts and joins them into the three description
 * lines. Each decoder looks its code up in a table built on its first call and kept for later
 * ones. The line builders cut the time out of the record by position, append decoded codes in a
 * fixed order and leave some out when the code is not above zero.
 */
#include "race/RaceTexts.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "data/CodeTable.h"
#include "data/FixedText.h"
#include "data/Records.h"
#include "data/Sjis.h"

namespace {

// Converted once, on the first call, so that the start line is built from Shift-JIS bytes
// throughout.
const std::string& StartWord() {
    static const std::string text = ToSjis(std::string_view("発走"));
    return text;
}

}  // namespace

std::string SurfaceText(int code) {
    static const CodeTable<> t{{1, "芝"}, {2, "ダート"}, {3, "障害"}};
    return t.Text(code);
}

std::string DirectionText(int code) {
    static const CodeTable<> t{{1, "右周"}, {2, "左周"}, {3, "直線"}, {9, "他"}};
    return t.Text(code);
}

std::string CourseSideText(int code) {
    static const CodeTable<> t{{1, "内周"}, {2, "外周"}, {3, "直ダ"}, {9, "他"}};
    return t.Text(code);
}

std::string CategoryText(int code) {
    static const CodeTable<> t{{11, "３歳"},     {12, "４歳"}, {13, "４歳以上"},
                               {14, "５歳以上"}, {20, "障害"}, {99, "その他"}};
    return t.Text(code);
}

std::string ConditionText(int code) {
    static const CodeTable<> t{{4, "400万下"},   {5, "500万下"},   {8, "800万下"}, {9, "900万下"},
                               {15, "1500万下"}, {16, "1600万下"}, {30, "新馬"},   {40, "未出走"},
                               {50, "未勝利"},   {90, "オープン"}};
    return t.Text(code);
}

// Code 0 has a text here, but ConditionsLineText skips it, so "なし" comes only from a direct call.
std::string SymbolText(int code) {
    static const CodeTable<> t{{0, "なし"},   {1, "○混"},        {2, "○父"},
                               {3, "○市○抽"}, {4, "九州産限定"}, {5, "○国際混"}};
    return t.Text(code);
}

std::string SexRestrictionText(int code) {
    static const CodeTable<> t{
        {0, "なし"}, {1, "牡馬限定"}, {2, "牝馬限定"}, {3, "牡・せん馬限定"}, {4, "牡・牝馬限定"}};
    return t.Text(code);
}

std::string DesignationText(int code) {
    static const CodeTable<> t{{0, "なし"}, {1, "○指"}, {2, "□指"}, {3, "○特指"}};
    return t.Text(code);
}

std::string WeightRuleText(int code) {
    static const CodeTable<> t{{1, "ハンデ"}, {2, "別定"}, {3, "馬齢"}, {4, "定量"}};
    return t.Text(code);
}

std::string GradeText(int code) {
    static const CodeTable<> t{{1, "Ｇ１"}, {2, "Ｇ２"}, {3, "Ｇ３"}, {4, "重賞"}, {5, "特別"}};
    return t.Text(code);
}

std::string StartLineText(const RaceProgram& p) {
    const std::string_view when = p.dateTimeText.view();
    std::string line = StartWord();
    // Hours are at offset 8 and minutes at 10: "199901011530" gives "15:30". substr throws when
    // the offset lies beyond the end, so the offset is clamped; a short text then leaves its part
    // empty.
    line += when.substr(std::min<std::size_t>(8, when.size()), 2);
    line += ':';
    line += when.substr(std::min<std::size_t>(10, when.size()), 2);
    line += "  ";
    // Without a grade the blanks around it stay, so three follow the time.
    if (p.gradeCode > 0) line += GradeText(p.gradeCode);
    line += ' ';
    const std::string_view name = UpToBlank(p.raceName.view());
    if (!name.empty()) {
        line += UpToBlank(p.tailText.view());
        line += ' ';
        line += name;
    } else {
        // A race without a name shows its class instead: codes 13 and 50 give "４歳以上未勝利".
        line += CategoryText(p.categoryCode);
        line += ConditionText(p.conditionCode);
    }
    line += ' ';
    if (p.distance > 0)
        line += std::to_string(p.distance) + "m";
    else
        line += ' ';
    return line;
}

std::string CourseLineText(const RaceProgram& p) {
    // Both slashes stay even when a code has no text: surface 1, side 0, direction 1 gives
    // "芝//右周".
    return SurfaceText(p.surfaceCode) + "/" + CourseSideText(p.courseSideCode) + "/" +
           DirectionText(p.directionCode);
}

std::string ConditionsLineText(const RaceProgram& p) {
    std::string line;
    // Symbol, sex and designation each bring their own slash; the weight rule comes last without
    // one. Codes 1, 2, 0 and 4 give "○混/牝馬限定/定量".
    if (p.symbolCode > 0) line += SymbolText(p.symbolCode) + "/";
    if (p.sexRestrictionCode > 0) line += SexRestrictionText(p.sexRestrictionCode) + "/";
    if (p.designationCode > 0) line += DesignationText(p.designationCode) + "/";
    if (p.weightRuleCode > 0) line += WeightRuleText(p.weightRuleCode);
    return line;
}
