#pragma once

#include <array>
#include <cstdint>
#include <string>

class CNuvraDoc;

// The base odds of the current race, cut from its odds record into tenths. Only a whole,
// successful load is ever drawn: after a failure every table is zero and `loaded` is false.
struct RaceOdds {
    static constexpr int kHorses = 18;
    static constexpr int kPairs = 153;

    bool loaded = false;
    // The record's runner count / 10, truncated, as found (a damaged record may hold any value);
    // set as soon as a record is found, also when its texts then fail.
    int runnerCount = 0;
    std::array<std::int16_t, kHorses> winOdds{};      // horse k at k - 1
    std::array<std::int16_t, kHorses> placeOdds{};    // horse k at k - 1
    std::array<std::int16_t, kPairs> quinellaOdds{};  // in pair order, see QuinellaIndex

    // The horses that are drawn and exported: the runner count limited to 0 .. 18, and 0 while
    // nothing is loaded, so nothing reads the tables then.
    int Horses() const;
};

// Why a load failed. Every failure shows the same message (NoOddsMessage).
enum class OddsLoad {
    Loaded,
    NoOddsRecords,    // the document holds no odds record
    NoCurrentRace,    // the race has no rows
    NoRecordForRace,  // no record has the race's venue and race code
    BadWinText,       // the win text is not 90 bytes
    BadPlaceText,     // the place text is not 90 bytes
    BadQuinellaText,  // the quinella text is not 765 bytes
};

// True when a record was found, so the quinella heading follows its runner count even though
// the load may have failed on its texts.
constexpr bool FoundRecord(OddsLoad result) {
    return result == OddsLoad::Loaded || result == OddsLoad::BadWinText ||
           result == OddsLoad::BadPlaceText || result == OddsLoad::BadQuinellaText;
}

// Finds the first odds record of the current race (venue compared as stored, x10) and cuts its
// three texts into 5-byte pieces. `odds` is reset first; it holds the odds only on success.
OddsLoad LoadRaceOdds(const CNuvraDoc& doc, RaceOdds& odds);

// The position of the pair a < b (horses 1 .. 18) in the pair order 1-2, 1-3, .., 1-18, 2-3,
// .., 17-18; -1 for any other pair, so a damaged count or axis never indexes outside the table.
int QuinellaIndex(int a, int b);

// "馬連" above 8 runners, "枠連" otherwise (Shift-JIS).
std::string QuinellaHeading(int runnerCount);

// The message shown when the race has no usable odds (Shift-JIS, lines separated by "\n").
const std::string& NoOddsMessage();
