#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/FileError.h"
#include "data/FileTypes.h"
#include "data/Notifier.h"
#include "data/RaceDay.h"
#include "data/Records.h"
#include "data/SettingsStore.h"
#include "data/UserStore.h"
#include "document/DocView.h"
#include "race/SortDescription.h"

struct LineSource;
struct DocTestAccess;

// What reading a file of the open day again did (CNuvraDoc::ReloadDataFile).
struct DataReload {
    bool read = false;  // the file's records took the place of the type's
    // Why not: the reading frame's cause; None with noRecords for a file that gave nothing of
    // its type where the day had some (emptied, or not yet written).
    FileErrorCause cause = FileErrorCause::None;
    bool noRecords = false;
    bool sameRace = false;  // the race selected before is selected again
};

// The document: the race day (plain data, see RaceDay) and what the user is looking at in it,
// the selected race's rows, their sort and the views that show them. Texts are Shift-JIS,
// paths native (UTF-8).
class CNuvraDoc {
  public:
    CNuvraDoc(SettingsStore& settings, Notifier& notifier);
    ~CNuvraDoc();  // empties the data and saves the settings
    CNuvraDoc(const CNuvraDoc&) = delete;
    CNuvraDoc& operator=(const CNuvraDoc&) = delete;

    // --- Lifecycle and settings ---
    bool OnNewDocument();
    void LoadSettings();
    void SaveSettings();
    // Reads every enabled file in type order. Returns true when the runner file was read,
    // which is when the main window sets its dataLoaded flag.
    bool LoadAll();

    // --- The day ---
    // The records, paths and file flags. The settings sheet and the runner-file loader set
    // paths and flags through it; the records change only by reading.
    const RaceDay& Day() const { return day_; }
    // Whoever may change the records through this makes the races' index be made again.
    RaceDay& Day() {
        racesIndexed_ = false;
        return day_;
    }

    // --- Reading frame ---
    bool ReadDataFile(const std::string& path, int type);
    // Reads the file of one enabled type again from its stored path, while the day is open,
    // and tells nobody but the views: the caller says what happened. A file that cannot be
    // read, or that gives nothing of its type where the day had some, leaves the day as it
    // was. Read, the race selected before is selected again by its venue and race label, its
    // rows sorted by the sorts applied to it, in turn; a race no longer there gives the venue's
    // first race, a venue no longer there the first venue's first race. The views are told
    // once.
    DataReload ReloadDataFile(int type);
    // True while ReloadDataFile tells the views: a view says nothing in a box then.
    bool ReadingAgain() const { return readingAgain_; }
    void ClearType(int type);
    void ParseLine(std::string_view line, int type);
    // When set, only the lines of this venue (plain code) are parsed, for a run that shows one
    // venue's races; every runner line still registers its venue, so the venue list is whole.
    void SetVenueFilter(std::optional<int> venue) { venueFilter_ = venue; }
    // With a venue filter, for a run that shows one race: only the lines of the races whose
    // label has one of these keys (RaceLabelKey) are parsed from the runner, information and
    // just-before files; the venue's other races keep one bare runner each, so that the race
    // list is whole. None parses every race of the venue.
    void SetRaceFilter(std::optional<std::vector<int>> labelKeys) {
        raceFilter_ = std::move(labelKeys);
    }
    // When false, a file of the type is read through and checked as always but its lines are
    // not kept, for a run that shows nothing of them: its messages stay those of a full
    // reading. The runner file is always kept.
    void SetRecordsKept(int type, bool kept) {
        if (type > kKya && type < static_cast<int>(recordsKept_.size())) recordsKept_[type] = kept;
    }
    // When false, a file of the type is opened and checked for what the file system says of it
    // (there, a plain file, not too large) but not read, for a run that takes nothing from it:
    // a fault only its lines show (too many, a read error, a change while read) goes unsaid.
    // Implies that its records are not kept. The runner file is always read.
    void SetLinesRead(int type, bool read) {
        if (type > kKya && type < static_cast<int>(linesRead_.size())) linesRead_[type] = read;
    }

