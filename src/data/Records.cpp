#include "data/Records.h"

#include <cstdio>

RunnerEntry::RunnerEntry(const RunnerRecord& r)
    : venueCode(r.venueCode),
      raceCode(r.raceCode),
      horseNumber(r.horseNumber),
      horseCode(r.horseCode),
      horseName(r.horseName),
      idm(r.idm),
      jockeyIndex(r.jockeyIndex),
      infoIndex(r.infoIndex),
      totalIndex(r.totalIndex),
      runningStyle(r.runningStyle),
      distanceAptitude(r.distanceAptitude),
      improvement(r.improvement),
      rotation(r.rotation),
      baseWinOdds(r.baseWinOdds),
      baseWinRank(r.baseWinRank),
      basePlaceOdds(r.basePlaceOdds),
      basePlaceRank(r.basePlaceRank),
      popularityIndex(r.popularityIndex),
      trainingIndex(r.trainingIndex),
      stableIndex(r.stableIndex),
      trainingArrow(r.trainingArrow),
      stableRating(r.stableRating),
      jockeyTop2Rate(r.jockeyTop2Rate),
      surgeIndex(r.surgeIndex),
      hoofCode(r.hoofCode),
      heavyTrackCode(r.heavyTrackCode),
      classCode(r.classCode),
      blinker(r.blinker),
      jockeyName(r.jockeyName),
      weightCarried(r.weightCarried),
      apprenticeCode(r.apprenticeCode),
      trainerName(r.trainerName),
      trainerBase(r.trainerBase) {
    for (int k = 0; k < 5; ++k) {
        specialMarks[k] = r.specialMarks[k];
        overallMarks[k] = r.overallMarks[k];
    }
}

std::string RaceLabel(std::int32_t raceCode) {
    char digits[16];
    int n = std::snprintf(digits, sizeof digits, "%d", static_cast<int>(raceCode));
    std::string label = n > 2 ? std::string(digits + n - 2, 2) : std::string(digits, n);
    label += 'R';
    return label;
}
