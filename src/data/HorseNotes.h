#pragma once

#include <string>
#include <vector>

#include "data/Rgb.h"

// What the fan keeps of a horse itself rather than of one run: a note and a place on his
// watch list, both found by the horse's code (HorseCodeText, eight digits) on any day it runs.
// Texts are UTF-8.

// The note on a horse (馬の覚え書き): one text per code.
struct HorseNote {
    std::string code;
    std::string horseName;  // the name it ran under when the note was last written
    std::string text;       // plain text, lines separated by "\n"
    std::string updatedAt;  // local time of the last change, "2026-12-19 10:42"
    friend bool operator==(const HorseNote&, const HorseNote&) = default;
};

// The kinds of the watch list: six slots numbered 1 to 6, of which those with a name are in
// use (three at the least).
constexpr int kWatchKindCount = 6;
constexpr int kWatchKindsInUse = 3;  // the fewest kinds the list keeps named

struct WatchKind {
    int id = 0;        // 1..kWatchKindCount
    std::string name;  // "" for a slot not in use
    Rgb colour;
    friend bool operator==(const WatchKind&, const WatchKind&) = default;
};

// 注目, 狙い and 危険 with their colours, then three slots not in use.
std::vector<WatchKind> DefaultWatchKinds();

// A horse on the watch list (注目馬).
struct WatchedHorse {
    std::string code;
    std::string horseName;  // the name it ran under when it was put on the list
    int kind = 1;           // a WatchKind's id
    std::string note;       // plain text, lines separated by "\n"
    std::string addedAt;    // local time it was put on the list, "2026-12-19 10:42"
    friend bool operator==(const WatchedHorse&, const WatchedHorse&) = default;
};

// The kind of that id among the kinds, null when it is not one of them or not in use.
const WatchKind* FindWatchKind(const std::vector<WatchKind>& kinds, int id);