    // --- Line parsers ---
    void ParseRunnerLine(std::string_view line);
    void ParseInfoLine(std::string_view line);
    void ParseLateInfoLine(std::string_view line);
    void ParseBaseOddsLine(std::string_view line);
    void ParseProgramLine(std::string_view line);

    // --- Lookups ---
    std::pair<std::int32_t, std::int32_t> GetExtent() const { return {extent_[0], extent_[1]}; }
    std::int32_t GetCurrentRaceCode() const;
    std::int16_t GetCurrentVenueCode() const;
    bool FindRaceProgram(int& index) const;
    // Turns the odds file off and drops its records: for a file that gave no odds at all.
    void ForgetBaseOdds();
    // True the first time it is asked after the day was read: a race without odds is told once
    // a day, not at every race after it.
    bool FirstNoOddsOfDay();
    const RunnerExtraTexts* ExtraTextsOf(const RunnerRecord& record) const {
        return day_.ExtraTextsOf(record);
    }

    // --- Race index and selection ---
    // selected: the text of the list's selected entry, or none.
    void ReadVenueChoice(const std::optional<std::string>& selected);
    void ReadRaceChoice(const std::optional<std::string>& selected);
    void BuildRaceLabels();
    bool SelectRace();
    // The user's choice of a venue: its race labels are rebuilt and its first race (in the
    // race list's order) is selected, whatever race was selected before. None keeps the venue
    // text, as an empty list does. Returns SelectRace's result.
    bool ChooseVenue(const std::optional<std::string>& venue);
    // The user's choice of a race of the selected venue. Returns false, changing nothing, for
    // none or for the race already selected.
    bool ChooseRace(const std::optional<std::string>& race);
    // Chooses every race of the day in the lists' order, venue by venue, and calls visit with
    // the venue and race texts after each choice, the race's rows then built.
    void VisitRaces(
        const std::function<void(const std::string& venue, const std::string& race)>& visit);

    // The selected race: its rows in display order, the list texts that chose it, its title
    // and the race labels of the selected venue (label -> label).
    const std::vector<RunnerEntry>& Rows() const { return entries_; }
    const std::string& SelectedVenueText() const { return selectedVenueText_; }
    const std::string& SelectedRaceText() const { return selectedRaceText_; }
    const std::string& TitleText() const { return titleText_; }
    const std::unordered_map<std::string, std::string>& RaceLabels() const { return raceLabels_; }

    // --- Sort engine ---
    bool SortByItem(bool descending, int item, bool redraw);
    bool SortComposite(int item1, int item2, bool descending2, int item3, bool descending3,
                       int first, int last);
    std::int32_t ItemSortKey(int row, int item) const;
    bool QuickSortRows(int item, bool descending, int low, int high);
    // Sorts the rows as described and records the levels in sortItems. One level sorts as a
    // heading click does: the views redraw when rows moved. More levels sort as the composite
    // sort dialog does: the first level, then SortComposite over the rest, then a redraw; a
    // first level without an item sorts nothing, clears sortItems and redraws. Returns whether
    // a sort ran.
    bool ApplySort(const SortDescription& sort);
    // The items of the sort last applied, first priority first (kNoSortItem where none).
    const std::array<std::int16_t, 3>& SortItems() const { return sortItems_; }
    // The sorts applied to the selected race since it was chosen, first first: applied again
    // in turn, they give its order.
    const std::vector<SortDescription>& SortHistory() const { return sortHistory_; }

    // --- Race description texts of the programme record at index ---
    bool ComposeStartLine(int index, std::string& out) const;
    bool ComposeCourseText(int index, std::string& out) const;
    bool ComposeConditionText(int index, std::string& out) const;

    // --- The column set: the items of the shown columns, in display order ---
    const std::vector<int>& ColumnItems() const { return columnItems_; }
    // Replaces the column set and tells the views; an equal set changes nothing.
    void SetColumnItems(const std::vector<int>& items);

