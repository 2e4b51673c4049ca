/*
 * Counts the runners whose date, venue, race and horse number were already taken. AddRace enters
 * the selected race's rows into the set of its date and records each key that is refused; NextDay
 * drops the sets but keeps the findings.
 */
#include "document/RunnerKeys.h"

#include "data/KeyedCsv.h"
#include "data/Records.h"
#include "document/NuvraDoc.h"

namespace {
constexpr std::size_t kKeysShown = 5;
}

void RunnerKeyCheck::AddRace(const CNuvraDoc& doc) {
    const RaceKey race = doc.SelectedRaceKey();
    std::unordered_set<std::uint64_t>& seen = seen_[doc.RaceDate()];
    // A venue and a horse number fit 16 bits, a race 32 (the document's codes).
    const std::uint64_t raceBits =
        static_cast<std::uint64_t>(static_cast<std::uint16_t>(race.venue)) << 48 |
        static_cast<std::uint64_t>(static_cast<std::uint32_t>(race.race)) << 16;
    for (const RunnerEntry& e : doc.Rows()) {
        if (e.horseNumber == kMissing) continue;
        const int horse = e.horseNumber / 10;
        // A horse number that stands three times in a race counts as two repeats.
        if (seen.insert(raceBits | static_cast<std::uint16_t>(horse)).second) continue;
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
    // Only findings are merged, not the key sets, so a key held by both checks is not noticed
    // here.
    repeated_ += other.repeated_;
    for (const std::string& key : other.first_)
        if (first_.size() < kKeysShown) first_.push_back(key);
}
