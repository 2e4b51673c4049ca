// The lines the race information bar shows, composed by the document from a programme record.
#include <gtest/gtest.h>

#include <string>

#include "CoreTestSupport.h"
#include "data/Sjis.h"
#include "document/NuvraDoc.h"

namespace {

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

}  // namespace