    // --- The fan's notes: marks (印) and memos, kept in the user's store ---
    // The store the notes are read from and written to; null keeps none. Opened at the first
    // need; a store that cannot be opened, or only read, is reported once.
    void SetUserStore(UserStore* store);
    UserStore* Store() const { return userStore_; }
    // The race date of the day (ISO 8601), from the runner file's name; "" when it has none,
    // and then the day keeps no notes.
    const std::string& RaceDate() const { return raceDate_; }
    // Reads the day's notes from the store again (another window may have written); the views
    // are told when anything changed.
    void ReloadNotes();
    // Notes can be set: a store that is read and written, and a dated day.
    bool NotesWritable();
    Mark MarkOf(int row) const;
    // The row's horse name as the notes keep it (UTF-8, trailing blanks gone); "" outside.
    std::string HorseNameOf(int row) const;
    // The row's note was set on a horse of another name at that number (a corrected file).
    bool NoteDoubtful(int row) const;
    const std::string& HorseMemoOf(int row) const;
    // The selected race's memo.
    const std::string& RaceMemo() const;
    // Each change is written at once; false, with a message, when it could not be (the earlier
    // note stays), and for a row outside the race.
    // With one ◎ per race, ◎ on a row moves it from the race's other horse (its memo stays);
    // one undo then takes back both.
    bool SetMark(int row, Mark mark);
    bool SetHorseMemo(int row, const std::string& memo);
    bool SetRaceMemo(const std::string& memo);
    // Takes back the last change of a note (several in turn); false when there is none.
    bool UndoNote();
    bool CanUndoNote() const { return !undo_.empty(); }
    // One ◎ per race: off until the window gives the user's setting (on by default there).
    void SetOneHonmeiPerRace(bool on) { oneHonmei_ = on; }
    bool OneHonmeiPerRace() const { return oneHonmei_; }
    // The day's notes, for the exports.
    const std::map<RunnerKey, RunnerNote>& RunnerNotes() const { return runnerNotes_; }
    const std::map<RaceKey, RaceNote>& RaceNotes() const { return raceNotes_; }
    bool HasNotes() const { return !runnerNotes_.empty() || !raceNotes_.empty(); }
    // Where a row's and the selected race's notes belong.
    RunnerKey KeyOf(int row) const;
    RaceKey SelectedRaceKey() const;

    // --- The horse across days: the note on it and the watch list, found by its code ---
    // Read with the day's notes (ReloadNotes), all of them: a season holds a few hundred.
    // The row's horse code (HorseCodeText), "" when it has none.
    std::string HorseCodeOf(int row) const;
    // The note on the row's horse and its place on the watch list with its kind; null when
    // there is none (and for a horse without a code).
    const HorseNote* HorseNoteOf(int row) const;
    const WatchedHorse* WatchedOf(int row) const;
    const WatchKind* WatchKindOf(int row) const;
    const std::map<std::string, HorseNote>& HorseNotesByCode() const { return horseNotes_; }
    const std::map<std::string, WatchedHorse>& WatchList() const { return watched_; }
    const std::vector<WatchKind>& WatchKinds() const { return watchKinds_; }
    // Each written at once; false, with a message, when it could not be (or the row has no
    // code). An empty text takes the note off.
    bool SetHorseNote(int row, const std::string& text);
    // Puts the row's horse on the list, or changes its kind and note.
    bool SetWatched(int row, int kind, const std::string& note);
    bool PutWatched(const WatchedHorse& horse);
    bool RemoveWatched(const std::string& code);
    bool SetWatchKinds(const std::vector<WatchKind>& kinds);
    // The watched horses of each race of the selected venue, by race label (as the race list
    // shows it), each in horse-number order.
    std::map<std::string, std::vector<const WatchedHorse*>> WatchedByRace();

