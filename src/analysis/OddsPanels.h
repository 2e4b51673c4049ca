#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/HorseLabel.h"
#include "data/Rgb.h"
#include "document/RaceOdds.h"

struct RunnerEntry;

// The quinella forms of the odds window.
constexpr int kQuinellaStandard = 0;  // the axis and the partners numbered above it
constexpr int kQuinellaAll = 1;       // the axis against every other horse

// Odds in tenths as shown: v x 0.1 (single precision) with one decimal, 23 -> "2.3", 0 -> "0.0".
std::string OddsText(std::int16_t v);

// The colour of odds of 1000 and more: one the black panel shows, unlike the three below.
constexpr Rgb kLongOddsColour{255, 128, 255};

// By the text's length: 3 green, 4 yellow, 5 cyan, anything longer kLongOddsColour, so odds
// under 10, under 100, under 1000 and larger ones differ.
Rgb OddsTextColour(std::string_view text);

// One row of an odds panel. `slot` is the row's position from the top (17 pixels each). The
// axis band of a quinella panel carries the axis label and no odds.
struct OddsRow {
    int slot = 0;
    int horse = 0;
    HorseLabel label;
    bool axisBand = false;
    std::int16_t odds = 0;
    std::string oddsText;
    Rgb oddsColour;
};

// Horses 1 .. Horses(): their win or place odds, one row each.
std::vector<OddsRow> WinRows(const RaceOdds& odds, const std::vector<RunnerEntry>& entries);
std::vector<OddsRow> PlaceRows(const RaceOdds& odds, const std::vector<RunnerEntry>& entries);

// The odds of `axis` with every other horse, ordered by partner number (Horses() - 1 values);
// empty while nothing is loaded or the axis is not one of the horses.
std::vector<std::int16_t> AxisPartnerOdds(const RaceOdds& odds, int axis);

// Standard form: the axis band in slot 0, then the partners above the axis in slots 1, 2, ..
// All form: horse i + 1 in slot i, the axis as a band.
// Another form, odds not loaded or an axis that is not one of the horses: no rows, the panel
// stays blank.
std::vector<OddsRow> QuinellaRows(const RaceOdds& odds, const std::vector<RunnerEntry>& entries,
                                  int form, int axis);

// ▲ and ▼: the axis steps through 1 .. Horses() - 1 and wraps at both ends. With fewer than
// two horses (or nothing loaded) there is no partner to step to and the axis stays on 1.
int NextAxis(const RaceOdds& odds, int axis);
int PreviousAxis(const RaceOdds& odds, int axis);
