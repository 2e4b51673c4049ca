#pragma once

#include <optional>
#include <string>

#include "data/BilingualText.h"
#include "data/UserStore.h"

struct sqlite3;

// The user's store as an SQLite database file: opened at the first need, in WAL mode, each
// write its own transaction committed to the disk before it returns. A file that cannot be
// read as the store (damaged, truncated, another program's) is never written, truncated or
// deleted: the store is then unavailable. A newer schema, a read-only file or folder make it
// read-only. A missing or empty (0-byte) file is made into a new store.
class SqliteUserStore : public UserStore {
  public:
    // path: the database file (native, UTF-8); its folder is made when missing.
    explicit SqliteUserStore(std::string path);
    ~SqliteUserStore() override;
    SqliteUserStore(const SqliteUserStore&) = delete;
    SqliteUserStore& operator=(const SqliteUserStore&) = delete;

    StoreState Open() override;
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
    std::string LastError() const override { return error_.japanese; }
    // The same failure in both of the command line's languages.
    const BilingualText& LastFailure() const { return error_; }
    // What is wrong when the path, or a folder on the way to it, is a symbolic link that
    // leads nowhere (its target missing, or links in a loop): the link and its target named.
    static std::optional<BilingualText> BrokenLink(const std::string& path);

    const std::string& Path() const { return path_; }
    // How long a write waits for another program's write to end (before or after Open).
    void SetBusyTimeout(int milliseconds);

    // The schema this program writes (PRAGMA user_version).
    static constexpr int kSchemaVersion = 6;
    // PRAGMA application_id of a ケバリオ store ("KBRO").
    static constexpr int kApplicationId = 0x4B42524F;
    static constexpr int kBusyTimeoutMs = 3000;

  private:
    StoreState OpenFile();
    StoreState OpenExisting();
    StoreState OpenWritable(int version);
    bool Connect(const std::string& target, int flags);
    void Close(bool checkpoint);
    bool Migrate();
    bool Execute(const char* sql);
    bool Readable();
    // The date a day's rows of the table are kept under: a day of 1970-1999 in a store read
    // as it is before version 6 under 20yy, unless the table holds it under its own year.
    std::string KeptDate(const std::string& date, const char* table);
    bool BeginWrite(const BilingualText& kept);
    bool Commit(bool ok, const BilingualText& kept);
    // What a failed write left as it was, after the reason.
    void AddKept(const BilingualText& kept);
    bool Fail();
    void OnFailure(int code);
    StoreState Damaged();

    std::string path_;
    sqlite3* db_ = nullptr;
    StoreState state_ = StoreState::NotOpened;
    int busyTimeoutMs_ = kBusyTimeoutMs;
    int failedCode_ = 0;
    bool figureTables_ = false;  // the file has them (a store of the first version has not)
    bool horseCodes_ = false;    // runner_notes has horse_code (from version 3)
    bool horseTables_ = false;   // horse_notes, watch_kinds and watch_list (from version 4)
    bool resultTable_ = false;   // results (from version 5)
    bool stampId_ = false;       // a store of ours made without the application id
    // Read as it is before version 6, which keeps a day of 1970-1999 under 20yy.
    bool oldCentury_ = false;
    BilingualText error_;
};
