#pragma once

#include <cstdio>
#include <string>

#include "CoreTestSupport.h"
#include "data/Records.h"
#include "document/RaceOdds.h"

// A race of the document and its odds record. Win odds of horse k are k + 0.5 (k*10 + 5
// tenths), place odds k + 0.2, pair q of the pair order q + 1.0, so every value names its slot.
struct OddsFixture : DocFixture {
    static constexpr int kVenue = 50;  // x10, as the records hold it
    static constexpr std::int32_t kRace = 261211;

    static std::string Piece(int tenths) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%5.1f", tenths / 10.0);
        return buf;
    }
    static BaseOdds Record(int runnerCountTimes10) {
        BaseOdds r;
        r.venueCode = kVenue;
        r.raceCode = kRace;
        r.runnerCount = static_cast<std::int16_t>(runnerCountTimes10);
        std::string win, place, pairs;
        for (int k = 1; k <= 18; ++k) win += Piece(k * 10 + 5), place += Piece(k * 10 + 2);
        for (int q = 0; q < 153; ++q) pairs += Piece(q * 10 + 10);
        r.winOddsText.Assign(win);
        r.placeOddsText.Assign(place);
        r.quinellaOddsText.Assign(pairs);
        return r;
    }
    // Rows for horses 1..runners of the race, bracket = horse number.
    void SetRace(int runners) {
        RowsOf(doc).clear();
        for (int k = 1; k <= runners; ++k) {
            RunnerEntry e;
            e.venueCode = kVenue;
            e.raceCode = kRace;
            e.horseNumber = static_cast<std::int16_t>(k * 10);
            e.bracketNumber = static_cast<std::int16_t>(k <= 8 ? k : 8);
            RowsOf(doc).push_back(e);
        }
    }
    // A race of `runners` with its record, loaded.
    RaceOdds Loaded(int runners) {
        SetRace(runners);
        doc.Day().baseOdds = {Record(runners * 10)};
        RaceOdds odds;
        LoadRaceOdds(doc, odds);
        return odds;
    }
};
