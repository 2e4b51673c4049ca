/*
 * Keeps the marks and memos of the race day: maps of runner and race notes mirror the store, and a
 * change goes to the store first, then to the undo list, the map and the views. OpenUserStore
 * gates reading and NotesWritable gates writing. Runner notes are keyed by date, venue, race and
 * horse number, which KeyOf takes from the current rows. Undo runs through the same write methods
 * with remembering switched off, and steps that belong together are chained by withPrevious.
 */
#include <algorithm>

#include "data/Sjis.h"
#include "document/DayRaces.h"
#include "document/NuvraDoc.h"

namespace {

// Counts single steps, so a ◎ that moves from one horse to another uses two.
constexpr std::size_t kUndoSteps = 100;

std::string TrimmedName(std::string_view sjis) {
    return TrimmedHorseName(sjis);
}

void Report(Notifier& notifier, std::string_view text, const std::string& reason) {
    std::string message(text);
    if (!reason.empty()) message += "\n" + reason;
    notifier.Notify(ToSjis(std::string_view(message)), NotifyIcon::Exclamation);
}

// HorseMemoOf and RaceMemo return references, so the empty answer needs an object that outlives
// the call.
const std::string kNoText;

}  // namespace

void CNuvraDoc::SetUserStore(UserStore* store) {
    userStore_ = store;
    // Another store may have trouble of its own to tell, so the one message allowed per store is
    // open again.
    storeReported_ = false;
    ReadFigures();
    ReloadNotes();
}

bool CNuvraDoc::OpenUserStore() {
    if (!userStore_ || raceDate_.empty()) return false;
    const StoreState state = userStore_->Open();
    if (state == StoreState::Unavailable && !storeReported_) {
        storeReported_ = true;
        Report(notifier_, "印・メモの保存先を開けません。印とメモは表示されません。",
               userStore_->LastError());
    } else if (state == StoreState::ReadOnly && !storeReported_) {
        storeReported_ = true;
        Report(notifier_, "印・メモの保存先は読み取り専用です。印とメモは変更できません。",
               userStore_->LastError());
    }
    return state == StoreState::Ready || state == StoreState::ReadOnly;
}

bool CNuvraDoc::ReadNotes() {
    std::map<RunnerKey, RunnerNote> runners;
    std::map<RaceKey, RaceNote> races;
    if (OpenUserStore()) {
        for (RunnerNote& n : userStore_->RunnerNotesOf(raceDate_)) runners[n.key] = std::move(n);
        for (RaceNote& n : userStore_->RaceNotesOf(raceDate_)) races[n.key] = std::move(n);
    }
    // Must run before the comparison below, whose return would otherwise skip the horse notes;
    // their result decides when the runner and race notes are unchanged.
    const bool horses = ReadHorseNotes();
    if (runners == runnerNotes_ && races == raceNotes_) return horses;
    runnerNotes_ = std::move(runners);
    raceNotes_ = std::move(races);
    return true;
}

void CNuvraDoc::ReloadNotes() {
    if (ReadNotes()) UpdateAllViews(DocChange::Notes);
}

bool CNuvraDoc::NotesWritable() {
    return OpenUserStore() && userStore_->Open() == StoreState::Ready;
}

RunnerKey CNuvraDoc::KeyOf(int row) const {
    if (row < 0 || row >= static_cast<int>(entries_.size())) return {};
    const RunnerEntry& e = entries_[row];
    // Venue and horse number are stored as ten times their value: 50, 265311 and 70 give venue 5,
    // race 11 and horse 7.
    return {raceDate_, e.venueCode / 10, static_cast<int>(e.raceCode % 100), e.horseNumber / 10};
}

RaceKey CNuvraDoc::SelectedRaceKey() const {
    if (entries_.empty()) return {};
    const RunnerEntry& e = entries_.front();
    return {raceDate_, e.venueCode / 10, static_cast<int>(e.raceCode % 100)};
}

Mark CNuvraDoc::MarkOf(int row) const {
    auto it = runnerNotes_.find(KeyOf(row));
    return it == runnerNotes_.end() ? Mark::None : it->second.mark;
}

std::string CNuvraDoc::HorseNameOf(int row) const {
    if (row < 0 || row >= static_cast<int>(entries_.size())) return {};
    return TrimmedName(entries_[row].horseName.view());
}

// The key holds a horse number, not a horse, so after a change of runners a note may stand at
// another horse. A note stored without a name is not doubted.
bool CNuvraDoc::NoteDoubtful(int row) const {
    auto it = runnerNotes_.find(KeyOf(row));
    if (it == runnerNotes_.end() || it->second.horseName.empty()) return false;
    return it->second.horseName != TrimmedName(entries_[row].horseName.view());
}

const std::string& CNuvraDoc::HorseMemoOf(int row) const {
    auto it = runnerNotes_.find(KeyOf(row));
    return it == runnerNotes_.end() ? kNoText : it->second.memo;
}

const std::string& CNuvraDoc::RaceMemo() const {
    auto it = raceNotes_.find(SelectedRaceKey());
    return it == raceNotes_.end() ? kNoText : it->second.memo;
}

