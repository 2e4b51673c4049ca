/*
 * Checks the functions that turn race code numbers into Japanese display texts. One table pairs a
 * decoder with a code and the expected text, and a single loop runs all of it. The decoders return
 * Shift_JIS, so the expected texts are converted before they are compared.
 */
#include <gtest/gtest.h>

#include <string>

#include "CoreTestSupport.h"
#include "data/Sjis.h"
#include "race/RaceTexts.h"

namespace {

TEST(RaceTextDecoders, EveryTableEntry) {
    // The function pointer lets decoders with the same signature share one table; a new code needs
    // only a new row.
    struct Case {
        std::string (*decode)(int);
        int code;
        const char* text;
    };
    // Codes without a text must give an empty string, be they past the end, in a gap such as 4 to
    // 8 before direction 9, or negative. Zero differs by decoder: it is なし for symbol, sex
    // restriction and designation, but empty for surface, condition and weight rule.
    const Case cases[] = {
        {SurfaceText, 1, "芝"},
        {SurfaceText, 2, "ダート"},
        {SurfaceText, 3, "障害"},
        {SurfaceText, 0, ""},
        {SurfaceText, 4, ""},
        {DirectionText, 1, "右周"},
        {DirectionText, 2, "左周"},
        {DirectionText, 3, "直線"},
        {DirectionText, 9, "他"},
        {DirectionText, 4, ""},
        {CourseSideText, 1, "内周"},
        {CourseSideText, 2, "外周"},
        {CourseSideText, 3, "直ダ"},
        {CourseSideText, 9, "他"},
        {CourseSideText, 8, ""},
        {CategoryText, 11, "３歳"},
        {CategoryText, 12, "４歳"},
        {CategoryText, 13, "４歳以上"},
        {CategoryText, 14, "５歳以上"},
        {CategoryText, 20, "障害"},
        {CategoryText, 99, "その他"},
        {CategoryText, 10, ""},
        {ConditionText, 4, "400万下"},
        {ConditionText, 5, "500万下"},
        {ConditionText, 8, "800万下"},
        {ConditionText, 9, "900万下"},
        {ConditionText, 15, "1500万下"},
        {ConditionText, 16, "1600万下"},
        {ConditionText, 30, "新馬"},
        {ConditionText, 40, "未出走"},
        {ConditionText, 50, "未勝利"},
        {ConditionText, 90, "オープン"},
        {ConditionText, 0, ""},
        {SymbolText, 0, "なし"},
        {SymbolText, 1, "○混"},
        {SymbolText, 2, "○父"},
        {SymbolText, 3, "○市○抽"},
        {SymbolText, 4, "九州産限定"},
        {SymbolText, 5, "○国際混"},
        {SymbolText, 6, ""},
        {SexRestrictionText, 0, "なし"},
        {SexRestrictionText, 1, "牡馬限定"},
        {SexRestrictionText, 2, "牝馬限定"},
        {SexRestrictionText, 3, "牡・せん馬限定"},
        {SexRestrictionText, 4, "牡・牝馬限定"},
        {SexRestrictionText, 9, ""},
        {DesignationText, 0, "なし"},
        {DesignationText, 1, "○指"},
        {DesignationText, 2, "□指"},
        {DesignationText, 3, "○特指"},
        {DesignationText, -1, ""},
        {WeightRuleText, 1, "ハンデ"},
        {WeightRuleText, 2, "別定"},
        {WeightRuleText, 3, "馬齢"},
        {WeightRuleText, 4, "定量"},
        {WeightRuleText, 0, ""},
        {GradeText, 1, "Ｇ１"},
        {GradeText, 2, "Ｇ２"},
        {GradeText, 3, "Ｇ３"},
        {GradeText, 4, "重賞"},
        {GradeText, 5, "特別"},
        {GradeText, 6, ""},
    };
    // The message carries the code as well, because the text is empty in many rows and would not
    // tell which one failed.
    for (const Case& c : cases) EXPECT_EQ(c.decode(c.code), Sjis(c.text)) << c.text << c.code;
    // Compares with literal bytes, so a mistake in the Sjis helper cannot hide by changing both
    // sides alike.
    EXPECT_EQ(GradeText(1), "\x82\x66\x82\x50");  // full-width G and 1
}

}  // namespace
