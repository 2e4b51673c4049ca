/*
 * Turns one line of a data file into one record, cutting fields at fixed byte columns. ParseLine
 * picks the parser by file type after applying the venue filter. Runner and programme lines give a
 * record whatever their length, while the other three types are dropped unless their length is
 * exact. Most decimal fields are stored as 16-bit tenths, but programme lines store plain numbers,
 * so the same code can have two scales.
 */
#include "data/FieldConvert.h"
#include "data/NuvraDoc.h"

namespace {

// Cuts fields out of one line by 0-based start column and width.
struct Line {
    // Only a view: the file's buffer must outlive the parsing, and text that is to be kept has to
    // be copied into the record.
    std::string_view text;
    std::string_view Field(std::size_t start, std::size_t width) const {
        return FieldText(text, start, width);
    }
    // Keeps one decimal as an integer: "12.3" becomes 123. Whole numbers are scaled too, so horse
    // "03" is 30 and venue "05" is 50.
    std::int16_t Tenths(std::size_t start, std::size_t width) const {
        return ParseScaled(Field(start, width), 10);
    }
    std::int16_t Plain(std::size_t start, std::size_t width) const {
        return ParseScaled(Field(start, width), 1);
    }
    std::int32_t Integer(std::size_t start, std::size_t width) const {
        return ParseInteger(Field(start, width));
    }
};

}  // namespace

void CNuvraDoc::ParseRunnerLine(std::string_view text) {
    const Line l{text};
    RunnerRecord& r = runners.emplace_back();
    r.venueCode = l.Tenths(0, 2);
    // Takes the venue in tenths, the same scale ParseLine uses when it registers the venue of a
    // runner line it filters out.
    RegisterVenue(r.venueCode);
    r.raceCode = l.Integer(2, 6);
    r.horseNumber = l.Tenths(8, 2);
    r.horseCode = l.Integer(10, 8);
    r.horseName.Assign(l.Field(18, 36));
    r.idm = l.Tenths(54, 5);
    r.jockeyIndex = l.Tenths(59, 5);
    r.infoIndex = l.Tenths(64, 5);
    r.totalIndex = l.Tenths(84, 5);
    r.runningStyle = l.Tenths(89, 1);
    r.distanceAptitude = l.Tenths(90, 1);
    r.improvement = l.Tenths(91, 1);
    r.rotation = l.Tenths(92, 3);
    r.baseWinOdds = l.Tenths(95, 5);
    r.baseWinRank = l.Tenths(100, 2);
    r.basePlaceOdds = l.Tenths(102, 5);
    r.basePlaceRank = l.Tenths(107, 2);
    // Five fields of three bytes start at 109, 112, 115, 118 and 121; the next five follow at once
    // from 124.
    for (int k = 0; k < 5; ++k) r.specialMarks[k] = l.Tenths(109 + 3 * k, 3);
    for (int k = 0; k < 5; ++k) r.overallMarks[k] = l.Tenths(124 + 3 * k, 3);
    r.popularityIndex = l.Integer(139, 5);
    r.trainingIndex = l.Tenths(144, 5);
    r.stableIndex = l.Tenths(149, 5);
    r.trainingArrow = l.Tenths(154, 1);
    r.stableRating = l.Tenths(155, 1);
    r.jockeyTop2Rate = l.Tenths(156, 4);
    r.surgeIndex = l.Tenths(160, 3);
    r.hoofCode = l.Tenths(163, 2);
    r.heavyTrackCode = l.Tenths(165, 1);
    r.classCode = l.Tenths(166, 2);
    // Only this variant has the columns from 170 on. ReadLines tests the same value when it
    // reserves runnerExtraTexts, so kyaVariant must be set before reading.
    if (kyaVariant == 2) {
        r.blinker = l.Tenths(170, 1);
        r.jockeyName.Assign(l.Field(171, 12));
        r.weightCarried = l.Tenths(183, 3);
        r.apprenticeCode = l.Tenths(186, 1);
        r.trainerName.Assign(l.Field(187, 12));
        r.trainerBase.Assign(l.Field(199, 4));
        // Taken before the new entry is added, so the old size is that entry's index. The
        // reference r stays valid, because it is runnerExtraTexts that grows and not runners.
        r.extraTextsIndex = static_cast<std::int32_t>(runnerExtraTexts.size());
        RunnerExtraTexts& x = runnerExtraTexts.emplace_back();
        for (int k = 0; k < 5; ++k) x.extraTexts16[k].Assign(l.Field(203 + 16 * k, 16));
        // The first group ends at 203 + 5 * 16 = 283, where this one begins.
        for (int k = 0; k < 5; ++k) x.extraTexts8[k].Assign(l.Field(283 + 8 * k, 8));
    } else {
        // These are marked missing so that an absent column is not taken for a real zero.
        r.blinker = kMissing;
        r.weightCarried = kMissing;
        r.apprenticeCode = kMissing;
    }
}

