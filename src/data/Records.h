#pragma once

#include <cstdint>
#include <string>

#include "data/FixedText.h"

// The missing marker of every scaled 16-bit field.
constexpr std::int16_t kMissing = -32768;

// The fields of a runner that a runner record and a row of the selected race share.
struct RunnerFields {
    std::int16_t venueCode = 0;  // x10
    std::int32_t raceCode = 0;
    std::int16_t horseNumber = 0;  // x10
    std::int32_t horseCode = 0;
    FixedText<36> horseName;
    std::int16_t idm = 0;
    std::int16_t jockeyIndex = 0;
    std::int16_t infoIndex = 0;
    std::int16_t totalIndex = 0;
    std::int16_t runningStyle = 0;
    std::int16_t distanceAptitude = 0;
    std::int16_t improvement = 0;
    std::int16_t rotation = 0;
    std::int16_t baseWinOdds = 0;
    std::int16_t baseWinRank = 0;
    std::int16_t basePlaceOdds = 0;
    std::int16_t basePlaceRank = 0;
    std::int16_t specialMarks[5] = {};
    std::int16_t overallMarks[5] = {};
    std::int32_t popularityIndex = 0;  // not scaled
    std::int16_t trainingIndex = 0;
    std::int16_t stableIndex = 0;
    std::int16_t trainingArrow = 0;
    std::int16_t stableRating = 0;
    std::int16_t jockeyTop2Rate = 0;
    std::int16_t surgeIndex = 0;
    std::int16_t hoofCode = 0;
    std::int16_t heavyTrackCode = 0;
    std::int16_t classCode = 0;
    // Extended form only.
    std::int16_t blinker = 0;
    FixedText<12> jockeyName;
    std::int16_t weightCarried = 0;  // hundredths of a kilogram
    std::int16_t apprenticeCode = 0;
    FixedText<12> trainerName;
    FixedText<4> trainerBase;
};

// One line of the runner data file (KYA basic or KYB extended form).
struct RunnerRecord : RunnerFields {
    // The ten extra texts of the extended form are kept beside the records, in
    // CNuvraDoc::runnerExtraTexts, so that a basic-form record does not carry them empty.
    std::int32_t extraTextsIndex = -1;
};

// The extra texts of one extended-form runner line (columns 203-322); kept, never read again.
struct RunnerExtraTexts {
    FixedText<16> extraTexts16[5];
    FixedText<8> extraTexts8[5];
};

// One line of the information file (JO).
struct InfoRecord {
    std::int16_t venueCode = 0;
    std::int32_t raceCode = 0;
    std::int16_t horseNumber = 0;
    std::int16_t winOddsJo = 0;
    std::int16_t placeOddsJo = 0;
    std::int16_t cidTraining = 0;
    std::int16_t cidStable = 0;
    std::int16_t cidRaw = 0;
    std::int16_t cid = 0;
    std::int16_t lsIndex = 0;
    std::int16_t lsRating = 0;
    std::int16_t em = 0;
};

// One line of the just-before-race information file (TY).
struct LateInfoRecord {
    std::int16_t venueCode = 0;
    std::int32_t raceCode = 0;
    std::int16_t horseNumber = 0;
    std::int16_t idm = 0;
    std::int16_t jockeyIndex = 0;
    std::int16_t infoIndex = 0;
    std::int16_t oddsIndex = 0;
    std::int16_t paddockIndex = 0;
    std::int16_t totalIndex = 0;
    std::int16_t equipmentChange = 0;
};

// One line of the base-odds file (OZ); the odds stay text until the odds window cuts them.
struct BaseOdds {
    std::int16_t venueCode = 0;
    std::int32_t raceCode = 0;
    std::int16_t runnerCount = 0;  // x10
    FixedText<90> winOddsText;
    FixedText<90> placeOddsText;
    FixedText<765> quinellaOddsText;
};

// One line of the race programme file (BA); numbers are plain (scale 1).
struct RaceProgram {
    std::int16_t venueCode = 0;  // plain
    std::int32_t raceCode = 0;
    FixedText<12> dateTimeText;
    std::int16_t distance = 0;
    std::int16_t surfaceCode = 0;
    std::int16_t directionCode = 0;
    std::int16_t courseSideCode = 0;
    std::int16_t categoryCode = 0;
    std::int16_t conditionCode = 0;
    std::int16_t symbolCode = 0;
    std::int16_t sexRestrictionCode = 0;
    std::int16_t designationCode = 0;
    std::int16_t weightRuleCode = 0;
    std::int16_t gradeCode = 0;
    FixedText<50> raceName;
    FixedText<8> tailText;
};

// One runner of the selected race: the runner record (without its extra texts, which an
// entry never carries) widened by the merged information values and the bracket.
struct RunnerEntry : RunnerFields {
    // Information (JO) part.
    std::int16_t winOddsJo = kMissing;
    std::int16_t placeOddsJo = kMissing;
    std::int16_t cidTraining = kMissing;
    std::int16_t cidStable = kMissing;
    std::int16_t cidRaw = kMissing;
    std::int16_t cid = kMissing;
    std::int16_t lsIndex = kMissing;
    std::int16_t lsRating = kMissing;
    std::int16_t em = kMissing;
    // Just-before (TY) part.
    std::int16_t paddockIndexTy = kMissing;
    std::int16_t equipmentChangeTy = kMissing;
    std::int16_t idmTy = kMissing;
    std::int16_t jockeyIndexTy = kMissing;
    std::int16_t infoIndexTy = kMissing;
    std::int16_t oddsIndexTy = kMissing;
    std::int16_t totalIndexTy = kMissing;
    std::int16_t bracketNumber = kMissing;
    // The row's place in the race before any sort: what the race's figure and rank values
    // are kept by.
    std::uint16_t rowInRace = 0;

    RunnerEntry() = default;
    // Copies the runner part; the merged parts and the bracket start missing.
    explicit RunnerEntry(const RunnerRecord& r) : RunnerFields(r) {}
};

// The race label of a race code: the last two characters of its decimal text plus "R".
std::string RaceLabel(std::int32_t raceCode);
