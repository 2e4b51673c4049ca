/*
 * Keeps the user's notes, figures, watch list and results in sorted maps, so lists come out in key
 * order. While the state is Unavailable, reads give nothing, or the default watch kinds; in other
 * states they show what the maps hold. Writes need the state Ready and failWrites off, and are
 * checked in full before a map is touched, so a refused call changes nothing. ChangedNote holds
 * the merging rule that ChangeRunnerNote applies to one runner.
 */
#include "data/UserStore.h"

#include <algorithm>
#include <iterator>

std::vector<RunnerNote> MemoryUserStore::RunnerNotesOf(const std::string& date) {
    std::vector<RunnerNote> notes;
    if (state == StoreState::Unavailable) return notes;
    // The keys sort by date first: the day's notes stand together.
    for (auto it = runners.lower_bound({date, 0, 0, 0});
         it != runners.end() && it->first.date == date; ++it)
        notes.push_back(it->second);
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
    // Tested before the first erase or assignment, which makes the call all or nothing. A message
    // already in error is kept, so one set beforehand reaches LastError instead of this default.
    if (failWrites || state != StoreState::Ready) {
        if (error.empty()) error = "書きこめません";
        return false;
    }
    // With the same key twice in the list the later note decides; erasing a key that has no row
    // does nothing.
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
    // One per call, not per note.
    ++writes;
    return true;
}

// Starts from the stored note and lays the one named part over it; what the change holds in its
// other part is ignored.
RunnerNote ChangedNote(const RunnerNote& stored, const RunnerNote& change, NotePart part) {
    RunnerNote note = stored;
    note.key = change.key;
    if (part == NotePart::Mark)
        note.mark = change.mark;
    else
        note.memo = change.memo;
    // Comes before the name and code are set, so a cleared note is nothing but its key. It then
    // equals the blank note ChangeRunnerNote makes for a missing row, and clearing what was never
    // stored counts as no change.
    if (note.Empty()) return {change.key, {}, Mark::None, {}};
    // With the code "123" stored, a change with the same name and no code keeps "123"; with
    // another name and no code the code becomes empty, as the old one went with the other name.
    const bool keepCode = change.horseCode.empty() && change.horseName == stored.horseName;
    note.horseName = change.horseName;
    if (!keepCode) note.horseCode = change.horseCode;
    return note;
}

std::optional<RunnerNoteChange> MemoryUserStore::ChangeRunnerNote(const RunnerNote& note,
                                                                  NotePart part) {
    if (failWrites || state != StoreState::Ready) {
        if (error.empty()) error = "書きこめません";
        return std::nullopt;
    }
    auto it = runners.find(note.key);
    RunnerNoteChange change;
    change.before = it == runners.end() ? RunnerNote{note.key, {}, Mark::None, {}} : it->second;
    change.after = ChangedNote(change.before, note, part);
    // Not a failure: the caller gets two equal notes rather than nullopt, and writes does not
    // move.
    if (change.after == change.before) return change;
    if (change.after.Empty())
        runners.erase(note.key);
    else
        runners[note.key] = change.after;
    ++writes;
    return change;
}

std::vector<FigureInfo> MemoryUserStore::Figures() {
    std::vector<FigureInfo> list;
    if (state == StoreState::Unavailable) return list;
    for (const auto& [name, f] : figures)
        list.push_back(
            {name, f.decimals, static_cast<std::int64_t>(f.values.size()), f.importedAt});
    return list;
}

std::vector<FigureOfDay> MemoryUserStore::FiguresOf(const std::string& date) {
    std::vector<FigureOfDay> days;
    if (state == StoreState::Unavailable) return days;
    for (const auto& [name, f] : figures) {
        FigureOfDay day{name, f.decimals, {}};
        for (auto it = f.values.lower_bound({date, 0, 0, 0});
             it != f.values.end() && it->first.date == date; ++it)
            day.values.push_back({it->first, it->second});
        if (!day.values.empty()) days.push_back(std::move(day));
    }
    return days;
}

bool MemoryUserStore::PutFigures(const FigureImport& import) {
    if (failWrites || state != StoreState::Ready) {
        if (error.empty()) error = "書きこめません";
        return false;
    }
    for (const FigureImport::Column& column : import.figures) {
        StoredFigure& f = figures[column.name];
        // Takes out this figure's values on the imported days first, so a runner absent from the
        // new import keeps no old value. With values on days A and B and an import for A alone,
        // those of B stay.
        for (auto it = f.values.begin(); it != f.values.end();) {
            const bool replaced = std::find(import.dates.begin(), import.dates.end(),
                                            it->first.date) != import.dates.end();
            // erase gives the iterator after the removed value; stepping on from the erased one
            // would be invalid.
            it = replaced ? f.values.erase(it) : std::next(it);
        }
        for (const FigureValue& v : column.values) f.values[v.key] = v.value;
        f.decimals = column.decimals;
        f.importedAt = importTime;
    }
    ++writes;
    return true;
}

