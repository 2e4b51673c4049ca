#include "document/RunnerKeys.h"

#include "data/KeyedCsv.h"
#include "data/Records.h"
#include "document/NuvraDoc.h"

namespace {
constexpr std::size_t kKeysShown = 5;
}

void RunnerKeyCheck::AddRace(const CNuvraDoc& doc) {
    const RaceKey race = doc.SelectedRaceKey();
    for (const RunnerEntry& e : doc.Rows()) {
        if (e.horseNumber == kMissing) continue;
        const int horse = e.horseNumber / 10;
        if (seen_.emplace(doc.RaceDate(), race.venue, race.race, horse).second) continue;
        ++repeated_;
        if (first_.size() < kKeysShown)
            first_.push_back(doc.RaceDate() + " " + keyed_csv::TwoDigits(race.venue) + " " +
                             std::to_string(race.race) + "R " + std::to_string(horse));
    }
}

void RunnerKeyCheck::NextDay() {
    seen_.clear();
}

void RunnerKeyCheck::Take(const RunnerKeyCheck& other) {
    repeated_ += other.repeated_;
    for (const std::string& key : other.first_)
        if (first_.size() < kKeysShown) first_.push_back(key);
}
