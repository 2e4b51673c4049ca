#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/Figures.h"
#include "data/HorseNotes.h"
#include "data/Marks.h"
#include "data/Results.h"

// Whether the user's store can be used: not tried yet, read and written, only read (a
// read-only file, a newer schema), or not at all (cannot be opened, damaged).
enum class StoreState { NotOpened, Ready, ReadOnly, Unavailable };

// What the fan has noted on one day, counted: runners with a mark, runners with a memo, races
// with a memo, and the figures that have values on the day.
struct DayNoteCounts {
    int marks = 0;
    int memos = 0;
    int raceMemos = 0;
    int figures = 0;
    bool Any() const { return marks || memos || raceMemos || figures; }
    friend bool operator==(const DayNoteCounts&, const DayNoteCounts&) = default;
};

// The part of a runner's note that one change of the user's sets.
enum class NotePart { Mark, Memo };

// A runner's note as it was stored before a change and as it is after it (Empty() where there
// is no row).
struct RunnerNoteChange {
    RunnerNote before;
    RunnerNote after;
};

// The user's own data (marks and memos), kept for every day. Texts are UTF-8. Each write is
// committed at once, or fails and changes nothing; a failure is described by LastError (a
// Japanese message for the user).
class UserStore {
  public:
    virtual ~UserStore() = default;

    // Opens the store if that was not tried yet; its state after that.
    virtual StoreState Open() = 0;

    // Everything noted for the day (ISO date); empty when the store cannot be read.
    virtual std::vector<RunnerNote> RunnerNotesOf(const std::string& date) = 0;
    virtual std::vector<RaceNote> RaceNotesOf(const std::string& date) = 0;

    // A note with no mark and no memo removes the runner's row; an empty memo removes the race's.
    virtual bool PutRunnerNote(const RunnerNote& note) = 0;
    virtual bool PutRaceNote(const RaceNote& note) = 0;
    // All of them in one transaction, or none.
    virtual bool PutNotes(const std::vector<RunnerNote>& runners,
                          const std::vector<RaceNote>& races) = 0;
    // Sets only `part` of the runner's note (with the horse's name and code of `note`) over
    // the note as stored, read in the same transaction: what another program wrote into the
    // other part since the window read it is kept. nullopt when the write failed.
    virtual std::optional<RunnerNoteChange> ChangeRunnerNote(const RunnerNote& note,
                                                             NotePart part) = 0;

    // The fan's figures (see Figures.h): every figure with its row count, by name; the
    // figures that have values on the day, with them; an import, in one transaction or not at
    // all; a figure taken out with all its values (false when there was none).
    virtual std::vector<FigureInfo> Figures() = 0;
    virtual std::vector<FigureOfDay> FiguresOf(const std::string& date) = 0;
    virtual bool PutFigures(const FigureImport& import) = 0;
    virtual bool DeleteFigure(const std::string& name) = 0;

    // The days with anything noted, by ISO date, counted in a few queries over the whole store
    // (the day list shows them for a season at once); empty when the store cannot be read.
    virtual std::map<std::string, DayNoteCounts> NoteCountsByDay() = 0;

    // The notes on horses (HorseNotes.h), by code; a note with an empty text removes the
    // horse's. Several are written in one transaction, or none.
    virtual std::vector<HorseNote> HorseNotes() = 0;
    bool PutHorseNote(const HorseNote& note) { return PutHorseNotes({note}); }
    virtual bool PutHorseNotes(const std::vector<HorseNote>& notes) = 0;
    // The watch list's kinds, always kWatchKindCount of them by id (the defaults where the
    // store keeps none); a change of names and colours, in one transaction. A kind that loses
    // its name while horses are on the list under it is refused.
    virtual std::vector<WatchKind> WatchKinds() = 0;
    virtual bool PutWatchKinds(const std::vector<WatchKind>& kinds) = 0;
    // The watch list by code; horses put on it (or changed) and taken off, each call one
    // transaction. A horse put on it again keeps the time it was first put on.
    virtual std::vector<WatchedHorse> WatchList() = 0;
    virtual bool PutWatched(const std::vector<WatchedHorse>& horses) = 0;
    virtual bool RemoveWatched(const std::vector<std::string>& codes) = 0;

    // The races' results (Results.h): those of one day, by venue, race and horse number; an
    // import, which replaces its days' results, in one transaction or not at all; the days
    // with results, each with the number of runners that have one.
    virtual std::vector<RunnerResult> ResultsOf(const std::string& date) = 0;
    virtual bool PutResults(const ResultsImport& import) = 0;
    virtual std::map<std::string, int> ResultCountsByDay() = 0;

    virtual std::string LastError() const = 0;
};

// The note that a change of `part` makes of what is stored: the other part as stored, the
// horse's name and code from the change (a change without a code keeps the code stored for
// the same name, as an import of the older CSV does).
RunnerNote ChangedNote(const RunnerNote& stored, const RunnerNote& change, NotePart part);

// A store held in memory: for tests, and for a run without the user's store.
class MemoryUserStore : public UserStore {
  public:
    StoreState Open() override { return state; }
    std::vector<RunnerNote> RunnerNotesOf(const std::string& date) override;
    std::vector<RaceNote> RaceNotesOf(const std::string& date) override;
    bool PutRunnerNote(const RunnerNote& note) override;
    bool PutRaceNote(const RaceNote& note) override;
    bool PutNotes(const std::vector<RunnerNote>& runners,
                  const std::vector<RaceNote>& races) override;
    std::optional<RunnerNoteChange> ChangeRunnerNote(const RunnerNote& note,
                                                     NotePart part) override;
    std::vector<FigureInfo> Figures() override;
    std::vector<FigureOfDay> FiguresOf(const std::string& date) override;
    bool PutFigures(const FigureImport& import) override;
    bool DeleteFigure(const std::string& name) override;
    std::map<std::string, DayNoteCounts> NoteCountsByDay() override;
    std::vector<HorseNote> HorseNotes() override;
    bool PutHorseNotes(const std::vector<HorseNote>& notes) override;
    std::vector<WatchKind> WatchKinds() override;
    bool PutWatchKinds(const std::vector<WatchKind>& kinds) override;
    std::vector<WatchedHorse> WatchList() override;
    bool PutWatched(const std::vector<WatchedHorse>& horses) override;
    bool RemoveWatched(const std::vector<std::string>& codes) override;
    std::vector<RunnerResult> ResultsOf(const std::string& date) override;
    bool PutResults(const ResultsImport& import) override;
    std::map<std::string, int> ResultCountsByDay() override;
    std::string LastError() const override { return error; }

    // A test sets these to play a store that is read-only or failing.
    StoreState state = StoreState::Ready;
    bool failWrites = false;
    std::string error;
    std::map<RunnerKey, RunnerNote> runners;
    std::map<RaceKey, RaceNote> races;
    struct StoredFigure {
        int decimals = 0;
        std::string importedAt;
        std::map<RunnerKey, double> values;
    };
    std::map<std::string, StoredFigure> figures;
    std::map<std::string, HorseNote> horseNotes;
    std::vector<WatchKind> kinds = DefaultWatchKinds();
    std::map<std::string, WatchedHorse> watched;
    std::map<RunnerKey, RunnerResult> results;
    std::string importTime = "2026-12-19 10:00";  // what an import records as its time
    int writes = 0;                               // committed writes

  private:
    bool Writable();
};
