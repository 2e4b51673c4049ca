/*
 * Turns text lines of fixed columns into records of day_, one method per kind of line, each
 * appending one record for a line it accepts. The cutters in Line differ in scale: Tenths stores
 * ten times the number, Plain the number itself. Nothing is joined here; runner, info and
 * late-info records carry venue, race and horse number, by which the selected race is later put
 * together.
 */
#include "data/FieldConvert.h"
#include "document/NuvraDoc.h"

namespace {

// Cuts fields out of one line by 0-based start column and width. Inlined into the parsers,
// where the columns and widths are constants: a runner line has some fifty fields.
struct Line {
    std::string_view text;
    [[gnu::always_inline]] std::string_view Field(std::size_t start, std::size_t width) const {
        return FieldText(text, start, width);
    }
    // The text "05" gives 50. Runner records keep venue codes and horse numbers this way, so KeyOf
    // divides them by 10 again.
    template <std::size_t W>
    [[gnu::always_inline]] std::int16_t Tenths(std::size_t start) const {
        return ParseScaledField<W>(text, start, 10);
    }
    template <std::size_t W>
    [[gnu::always_inline]] std::int16_t Plain(std::size_t start) const {
        return ParseScaledField<W>(text, start, 1);
    }
    [[gnu::always_inline]] std::int32_t Integer(std::size_t start, std::size_t width) const {
        return ParseInteger(Field(start, width));
    }
};

}  // namespace

void CNuvraDoc::ParseRunnerLine(std::string_view text) {
    const Line l{text};
    RunnerRecord& r = day_.runners.emplace_back();
    r.venueCode = l.Tenths<2>(0);
    RegisterVenue(r.venueCode);
    // Six digits that are taken apart later: 265311 is year 26, meeting 5, day 3, race 11. A
    // leading zero is lost in the number, so the title pads it back to six.
    r.raceCode = l.Integer(2, 6);
    r.horseNumber = l.Tenths<2>(8);
    r.horseCode = l.Integer(10, 8);
    r.horseName.Assign(l.Field(18, 36));
    r.idm = l.Tenths<5>(54);
    r.jockeyIndex = l.Tenths<5>(59);
    r.infoIndex = l.Tenths<5>(64);
    r.totalIndex = l.Tenths<5>(84);
    r.runningStyle = l.Tenths<1>(89);
    r.distanceAptitude = l.Tenths<1>(90);
    r.improvement = l.Tenths<1>(91);
    r.rotation = l.Tenths<3>(92);
    r.baseWinOdds = l.Tenths<5>(95);
    r.baseWinRank = l.Tenths<2>(100);
    r.basePlaceOdds = l.Tenths<5>(102);
    r.basePlaceRank = l.Tenths<2>(107);
    // The starts are 109, 112, 115, 118 and 121; the last mark ends right before 124, where the
    // next five begin.
    for (int k = 0; k < 5; ++k) r.specialMarks[k] = l.Tenths<3>(109 + 3 * k);
    for (int k = 0; k < 5; ++k) r.overallMarks[k] = l.Tenths<3>(124 + 3 * k);
    r.popularityIndex = l.Integer(139, 5);
    r.trainingIndex = l.Tenths<5>(144);
    r.stableIndex = l.Tenths<5>(149);
    r.trainingArrow = l.Tenths<1>(154);
    r.stableRating = l.Tenths<1>(155);
    r.jockeyTop2Rate = l.Tenths<4>(156);
    r.surgeIndex = l.Tenths<3>(160);
    r.hoofCode = l.Tenths<2>(163);
    r.heavyTrackCode = l.Tenths<1>(165);
    r.classCode = l.Tenths<2>(166);
    // Only this variant is read beyond column 169. For the others the numbers are set to kMissing,
    // and the names and extra texts are not filled.
    if (day_.kyaVariant == 2) {
        r.blinker = l.Tenths<1>(170);
        r.jockeyName.Assign(l.Field(171, 12));
        r.weightCarried = l.Tenths<3>(183);
        r.apprenticeCode = l.Tenths<1>(186);
        r.trainerName.Assign(l.Field(187, 12));
        r.trainerBase.Assign(l.Field(199, 4));
        // Taken before the append, so it is the new element's index: with 3 entries stored it is
        // 3. After the append it would point one too far.
        r.extraTextsIndex = static_cast<std::int32_t>(day_.runnerExtraTexts.size());
        RunnerExtraTexts& x = day_.runnerExtraTexts.emplace_back();
        for (int k = 0; k < 5; ++k) x.extraTexts16[k].Assign(l.Field(203 + 16 * k, 16));
        for (int k = 0; k < 5; ++k) x.extraTexts8[k].Assign(l.Field(283 + 8 * k, 8));
    } else {
        r.blinker = kMissing;
        r.weightCarried = kMissing;
        r.apprenticeCode = kMissing;
    }
}

