/*
 * Supplies the six starting watch kinds and looks kinds up by id; an id whose slot has an empty
 * name counts as absent.
 */
#include "data/HorseNotes.h"

std::vector<WatchKind> DefaultWatchKinds() {
    return {{1, "注目", {230, 120, 0}}, {2, "狙い", {210, 0, 40}}, {3, "危険", {40, 80, 200}},
            {4, "", {0, 150, 70}},      {5, "", {140, 60, 170}},   {6, "", {110, 110, 110}}};
}

const WatchKind* FindWatchKind(const std::vector<WatchKind>& kinds, int id) {
    for (const WatchKind& kind : kinds)
        if (kind.id == id) return kind.name.empty() ? nullptr : &kind;
    return nullptr;
}
