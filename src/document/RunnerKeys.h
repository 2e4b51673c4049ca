#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

class CNuvraDoc;

// The runners' keys (日付, 場コード, レース, 馬番) as the analysis forms key their rows, and the
// runners whose key an earlier runner already took: a damaged or generated file can repeat a
// horse number within a race, and a table keyed on it would lose one of them.
class RunnerKeyCheck {
  public:
    // The selected race's rows. A runner without a horse number has no key to repeat.
    void AddRace(const CNuvraDoc& doc);
    // The keys of the day before are forgotten (each holds its date; a day written again
    // replaces its rows).
    void NextDay();
    // Another check's findings after this one's (a day counted apart and kept).
    void Take(const RunnerKeyCheck& other);

    // The runners that repeat a key, and the first five such keys ("2026-12-19 05 11R 3").
    std::size_t Repeated() const { return repeated_; }
    const std::vector<std::string>& FirstRepeated() const { return first_; }

  private:
    // By date, the keys (venue, race, horse) each packed into one number: a day's 50,000
    // runners are checked in a moment.
    std::map<std::string, std::unordered_set<std::uint64_t>> seen_;
    std::size_t repeated_ = 0;
    std::vector<std::string> first_;
};