void CNuvraDoc::ParseInfoLine(std::string_view text) {
    // The last field is column 88, one byte wide, so a full line has 89 bytes. ReadLines has
    // already cut off the line end, including the carriage return.
    if (text.size() != 89) return;
    const Line l{text};
    InfoRecord& r = infos.emplace_back();
    r.venueCode = l.Tenths(0, 2);
    r.raceCode = l.Integer(2, 6);
    r.horseNumber = l.Tenths(8, 2);
    r.winOddsJo = l.Tenths(54, 5);
    r.placeOddsJo = l.Tenths(59, 5);
    r.cidTraining = l.Tenths(64, 5);
    r.cidStable = l.Tenths(69, 5);
    r.cidRaw = l.Tenths(74, 5);
    r.cid = l.Tenths(79, 3);
    r.lsIndex = l.Tenths(82, 5);
    r.lsRating = l.Tenths(87, 1);
    r.em = l.Tenths(88, 1);
}

void CNuvraDoc::ParseLateInfoLine(std::string_view text) {
    if (text.size() != 78) return;
    const Line l{text};
    LateInfoRecord& r = lateInfos.emplace_back();
    r.venueCode = l.Tenths(0, 2);
    r.raceCode = l.Integer(2, 6);
    r.horseNumber = l.Tenths(8, 2);
    r.idm = l.Tenths(10, 5);
    r.jockeyIndex = l.Tenths(15, 5);
    r.infoIndex = l.Tenths(20, 5);
    r.oddsIndex = l.Tenths(25, 5);
    r.paddockIndex = l.Tenths(30, 5);
    r.totalIndex = l.Tenths(40, 5);
    r.equipmentChange = l.Tenths(45, 1);
}

void CNuvraDoc::ParseBaseOddsLine(std::string_view text) {
    // The fields fill the line exactly: 10 + 90 = 100, 100 + 90 = 190 and 190 + 765 = 955. The
    // three odds blocks are stored as text and not converted here.
    if (text.size() != 955) return;
    const Line l{text};
    BaseOdds& r = baseOdds.emplace_back();
    r.venueCode = l.Tenths(0, 2);
    r.raceCode = l.Integer(2, 6);
    r.runnerCount = l.Tenths(8, 2);
    r.winOddsText.Assign(l.Field(10, 90));
    r.placeOddsText.Assign(l.Field(100, 90));
    r.quinellaOddsText.Assign(l.Field(190, 765));
}

void CNuvraDoc::ParseProgramLine(std::string_view text) {
    const Line l{text};
    RaceProgram& r = programs.emplace_back();
    // Plain, not tenths: venue "05" is 5 here but 50 in a runner record. ParseLine allows for this
    // by dividing the others by 10 before it compares them with the filter.
    r.venueCode = l.Plain(0, 2);
    r.raceCode = l.Integer(2, 6);
    r.dateTimeText.Assign(l.Field(8, 12));
    r.distance = l.Plain(20, 4);
    r.surfaceCode = l.Plain(24, 1);
    r.directionCode = l.Plain(25, 1);
    r.courseSideCode = l.Plain(26, 1);
    r.categoryCode = l.Plain(27, 2);
    std::string_view condition = l.Field(29, 2);
    // Letter codes hold no leading number to convert, so the known ones are replaced by digits
    // first: A1 gives 30 and OP gives 90. Other texts pass on unchanged.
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
    r.symbolCode = l.Plain(31, 1);
    r.sexRestrictionCode = l.Plain(32, 1);
    r.designationCode = l.Plain(33, 1);
    r.weightRuleCode = l.Plain(34, 1);
    r.gradeCode = l.Plain(35, 1);
    r.raceName.Assign(l.Field(36, 50));
    r.tailText.Assign(l.Field(86, 8));
}
