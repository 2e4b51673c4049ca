#pragma once

#include <string>

#include "data/Rgb.h"

// The text (Shift-JIS) and text colour of one cell. Colours start white; only code tables
// change them.
struct CellText {
    std::string text;
    Rgb colour = kWhite;
};

// The colours the code tables give their highest and next levels (上昇度 AA and Ａ, 厩舎評価
// 超強気 and 強気): what stands out at a glance on the black cells.
constexpr Rgb kTopValueColour{255, 0, 0};
constexpr Rgb kHighValueColour{255, 128, 128};

// Code tables, keyed by the stored code (the file's code x10). An unlisted code gives "" in
// white, except HeavyTrackText, which gives "---".
CellText RiseText(int code);              // item 11
CellText RunningStyleText(int code);      // item 12
CellText DistanceAptitudeText(int code);  // item 13
CellText ArrowText(int code);             // item 17
CellText StableRatingText(int code);      // item 18
CellText HoofText(int code);              // item 21
CellText HeavyTrackText(int code);        // item 22
CellText ClassText(int code);             // item 23
CellText BlinkerText(int code);           // item 34
CellText ApprenticeText(int code);        // item 37
CellText EquipmentText(int code);         // item 55

// The text a code table lists for the code, "" for an unlisted one: what the analysis forms
// give, where HeavyTrackText's "---" (no data) is a missing value.
std::string ListedCodeText(CellText (*table)(int code), int code);