bool MemoryUserStore::DeleteFigure(const std::string& name) {
    if (failWrites || state != StoreState::Ready) {
        if (error.empty()) error = "書きこめません";
        return false;
    }
    // An unknown name gives false without setting error or counting a write.
    if (figures.erase(name) == 0) return false;
    ++writes;
    return true;
}

std::map<std::string, DayNoteCounts> MemoryUserStore::NoteCountsByDay() {
    std::map<std::string, DayNoteCounts> days;
    if (state == StoreState::Unavailable) return days;
    for (const auto& [key, note] : runners) {
        DayNoteCounts& day = days[key.date];
        day.marks += note.mark != Mark::None ? 1 : 0;
        day.memos += note.memo.empty() ? 0 : 1;
    }
    for (const auto& [key, note] : races) days[key.date].raceMemos += note.memo.empty() ? 0 : 1;
    for (const auto& [name, f] : figures) {
        // Keys sort by date, so a change of date marks a new day: a figure with 12 values on one
        // day and 9 on the next adds 1 to each.
        std::string last;
        for (const auto& [key, value] : f.values) {
            if (key.date == last) continue;
            last = key.date;
            ++days[key.date].figures;
        }
    }
    return days;
}

bool MemoryUserStore::Writable() {
    if (failWrites || state != StoreState::Ready) {
        if (error.empty()) error = "書きこめません";
        return false;
    }
    return true;
}

std::vector<HorseNote> MemoryUserStore::HorseNotes() {
    std::vector<HorseNote> list;
    if (state == StoreState::Unavailable) return list;
    for (const auto& [code, note] : horseNotes) list.push_back(note);
    return list;
}

bool MemoryUserStore::PutHorseNotes(const std::vector<HorseNote>& notes) {
    if (!Writable()) return false;
    for (const HorseNote& note : notes)
        if (note.text.empty())
            horseNotes.erase(note.code);
        else
            horseNotes[note.code] = note;
    ++writes;
    return true;
}

std::vector<WatchKind> MemoryUserStore::WatchKinds() {
    // Falls back to the defaults rather than an empty list, because callers are promised the full
    // set of kinds.
    return state == StoreState::Unavailable ? DefaultWatchKinds() : kinds;
}

bool MemoryUserStore::PutWatchKinds(const std::vector<WatchKind>& changed) {
    if (!Writable()) return false;
    // The changes go into a copy, so a refusal further down leaves kinds as it was.
    std::vector<WatchKind> next = kinds;
    // A change whose id matches no slot is passed over: slots are replaced, never added, and the
    // list keeps its length.
    for (const WatchKind& kind : changed)
        for (WatchKind& slot : next)
            if (slot.id == kind.id) slot = kind;
    for (const auto& [code, horse] : watched)
        if (!FindWatchKind(next, horse.kind)) {
            error = "注目馬のいる種類は名前を消せません";
            return false;
        }
    kinds = next;
    ++writes;
    return true;
}

std::vector<WatchedHorse> MemoryUserStore::WatchList() {
    std::vector<WatchedHorse> list;
    if (state == StoreState::Unavailable) return list;
    for (const auto& [code, horse] : watched) list.push_back(horse);
    return list;
}

bool MemoryUserStore::PutWatched(const std::vector<WatchedHorse>& horses) {
    if (!Writable()) return false;
    // A loop of its own, so that an unknown kind late in the list cannot leave the earlier horses
    // stored.
    for (const WatchedHorse& horse : horses)
        if (!FindWatchKind(kinds, horse.kind)) {
            error = "注目馬の種類がありません";
            return false;
        }
    for (const WatchedHorse& horse : horses) {
        WatchedHorse& slot = watched[horse.code];
        // Read before the slot is overwritten. A horse new to the list has an empty time here and
        // takes the one passed in; a known horse takes the new fields but keeps its first time.
        const std::string added = slot.addedAt;
        slot = horse;
        if (!added.empty()) slot.addedAt = added;
    }
    ++writes;
    return true;
}

bool MemoryUserStore::RemoveWatched(const std::vector<std::string>& codes) {
    if (!Writable()) return false;
    for (const std::string& code : codes) watched.erase(code);
    ++writes;
    return true;
}

std::vector<RunnerResult> MemoryUserStore::ResultsOf(const std::string& date) {
    std::vector<RunnerResult> list;
    if (state == StoreState::Unavailable) return list;
    for (auto it = results.lower_bound({date, 0, 0, 0});
         it != results.end() && it->first.date == date; ++it)
        list.push_back(it->second);
    return list;
}

bool MemoryUserStore::PutResults(const ResultsImport& import) {
    if (!Writable()) return false;
    // Clears each day the import names before anything goes in, so a day named without results
    // ends up with none.
    for (const std::string& date : import.dates)
        std::erase_if(results, [&date](const auto& entry) { return entry.first.date == date; });
    for (const RunnerResult& result : import.results) results[result.key] = result;
    ++writes;
    return true;
}

std::map<std::string, int> MemoryUserStore::ResultCountsByDay() {
    std::map<std::string, int> days;
    if (state == StoreState::Unavailable) return days;
    for (const auto& [key, result] : results) ++days[key.date];
    return days;
}
