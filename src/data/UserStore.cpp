/*
 * Keeps notes in maps and picks a day's notes by scanning for its date. Both single-note calls go
 * through PutNotes, so removal of empty notes, refusal and counting happen in one place.
 */
#include "data/UserStore.h"

std::vector<RunnerNote> MemoryUserStore::RunnerNotesOf(const std::string& date) {
    std::vector<RunnerNote> notes;
    if (state == StoreState::Unavailable) return notes;
    for (const auto& [key, note] : runners)
        if (key.date == date) notes.push_back(note);
    return notes;
}

std::vector<RaceNote> MemoryUserStore::RaceNotesOf(const std::string& date) {
    std::vector<RaceNote> notes;
    if (state == StoreState::Unavailable) return notes;
    for (const auto& [key, note] : races)
        if (key.date == date) notes.push_back(note);
    return notes;
}

bool MemoryUserStore::PutRunnerNote(const RunnerNote& note) {
    return PutNotes({note}, {});
}

bool MemoryUserStore::PutRaceNote(const RaceNote& note) {
    return PutNotes({}, {note});
}

bool MemoryUserStore::PutNotes(const std::vector<RunnerNote>& runnerNotes,
                               const std::vector<RaceNote>& raceNotes) {
    // Checked before anything changes, so a refused batch leaves both maps untouched. An error
    // text set beforehand is kept.
    if (failWrites || state != StoreState::Ready) {
        if (error.empty()) error = "書きこめません";
        return false;
    }
    // Applied in order: with a repeated key, the last note decides.
    for (const RunnerNote& n : runnerNotes) {
        if (n.Empty())
            runners.erase(n.key);
        else
            runners[n.key] = n;
    }
    for (const RaceNote& n : raceNotes) {
        if (n.memo.empty())
            races.erase(n.key);
        else
            races[n.key] = n;
    }
    // Counts calls, not notes, even for an empty batch.
    ++writes;
    return true;
}