void CNuvraDoc::ParseInfoLine(std::string_view text) {
    // Tested before the append, so a line of another length leaves no blank record. The last
    // field, at column 88, ends the 89 characters.
    if (text.size() != 89) return;
    const Line l{text};
    InfoRecord& r = day_.infos.emplace_back();
    r.venueCode = l.Tenths<2>(0);
    r.raceCode = l.Integer(2, 6);
    r.horseNumber = l.Tenths<2>(8);
    r.winOddsJo = l.Tenths<5>(54);
    r.placeOddsJo = l.Tenths<5>(59);
    r.cidTraining = l.Tenths<5>(64);
    r.cidStable = l.Tenths<5>(69);
    r.cidRaw = l.Tenths<5>(74);
    r.cid = l.Tenths<3>(79);
    r.lsIndex = l.Tenths<5>(82);
    r.lsRating = l.Tenths<1>(87);
    r.em = l.Tenths<1>(88);
}

void CNuvraDoc::ParseLateInfoLine(std::string_view text) {
    if (text.size() != 78) return;
    const Line l{text};
    LateInfoRecord& r = day_.lateInfos.emplace_back();
    r.venueCode = l.Tenths<2>(0);
    r.raceCode = l.Integer(2, 6);
    r.horseNumber = l.Tenths<2>(8);
    r.idm = l.Tenths<5>(10);
    r.jockeyIndex = l.Tenths<5>(15);
    r.infoIndex = l.Tenths<5>(20);
    r.oddsIndex = l.Tenths<5>(25);
    r.paddockIndex = l.Tenths<5>(30);
    r.totalIndex = l.Tenths<5>(40);
    r.equipmentChange = l.Tenths<1>(45);
}

void CNuvraDoc::ParseBaseOddsLine(std::string_view text) {
    // The three texts follow one another without a gap, 10 + 90 = 100, 100 + 90 = 190 and 190 +
    // 765 = 955, and are stored uncut.
    if (text.size() != 955) return;
    const Line l{text};
    BaseOdds& r = day_.baseOdds.emplace_back();
    r.venueCode = l.Tenths<2>(0);
    r.raceCode = l.Integer(2, 6);
    r.runnerCount = l.Tenths<2>(8);
    r.winOddsText.Assign(l.Field(10, 90));
    r.placeOddsText.Assign(l.Field(100, 90));
    r.quinellaOddsText.Assign(l.Field(190, 765));
}

void CNuvraDoc::ParseProgramLine(std::string_view text) {
    const Line l{text};
    RaceProgram& r = day_.programs.emplace_back();
    // Unlike the other records, the program holds the venue unscaled: "05" is 5 here and 50 in a
    // runner record, so the two cannot be compared directly.
    r.venueCode = l.Plain<2>(0);
    r.raceCode = l.Integer(2, 6);
    r.dateTimeText.Assign(l.Field(8, 12));
    r.distance = l.Plain<4>(20);
    r.surfaceCode = l.Plain<1>(24);
    r.directionCode = l.Plain<1>(25);
    r.courseSideCode = l.Plain<1>(26);
    r.categoryCode = l.Plain<2>(27);
    // Four lettered conditions are replaced by digits so that ParseScaled yields a number: "A2"
    // becomes 40 and "OP" becomes 90, for example. Text that matches none of the four is passed on
    // as it stands.
    std::string_view condition = l.Field(29, 2);
    if (!condition.empty() && condition[0] == 'A') {
        if (condition == "A1")
            condition = "30";
        else if (condition == "A2")
            condition = "40";
        else if (condition == "A3")
            condition = "50";
    } else if (condition == "OP") {
        condition = "90";
    }
    r.conditionCode = ParseScaled(condition, 1);
    r.symbolCode = l.Plain<1>(31);
    r.sexRestrictionCode = l.Plain<1>(32);
    r.designationCode = l.Plain<1>(33);
    r.weightRuleCode = l.Plain<1>(34);
    r.gradeCode = l.Plain<1>(35);
    r.raceName.Assign(l.Field(36, 50));
    r.tailText.Assign(l.Field(86, 8));
}