    // --- The fan's figures, and the ranks within the race ---
    // Reads the day's figures from the store again (after an import or a deletion); the views
    // are told. The day's figures are otherwise read with its notes, once a day.
    void ReloadFigures();
    // Every figure in the store (empty without one), for the column dialog and the lists.
    std::vector<FigureInfo> StoreFigures();
    // The results' columns (着順, the payouts ...), read and shown as figures are, once the
    // store holds any results; empty before.
    std::vector<int> ResultColumns();
    // What the store holds noted of every day (empty without one), for the day list.
    std::map<std::string, DayNoteCounts> NoteCountsByDay();
    // Writes an import, or takes a figure out with its values, and reads the day's figures
    // again; false with the store's reason (UserStore::LastError) when it could not.
    bool PutFigures(const FigureImport& import, std::string& error);
    bool DeleteFigure(const std::string& name, std::string& error);
    // Writes an import of the races' results (their days' earlier results replaced), and reads
    // the day's notes and figures again; false with the store's reason when it could not.
    bool PutResults(const ResultsImport& import, std::string& error);
    // The value of a figure or rank column at a row (the rank 1, 2, ...); none when the row
    // has none, and for an item.
    std::optional<double> ColumnValue(int row, int column) const;
    // The decimals a figure column is shown with.
    int FigureDecimals(int column) const;

    // --- Views and title ---
    void AddView(DocView* view);
    void RemoveView(DocView* view);
    void UpdateAllViews(DocChange change = DocChange::Race);
    void SetTitle(std::string_view sjisTitle) { title_ = std::string(sjisTitle); }
    const std::string& GetTitle() const { return title_; }

    SettingsStore& Settings() { return settings_; }
    Notifier& GetNotifier() { return notifier_; }

  private:
    friend struct DocTestAccess;  // tests set up rows and selections directly

    void RegisterVenue(std::int16_t venueCode);
    // The reading frame without its message: None when the file was read.
    FileErrorCause ReadFileOfType(const std::string& path, int type);
    // After a runner file was read: the day's date, figures and notes.
    void TakeRunnerFileDate(const std::string& path, bool sameDay);
    // The date of a runner file's name, its year from the day's programme (BA) when that has
    // the same day.
    std::string DayDate(const std::string& nameDate) const;
    // The programme read after the runner file gives the year.
    void TakeProgramYear();
    // Swaps the records of one type between the day and `other`.
    void SwapRecords(int type, RaceDay& other);
    std::size_t RecordCount(int type) const;
    // SelectRace without telling the views; a race of under six rows is told only when
    // tellShortRace.
    bool CollectRace(bool tellShortRace);
    // ApplySort without telling the views; redraw says whether they are to be told.
    bool SortRows(const SortDescription& sort, bool& redraw);
    // Hands every line of an open file to the parser of the type; None when all was read.
    FileErrorCause ReadLines(LineSource& source, int type, std::size_t fileSize);
    void Reserve(int type, std::size_t lines);
    void Trim(int type);
    // Where the races' records stand: the runs of consecutive records of one venue and race
    // label, ordered by venue and label, then by place in the file. Made once a day is read,
    // on first use, so that a race's rows are found without a pass over all records.
    struct RaceRun {
        std::int16_t venue;
        std::int16_t labelKey;  // RaceLabelKey of the race code
        std::int32_t raceCode;  // of the run's first record
        std::uint32_t begin, end;
    };
    using RaceRuns = std::vector<RaceRun>;
    void IndexRaces();
    // One venue's runs, and one race's in file order.
    static std::pair<const RaceRun*, const RaceRun*> VenueRuns(const RaceRuns& runs,
                                                               std::int16_t venue);
    static std::pair<const RaceRun*, const RaceRun*> RaceRunsOf(const RaceRuns& runs,
                                                                std::int16_t venue, int labelKey);
    // The steps of SelectRace.
    void CollectRows(std::int16_t venue);
    void ComposeTitle();
    void MergeInformation(std::int16_t venue);
    const RaceProgram* ProgramAt(int index) const;
    bool OpenUserStore();
    bool ReadNotes();       // true when they changed
    bool ReadHorseNotes();  // the same for the notes on horses and the watch list
    bool ReportHorseWrite(bool written);
    bool WriteRunnerNote(const RunnerNote& note, NotePart part, bool remember);
    bool WriteRaceNote(const RaceNote& note, bool remember);
    bool UndoOneStep();
    void ReadFigures();
    // A figure or rank column's values by rowInRace, made at the first need after each race
    // change; kNoValue where a row has none.
    const std::vector<double>* ColumnValues(int column) const;

