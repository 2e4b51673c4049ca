/*
 * Feeds single fixed-width lines to the document's parsers and checks the records they add to
 * Day(). The runner, info and late-info parsers hold most numbers in tenths, so "05" becomes 50
 * and " 52.3" becomes 523, while race codes and the programme record's codes stay plain. Blank,
 * absent and unreadable fields have to remain distinguishable or fall to 0, depending on the case.
 * The late-info and base-odds parsers accept one exact line length, whereas runner and programme
 * lines may be short.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"

namespace {

// A basic-form runner line (168 bytes) with a value in every field.
std::string BasicRunnerLine() {
    // Starting from blanks means that a column left unset below reads as a missing value, not as
    // 0.
    std::string l(168, ' ');
    l = Put(l, 0, "05");
    l = Put(l, 2, "265311");
    l = Put(l, 8, "07");
    l = Put(l, 10, "12345678");
    l = Put(l, 18, Sjis("アイウエオ　　"));  // full-width blanks kept
    l = Put(l, 54, " 52.3");                 // idm
    l = Put(l, 59, "  1.5");                 // jockeyIndex
    l = Put(l, 64, " -2.0");                 // infoIndex
    // Digits in a column the parser skips: were it read by mistake, a neighbouring field would
    // show 9s.
    l = Put(l, 69, "999999999999999");       // not read
    l = Put(l, 84, " 55.8");                 // totalIndex
    l = Put(l, 89, "213");                   // style, distance, improvement
    l = Put(l, 92, "   ");                   // rotation blank: missing
    l = Put(l, 95, " 12.3");                 // baseWinOdds
    l = Put(l, 100, " 4");                   // baseWinRank
    l = Put(l, 102, "  3.1");                // basePlaceOdds
    l = Put(l, 107, " 2");
    l = Put(l, 109, "  1  2  3  4  5");  // special marks
    l = Put(l, 124, "  6  7   ");        // overall marks; the last two blank
    l = Put(l, 139, "  123");            // popularity, unscaled
    l = Put(l, 144, " 10.1");
    l = Put(l, 149, " 20.2");
    l = Put(l, 154, "34");  // arrow, stable rating
    l = Put(l, 156, "12.5");
    l = Put(l, 160, " 42");
    l = Put(l, 163, "11");  // hoof
    l = Put(l, 165, "2");
    l = Put(l, 166, "27");  // class
    return l;
}

std::string ExtendedRunnerLine() {
    std::string l = BasicRunnerLine();
    // The extended form is 323 bytes long, with its own fields from column 168 on.
    l.resize(323, ' ');
    l = Put(l, 168, "99");  // not read
    l = Put(l, 170, "1");
    l = Put(l, 171, Sjis("山田太郎    "));
    l = Put(l, 183, "540");
    l = Put(l, 186, "2");
    l = Put(l, 187, Sjis("木村一夫    "));
    l = Put(l, 199, Sjis("美浦"));
    l = Put(l, 203, "A");
    l = Put(l, 283, "B");
    l = Put(l, 315, "ZZZZZZZZ");
    // Bytes after column 323 must not leak into the last text, which fills columns 315 to 322.
    return l + "TRAILING";
}

TEST(ParseRunnerLine, BasicFormUnderVariant1) {
    DocFixture f;
    f.doc.Day().kyaVariant = 1;
    f.doc.ParseRunnerLine(ExtendedRunnerLine());  // the extended part is ignored
    ASSERT_EQ(f.doc.Day().runners.size(), 1u);
    const RunnerRecord& r = f.doc.Day().runners[0];
    EXPECT_EQ(r.venueCode, 50);
    EXPECT_EQ(r.raceCode, 265311);
    EXPECT_EQ(r.horseNumber, 70);
    EXPECT_EQ(r.horseCode, 12345678);
    EXPECT_EQ(r.horseName.size(), 36u);
    // Seven full-width characters are 14 bytes in Shift-JIS, the two trailing blanks included. The
    // field keeps its full 36 bytes, columns 18 to 53.
    EXPECT_EQ(r.horseName.view().substr(0, 14), Sjis("アイウエオ　　"));
    EXPECT_EQ(r.idm, 523);
    EXPECT_EQ(r.jockeyIndex, 15);
    EXPECT_EQ(r.infoIndex, -20);
    EXPECT_EQ(r.totalIndex, 558);
    EXPECT_EQ(r.runningStyle, 20);
    EXPECT_EQ(r.distanceAptitude, 10);
    EXPECT_EQ(r.improvement, 30);
    // Three blanks in the line give kMissing, which differs from the 0 that an absent or
    // unreadable field gives.
    EXPECT_EQ(r.rotation, kMissing);
    EXPECT_EQ(r.baseWinOdds, 123);
    EXPECT_EQ(r.baseWinRank, 40);
    EXPECT_EQ(r.basePlaceOdds, 31);
    EXPECT_EQ(r.basePlaceRank, 20);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(r.specialMarks[k], 10 * (k + 1));
    EXPECT_EQ(r.overallMarks[0], 60);
    EXPECT_EQ(r.overallMarks[1], 70);
    EXPECT_EQ(r.overallMarks[3], kMissing);
    EXPECT_EQ(r.overallMarks[4], kMissing);
    // Five columns of whole number kept as they are, in contrast to the tenths around it.
    EXPECT_EQ(r.popularityIndex, 123);
    EXPECT_EQ(r.trainingIndex, 101);
    EXPECT_EQ(r.stableIndex, 202);
    EXPECT_EQ(r.trainingArrow, 30);
    EXPECT_EQ(r.stableRating, 40);
    EXPECT_EQ(r.jockeyTop2Rate, 125);
    EXPECT_EQ(r.surgeIndex, 420);
    EXPECT_EQ(r.hoofCode, 110);
    EXPECT_EQ(r.heavyTrackCode, 20);
    EXPECT_EQ(r.classCode, 270);
    // Variant 1 does not read the extended part at all, so its numbers stay kMissing even though
    // the line holds them.
    EXPECT_EQ(r.blinker, kMissing);
    EXPECT_EQ(r.weightCarried, kMissing);
    EXPECT_EQ(r.apprenticeCode, kMissing);
    EXPECT_TRUE(r.jockeyName.empty());
    EXPECT_TRUE(r.trainerName.empty());
    EXPECT_EQ(f.doc.ExtraTextsOf(r), nullptr);
    EXPECT_TRUE(f.doc.Day().runnerExtraTexts.empty());
    // Venue names are keyed by the plain code 5, not by the 50 stored in the record.
    EXPECT_EQ(f.doc.Day().venueNames.at(5), Sjis("05:東京"));
}

TEST(ParseRunnerLine, ExtendedFormUnderVariant2) {
    DocFixture f;
    f.doc.Day().kyaVariant = 2;
    f.doc.ParseRunnerLine(ExtendedRunnerLine());
    // Under variant 2 the extended part is read, but this line ends at column 168. Fields past the
    // end give 0 and empty text, not kMissing as under variant 1.
    f.doc.ParseRunnerLine(BasicRunnerLine());  // no extended part: 0 and empty
    const RunnerRecord& r = f.doc.Day().runners[0];
    EXPECT_EQ(r.idm, 523);
    EXPECT_EQ(r.blinker, 10);
    EXPECT_EQ(r.jockeyName, Sjis("山田太郎    "));
    // Tenths apply to this three-digit field as well, so "540" is held as 5400.
    EXPECT_EQ(r.weightCarried, 5400);
    EXPECT_EQ(r.apprenticeCode, 20);
    EXPECT_EQ(r.trainerName, Sjis("木村一夫    "));
    EXPECT_EQ(r.trainerBase, Sjis("美浦"));
    const RunnerExtraTexts* x = f.doc.ExtraTextsOf(r);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->extraTexts16[0].view(), "A               ");
    EXPECT_EQ(x->extraTexts8[0].view(), "B       ");
    // Eight-byte texts start at column 283, so number 4 begins at 283 + 4 * 8 = 315.
    EXPECT_EQ(x->extraTexts8[4].view(), "ZZZZZZZZ");
    const RunnerRecord& b = f.doc.Day().runners[1];
    EXPECT_EQ(b.blinker, 0);
    EXPECT_EQ(b.weightCarried, 0);
    EXPECT_TRUE(b.jockeyName.empty());
    EXPECT_TRUE(b.trainerBase.empty());
}

TEST(ParseRunnerLine, EveryLineGivesARecordAndRegistersItsVenue) {
    DocFixture f;
    // Even an empty line adds a record, with venue 0 and every number checked here 0.
    f.doc.ParseRunnerLine("");
    f.doc.ParseRunnerLine("11");
    f.doc.ParseRunnerLine(" 6");
    f.doc.ParseRunnerLine("06");  // same record twice
    f.doc.ParseRunnerLine("06");
    ASSERT_EQ(f.doc.Day().runners.size(), 5u);
    EXPECT_EQ(f.doc.Day().runners[0].venueCode, 0);
    EXPECT_EQ(f.doc.Day().runners[0].idm, 0);
    EXPECT_TRUE(f.doc.Day().runners[0].horseName.empty());
    // Five lines but three keys, 0, 11 and 6, since " 6" and "06" are one venue. Codes 0 and 11
    // have no name and are entered with an empty text.
    EXPECT_EQ(f.doc.Day().venueNames.size(), 3u);
    EXPECT_EQ(f.doc.Day().venueNames.at(0), "");
    EXPECT_EQ(f.doc.Day().venueNames.at(11), "");
    EXPECT_EQ(f.doc.Day().venueNames.at(6), Sjis("06:中山"));
}

TEST(ParseInfoLines, JoAndTyLayouts) {
    DocFixture f;
    // Filled with 9s instead of blanks, so that a field read from the wrong column shows up.
    std::string jo(89, '9');
    jo = Put(jo, 0, " 5265311 3");
    jo = Put(jo, 54, "  2.5 12.0  0.5 -1.5  3.3    18.4BC");
    f.doc.ParseInfoLine(jo);
    ASSERT_EQ(f.doc.Day().infos.size(), 1u);
    const InfoRecord& i = f.doc.Day().infos[0];
    EXPECT_EQ(i.venueCode, 50);  // a leading blank converts like a leading zero
    EXPECT_EQ(i.raceCode, 265311);
    EXPECT_EQ(i.horseNumber, 30);
    EXPECT_EQ(i.winOddsJo, 25);
    EXPECT_EQ(i.placeOddsJo, 120);
    EXPECT_EQ(i.cidTraining, 5);
    EXPECT_EQ(i.cidStable, -15);
    EXPECT_EQ(i.cidRaw, 33);
    // The three columns between " 3.3" and " 18.4" are blank, which makes cid missing. A letter,
    // as for lsRating, gives 0 instead.
    EXPECT_EQ(i.cid, kMissing);
    EXPECT_EQ(i.lsIndex, 184);
    EXPECT_EQ(i.lsRating, 0);  // "B" is no number
    EXPECT_EQ(i.em, 0);

    std::string ty(78, ' ');
    // Five-byte numbers follow the ten-byte key. The 99999 after "  5.5" fills columns 35 to 39,
    // and the total index starts at column 40.
    ty = Put(ty, 0, "0626531118 50.1  2.2  3.3  4.4  5.599999 66.61");
    f.doc.ParseLateInfoLine(ty);
    f.doc.ParseLateInfoLine(ty + " ");  // 79 bytes: skipped
    ASSERT_EQ(f.doc.Day().lateInfos.size(), 1u);
    const LateInfoRecord& t = f.doc.Day().lateInfos[0];
    EXPECT_EQ(t.venueCode, 60);
    EXPECT_EQ(t.horseNumber, 180);
    EXPECT_EQ(t.idm, 501);
    EXPECT_EQ(t.jockeyIndex, 22);
    EXPECT_EQ(t.infoIndex, 33);
    EXPECT_EQ(t.oddsIndex, 44);
    EXPECT_EQ(t.paddockIndex, 55);
    EXPECT_EQ(t.totalIndex, 666);  // columns 35-39 have no effect
    EXPECT_EQ(t.equipmentChange, 10);
}

TEST(ParseBaseOddsLine, Exactly955Bytes) {
    DocFixture f;
    // 955 bytes are 10 of key, 90 of win odds, 90 of place odds and 765 of quinella odds. At five
    // bytes each the last part holds 153 odds, the number of pairs among 18 horses.
    std::string oz(955, ' ');
    oz = Put(oz, 0, "0526531116");
    oz = Put(oz, 10, "  1.5");
    oz = Put(oz, 100, "  1.1");
    oz = Put(oz, 190, " 12.3");
    oz = Put(oz, 950, "999.9");
    f.doc.ParseBaseOddsLine(oz);
    // One byte less or more and the line is dropped without a record, so both of these must leave
    // the count at 1.
    f.doc.ParseBaseOddsLine(oz.substr(0, 954));
    f.doc.ParseBaseOddsLine(oz + " ");
    ASSERT_EQ(f.doc.Day().baseOdds.size(), 1u);
    const BaseOdds& b = f.doc.Day().baseOdds[0];
    EXPECT_EQ(b.venueCode, 50);
    EXPECT_EQ(b.raceCode, 265311);
    EXPECT_EQ(b.runnerCount, 160);
    EXPECT_EQ(b.winOddsText.size(), 90u);
    EXPECT_EQ(b.winOddsText.view().substr(0, 5), "  1.5");
    EXPECT_EQ(b.placeOddsText.view().substr(0, 5), "  1.1");
    EXPECT_EQ(b.quinellaOddsText.size(), 765u);
    EXPECT_EQ(b.quinellaOddsText.view().substr(0, 5), " 12.3");
    // The last odds stand at 190 + 760 = 950, which proves that the text reaches the very end of
    // the line.
    EXPECT_EQ(b.quinellaOddsText.view().substr(760), "999.9");
}

TEST(ParseProgramLine, LayoutAndConditionMapping) {
    std::string base(94, ' ');
    // Thirty-six bytes of key and codes: venue, race, twelve digits of date and time, four of
    // distance, three single codes, two of category, two of condition from column 29, then five
    // single codes.
    base = Put(base, 0, "05265311202612191540200012113A112345");
    base = Put(base, 36, Sjis("師走ステークス"));
    base = Put(base, 86, Sjis("第５回"));
    DocFixture f;
    f.doc.ParseProgramLine(base);
    const RaceProgram& p = f.doc.Day().programs[0];
    // Plain 5 here, where a runner record of the same venue holds 50; comparing the two needs the
    // factor of ten.
    EXPECT_EQ(p.venueCode, 5);
    EXPECT_EQ(p.raceCode, 265311);
    EXPECT_EQ(p.dateTimeText, "202612191540");
    EXPECT_EQ(p.distance, 2000);
    EXPECT_EQ(p.surfaceCode, 1);
    EXPECT_EQ(p.directionCode, 2);
    EXPECT_EQ(p.courseSideCode, 1);
    EXPECT_EQ(p.categoryCode, 13);
    EXPECT_EQ(p.conditionCode, 30);
    EXPECT_EQ(p.symbolCode, 1);
    EXPECT_EQ(p.sexRestrictionCode, 2);
    EXPECT_EQ(p.designationCode, 3);
    EXPECT_EQ(p.weightRuleCode, 4);
    EXPECT_EQ(p.gradeCode, 5);
    EXPECT_EQ(p.raceName.size(), 50u);
    // Three full-width characters take six bytes, and the two blanks that fill the field to eight
    // are kept.
    EXPECT_EQ(p.tailText, Sjis("第５回  "));

    struct Case {
        const char* text;
        // A1 to A3 and OP map to fixed codes, and two digits are taken as a number. A blank or
        // unlisted text such as A5, OX or B1 gives 0.
        int code;
    } cases[] = {{"A1", 30}, {"A2", 40}, {"A3", 50}, {"A5", 0}, {"OP", 90},
                 {"05", 5},  {"16", 16}, {"  ", 0},  {"OX", 0}, {"B1", 0}};
    for (const auto& c : cases) {
        // A new document for each case, so programs[0] is the line just parsed.
        DocFixture g;
        g.doc.ParseProgramLine(Put(base, 29, c.text));
        EXPECT_EQ(g.doc.Day().programs[0].conditionCode, c.code) << c.text;
    }
    DocFixture s;
    // Cut right after the last code: the grade at column 35 is still read, while the name and the
    // tail text come out empty.
    s.doc.ParseProgramLine(base.substr(0, 36));
    EXPECT_TRUE(s.doc.Day().programs[0].raceName.empty());
    EXPECT_TRUE(s.doc.Day().programs[0].tailText.empty());
    EXPECT_EQ(s.doc.Day().programs[0].gradeCode, 5);
}

}  // namespace
