#include <gtest/gtest.h>

#include <string>

#include "CoreTestSupport.h"
#include "data/Sjis.h"
#include "document/NuvraDoc.h"
#include "race/RaceTexts.h"

namespace {

TEST(RaceTextDecoders, EveryTableEntry) {
    struct Case {
        std::string (*decode)(int);
        int code;
        const char* text;
    };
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
    for (const Case& c : cases) EXPECT_EQ(c.decode(c.code), Sjis(c.text)) << c.text << c.code;
    EXPECT_EQ(GradeText(1), "\x82\x66\x82\x50");  // full-width G and 1
}

struct RaceTexts : ::testing::Test, DocFixture {
    // A programme record of the kind the file gives: texts padded with blanks.
    RaceProgram& Add() {
        RaceProgram p;
        p.dateTimeText.Assign("199911281540");
        p.gradeCode = 1;
        p.tailText.Assign(Sjis("第１２回"));  // the field holds 8 bytes
        p.raceName.Assign(Sjis("天皇賞") + std::string(44, ' '));
        p.distance = 2000;
        doc.Day().programs.push_back(p);
        return doc.Day().programs.back();
    }
    std::string Start(int index) {
        std::string out = "untouched";
        EXPECT_TRUE(doc.ComposeStartLine(index, out));
        return out;
    }
};

TEST_F(RaceTexts, StartLine) {
    RaceProgram& p = Add();
    EXPECT_EQ(Start(0), Sjis("発走15:40  Ｇ１ 第１２回 天皇賞 2000m"));

    p.raceName.Assign(std::string(50, ' '));
    p.categoryCode = 13;
    p.conditionCode = 5;
    p.gradeCode = 0;
    EXPECT_EQ(Start(0), Sjis("発走15:40   ４歳以上500万下 2000m"));

    p.distance = 0;
    EXPECT_EQ(Start(0), Sjis("発走15:40   ４歳以上500万下  "));

    // A name with a full-width blank keeps it; the piece ends at the first ASCII blank.
    p.raceName.Assign(Sjis("有馬　記念 ステークス"));
    p.tailText.Assign("");
    p.gradeCode = -3;
    EXPECT_EQ(Start(0), Sjis("発走15:40    有馬　記念  "));

    // A short or empty date field gives what exists of the time.
    p.dateTimeText.Assign("1999112815");
    EXPECT_EQ(Start(0), Sjis("発走15:    有馬　記念  "));
    p.dateTimeText.Assign("");
    EXPECT_EQ(Start(0), Sjis("発走:    有馬　記念  "));
}

TEST_F(RaceTexts, CourseLine) {
    RaceProgram& p = Add();
    std::string out;
    p.surfaceCode = 2, p.courseSideCode = 3, p.directionCode = 1;
    ASSERT_TRUE(doc.ComposeCourseText(0, out));
    EXPECT_EQ(out, Sjis("ダート/直ダ/右周"));
    p.surfaceCode = 1, p.courseSideCode = 2, p.directionCode = 7;
    ASSERT_TRUE(doc.ComposeCourseText(0, out));
    EXPECT_EQ(out, Sjis("芝/外周/"));
    // No fixed text replaces the composed line for these codes.
    p.surfaceCode = 3, p.courseSideCode = 3, p.directionCode = 9;
    ASSERT_TRUE(doc.ComposeCourseText(0, out));
    EXPECT_EQ(out, Sjis("障害/直ダ/他"));
    p.surfaceCode = 0, p.courseSideCode = 0, p.directionCode = 0;
    ASSERT_TRUE(doc.ComposeCourseText(0, out));
    EXPECT_EQ(out, "//");
}

TEST_F(RaceTexts, ConditionLine) {
    RaceProgram& p = Add();
    const struct {
        int symbol, sex, designation, weight;
        const char* text;
    } cases[] = {
        {1, 0, 0, 2, "○混/別定"},
        {0, 2, 1, 0, "牝馬限定/○指/"},
        {5, 4, 3, 1, "○国際混/牡・牝馬限定/○特指/ハンデ"},
        {0, 0, 0, 0, ""},
        {-1, 7, 0, 4, "/定量"},  // an unlisted positive code keeps its slash
    };
    for (const auto& c : cases) {
        p.symbolCode = c.symbol, p.sexRestrictionCode = c.sex;
        p.designationCode = c.designation, p.weightRuleCode = c.weight;
        std::string out = "x";
        ASSERT_TRUE(doc.ComposeConditionText(0, out));
        EXPECT_EQ(out, Sjis(c.text));
    }
}

TEST_F(RaceTexts, ComposersRefuseAnIndexWithoutRecord) {
    Add();
    for (int index : {-1, 1, 99}) {
        std::string out = "kept";
        EXPECT_FALSE(doc.ComposeStartLine(index, out));
        EXPECT_FALSE(doc.ComposeCourseText(index, out));
        EXPECT_FALSE(doc.ComposeConditionText(index, out));
        EXPECT_EQ(out, "kept");
    }
}

TEST_F(RaceTexts, DataFileLabels) {
    doc.Day().dataPaths[PathSlot::Kya] = "/home/u/race/KYA990101.txt";
    doc.Day().dataPaths[PathSlot::Jo] = "/home/u/race/JO990101.txt";
    doc.Day().dataPaths[PathSlot::Ty] = "TY990101.txt";
    doc.Day().dataPaths[PathSlot::Oz] = "/d/OZ990101.txt";
    doc.Day().dataPaths[PathSlot::Ba] = "/d/BA990101.txt";
    doc.Day().dataPaths[PathSlot::Zea] = "/d/ZEA990101.txt";
    doc.Day().fileEnabled.fill(true);
    const struct {
        int type;
        const char* shortLabel;
        const char* longLabel;
    } cases[] = {
        {1, "KYA990101.txt", "/home/u/race/KYA990101.txt"},
        {2, "JO990101.txt", "/home/u/race/JO990101.txt"},
        {3, "TY990101.txt", "TY990101.txt"},
        {4, "OZ990101.txt", "/d/OZ990101.txt"},
        {5, "BA990101.txt", "/d/BA990101.txt"},
        {6, "ZEA990101.txt", "/d/ZEA990101.txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DataFileLabel(doc.Day(), c.type, true), c.shortLabel);
        EXPECT_EQ(DataFileLabel(doc.Day(), c.type, false), c.longLabel);
    }
    EXPECT_EQ(DataFileLabel(doc.Day(), 0, false), "");
    EXPECT_EQ(DataFileLabel(doc.Day(), 7, true), "");

    doc.Day().fileEnabled[kOz] = false;
    EXPECT_EQ(DataFileLabel(doc.Day(), 4, false), "");
    EXPECT_EQ(DataFileLabel(doc.Day(), 5, false), "/d/BA990101.txt");

    // A cut never starts inside a UTF-8 character of the path.
    doc.Day().dataPaths[PathSlot::Ba] = "/d/レース/BA.txt";  // 12 bytes back is inside "ー"
    EXPECT_EQ(DataFileLabel(doc.Day(), 5, true), "ス/BA.txt");
}

}  // namespace