    RaceDay day_;
    std::string selectedVenueText_;
    std::string selectedRaceText_;
    std::string titleText_;
    std::array<std::int16_t, 3> sortItems_ = {kNoSortItem, kNoSortItem, kNoSortItem};
    // The sorts applied since the race was selected, first first: applied again in turn to the
    // rows in file order, they give the same order, ties included. The oldest go past a
    // limit that no user reaches by hand.
    std::vector<SortDescription> sortHistory_;
    bool readingAgain_ = false;
    std::vector<RunnerEntry> entries_;
    std::unordered_map<std::string, std::string> raceLabels_;  // label -> label
    RaceRuns runnerRuns_, infoRuns_, lateInfoRuns_;
    bool racesIndexed_ = false;
    std::vector<int> columnItems_;
    std::int32_t extent_[2] = {3000, 1200};
    std::string title_;  // the document title (caption)
    std::optional<int> venueFilter_;
    std::optional<std::vector<int>> raceFilter_;
    // Whether a line of the filtered venue is of a race the race filter keeps; a runner line of
    // another race leaves a bare runner where its race has none yet.
    bool RaceKept(std::string_view line, int type, std::int16_t venueField);
    std::array<bool, 6> recordsKept_ = {true, true, true, true, true, true};
    std::array<bool, 6> linesRead_ = {true, true, true, true, true, true};
    // Called after every read from a data file with the bytes read so far; lets a test change
    // the file while it is read.
    std::function<void(std::size_t bytesRead)> afterEachRead_;

    static constexpr int kNoVenue = 1 << 20;  // no 16-bit code divides to it
    int lastRegisteredVenue_ = kNoVenue;
    SettingsStore& settings_;
    Notifier& notifier_;
    std::vector<DocView*> views_;

    UserStore* userStore_ = nullptr;
    bool storeReported_ = false;  // its fault was told once
    bool noOddsTold_ = false;     // of this day
    std::string raceDate_;
    std::map<RunnerKey, RunnerNote> runnerNotes_;
    std::map<RaceKey, RaceNote> raceNotes_;
    // What a change replaced, last change last.
    struct UndoStep {
        bool race = false;
        NotePart part = NotePart::Mark;  // the part of the runner's note that the user changed
        RunnerNote runner;               // as stored before the change
        RaceNote raceNote;
        bool withPrevious = false;  // taken back together with the step before it
    };
    std::vector<UndoStep> undo_;
    void RememberUndo(UndoStep step);
    std::uint64_t undoRemembered_ = 0;  // steps ever kept: tells a change that made one
    bool oneHonmei_ = false;
    std::map<std::string, HorseNote> horseNotes_;  // by code
    std::map<std::string, WatchedHorse> watched_;  // by code
    std::vector<WatchKind> watchKinds_ = DefaultWatchKinds();

    struct DayFigure {
        int decimals = 0;
        std::map<RunnerKey, double> values;
    };
    std::map<int, DayFigure> dayFigures_;  // by figure column
    mutable std::unordered_map<int, std::vector<double>> raceColumnValues_;
};

// The placeholder texts stored as paths until the user picks a file (UTF-8).
extern const char* const kPathDefaultKudasai;   // "ﾌｧｲﾙを指定してください"
extern const char* const kPathDefaultKudasai2;  // "ﾌｧｲﾙを指定して下さい"
extern const char* const kPathDefaultZea;       // "工事中"