// Only the part the user changed is written, over the note as stored then: a mark or memo
// that another program (an import, another window) wrote meanwhile is kept, and shown.
bool CNuvraDoc::WriteRunnerNote(const RunnerNote& note, NotePart part, bool remember) {
    if (!NotesWritable()) return false;
    const std::optional<RunnerNoteChange> change = userStore_->ChangeRunnerNote(note, part);
    if (!change) {
        Report(notifier_, "印・メモを保存できませんでした。", userStore_->LastError());
        return false;
    }
    const bool changed = change->after != change->before;
    // The step keeps the note as the store had it, not as the map had it, and a write that altered
    // nothing leaves no step.
    if (remember && changed) {
        RememberUndo({false, part, change->before, {}});
    }
    // An empty note is represented by no entry in the map. The comparison is with the map, since
    // the store may hold another program's change that is not yet shown even when this write
    // altered nothing.
    auto it = runnerNotes_.find(note.key);
    const bool shown = change->after.Empty()
                           ? it == runnerNotes_.end()
                           : it != runnerNotes_.end() && it->second == change->after;
    if (shown) return true;
    if (change->after.Empty())
        runnerNotes_.erase(note.key);
    else
        runnerNotes_[note.key] = change->after;
    UpdateAllViews(DocChange::Notes);
    return true;
}

void CNuvraDoc::RememberUndo(UndoStep step) {
    undo_.push_back(std::move(step));
    // Goes on counting when the list is full; SetMark needs it to see a new step, because the size
    // then stays at 100.
    ++undoRemembered_;
    if (undo_.size() > kUndoSteps) {
        undo_.erase(undo_.begin());
        undo_.front().withPrevious = false;  // what it went with is gone
    }
}

bool CNuvraDoc::WriteRaceNote(const RaceNote& note, bool remember) {
    if (!NotesWritable()) return false;
    auto it = raceNotes_.find(note.key);
    RaceNote before = it == raceNotes_.end() ? RaceNote{note.key, {}} : it->second;
    if (before == note) return true;
    if (!userStore_->PutRaceNote(note)) {
        Report(notifier_, "印・メモを保存できませんでした。", userStore_->LastError());
        return false;
    }
    if (remember) {
        RememberUndo({true, NotePart::Mark, {}, std::move(before)});
    }
    if (note.memo.empty())
        raceNotes_.erase(note.key);
    else
        raceNotes_[note.key] = note;
    UpdateAllViews(DocChange::Notes);
    return true;
}

bool CNuvraDoc::SetMark(int row, Mark mark) {
    if (raceDate_.empty() || row < 0 || row >= static_cast<int>(entries_.size())) return false;
    RunnerNote note{KeyOf(row),
                    TrimmedName(entries_[row].horseName.view()),
                    mark,
                    {},
                    HorseCodeText(entries_[row].horseCode)};
    // The race's other ◎ goes first; the new one then joins its undo step.
    bool moved = false;
    if (mark == Mark::Honmei && oneHonmei_) {
        // Copied first, because WriteRunnerNote may erase from runnerNotes_, which the loop would
        // still be walking.
        std::vector<RunnerNote> others;
        for (const auto& [key, stored] : runnerNotes_)
            if (key.date == note.key.date && key.venue == note.key.venue &&
                key.race == note.key.race && key.horse != note.key.horse &&
                stored.mark == Mark::Honmei)
                others.push_back(stored);
        for (RunnerNote other : others) {
            other.mark = Mark::None;
            const std::uint64_t steps = undoRemembered_;
            if (!WriteRunnerNote(other, NotePart::Mark, true)) return false;
            // With two old ◎ the steps are: first cleared, unlinked; second cleared, linked; new
            // mark, linked. One UndoNote then takes back all three.
            if (undoRemembered_ > steps) {
                if (moved) undo_.back().withPrevious = true;
                moved = true;
            }
        }
    }
    const std::uint64_t steps = undoRemembered_;
    const bool written = WriteRunnerNote(note, NotePart::Mark, true);
    if (moved && undoRemembered_ > steps) undo_.back().withPrevious = true;
    return written;
}

bool CNuvraDoc::SetHorseMemo(int row, const std::string& memo) {
    if (raceDate_.empty() || row < 0 || row >= static_cast<int>(entries_.size())) return false;
    // Only the memo part is written, so the Mark::None here does not clear the runner's mark.
    RunnerNote note{KeyOf(row), TrimmedName(entries_[row].horseName.view()), Mark::None, memo,
                    HorseCodeText(entries_[row].horseCode)};
    return WriteRunnerNote(note, NotePart::Memo, true);
}

bool CNuvraDoc::SetRaceMemo(const std::string& memo) {
    if (raceDate_.empty() || entries_.empty()) return false;
    return WriteRaceNote({SelectedRaceKey(), memo}, true);
}

bool CNuvraDoc::UndoNote() {
    if (undo_.empty()) return false;
    bool together = false;
    do {
        // Read before the call, which removes the step on success. A step that fails stays in the
        // list, and the undo stops there.
        together = undo_.back().withPrevious;
        if (!UndoOneStep()) return false;
    } while (together && !undo_.empty());
    return true;
}

bool CNuvraDoc::UndoOneStep() {
    const UndoStep step = undo_.back();
    // Only the part that step changed goes back; the horse's name is the one it had then, or
    // the one the change gave a note that was not there.
    RunnerNote back = step.runner;
    if (!step.race && back.horseName.empty()) {
        auto it = runnerNotes_.find(back.key);
        if (it != runnerNotes_.end()) {
            back.horseName = it->second.horseName;
            back.horseCode = it->second.horseCode;
        }
    }
    // Remembering is off, or the undo would add a step of its own and the pop would take that one
    // away instead.
    const bool done =
        step.race ? WriteRaceNote(step.raceNote, false) : WriteRunnerNote(back, step.part, false);
    if (done) undo_.pop_back();
    return done;
}
