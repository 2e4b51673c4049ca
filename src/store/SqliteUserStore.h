#pragma once

#include <string>

#include "data/UserStore.h"

struct sqlite3;

// The user's store as an SQLite database file: opened at the first need, in WAL mode, each
// write its own transaction committed at once. A file that cannot be read as the store
// (damaged, another program's, a newer schema) is never written, truncated or deleted: the
// store is then unavailable, or read-only for a newer schema.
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
    std::string LastError() const override { return error_; }

    const std::string& Path() const { return path_; }

    // The schema this program writes (PRAGMA user_version).
    static constexpr int kSchemaVersion = 1;
    // How long a write waits for another program's write to end.
    static constexpr int kBusyTimeoutMs = 3000;

  private:
    StoreState OpenFile();
    bool Migrate(int fromVersion);
    bool Execute(const char* sql);
    bool Fail(const char* what);

    std::string path_;
    sqlite3* db_ = nullptr;
    StoreState state_ = StoreState::NotOpened;
    std::string error_;
};
