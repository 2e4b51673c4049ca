#include "store/SqliteUserStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <utility>

namespace {

// One prepared statement, finalized when it goes.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return stmt_ != nullptr; }
    Statement& Bind(int i, const std::string& text) {
        sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int i, int value) {
        sqlite3_bind_int(stmt_, i, value);
        return *this;
    }
    int Step() { return sqlite3_step(stmt_); }
    void Reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    int Int(int column) const { return sqlite3_column_int(stmt_, column); }
    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return text ? std::string(text, sqlite3_column_bytes(stmt_, column)) : std::string();
    }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

// The user's words for what went wrong.
std::string Describe(int code, const char* detail) {
    switch (code & 0xFF) {
        case SQLITE_FULL:
            return "ディスクがいっぱいです。";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "ほかのケバリオが保存先を使っています。しばらくしてからやり直してください。";
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return "保存先に書きこめません (読み取り専用)。";
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return "保存先のファイルが壊れているか、ケバリオのものではありません。ファイルはそのま"
                   "ま残してあります。";
        case SQLITE_CANTOPEN:
            return "保存先を開けません。";
        default:
            return std::string("保存先のエラーです: ") + (detail ? detail : "");
    }
}

constexpr const char* kSchemaV1 =
    "CREATE TABLE IF NOT EXISTS runner_notes ("
    " race_date TEXT NOT NULL, venue INTEGER NOT NULL, race INTEGER NOT NULL,"
    " horse INTEGER NOT NULL, horse_name TEXT NOT NULL DEFAULT '',"
    " mark INTEGER NOT NULL DEFAULT 0, memo TEXT NOT NULL DEFAULT '',"
    " updated TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ','now')),"
    " PRIMARY KEY (race_date, venue, race, horse)) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS race_notes ("
    " race_date TEXT NOT NULL, venue INTEGER NOT NULL, race INTEGER NOT NULL,"
    " memo TEXT NOT NULL DEFAULT '',"
    " updated TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ','now')),"
    " PRIMARY KEY (race_date, venue, race)) WITHOUT ROWID;";

}  // namespace

SqliteUserStore::SqliteUserStore(std::string path) : path_(std::move(path)) {}

SqliteUserStore::~SqliteUserStore() {
    if (db_) sqlite3_close_v2(db_);
}

StoreState SqliteUserStore::Open() {
    if (state_ == StoreState::NotOpened) state_ = OpenFile();
    return state_;
}

bool SqliteUserStore::Fail(const char* what) {
    const int code = db_ ? sqlite3_extended_errcode(db_) : SQLITE_CANTOPEN;
    error_ = Describe(code, db_ ? sqlite3_errmsg(db_) : what);
    return false;
}

bool SqliteUserStore::Execute(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK || Fail(sql);
}

StoreState SqliteUserStore::OpenFile() {
    std::error_code ec;
    const std::filesystem::path file(path_);
    const bool exists = std::filesystem::exists(file, ec);
    if (!exists && file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ec);
    // An existing file is opened as it is: never created anew over, whatever it holds.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (!exists) flags |= SQLITE_OPEN_CREATE;
    bool readOnly = false;
    if (exists && ::access(path_.c_str(), W_OK) != 0) readOnly = true;
    if (readOnly) flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        Fail("open");
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return StoreState::Unavailable;
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Reading the version reads the header: a file that is no database fails here.
    int version = 0;
    {
        Statement read(db_, "PRAGMA user_version");
        if (!read.Ok() || read.Step() != SQLITE_ROW) {
            Fail("user_version");
            sqlite3_close_v2(db_);
            db_ = nullptr;
            return StoreState::Unavailable;
        }
        version = read.Int(0);
    }
    {
        // Another program's database is not taken over.
        Statement tables(db_, "SELECT count(*) FROM sqlite_schema");
        if (!tables.Ok() || tables.Step() != SQLITE_ROW) {
            Fail("schema");
            sqlite3_close_v2(db_);
            db_ = nullptr;
            return StoreState::Unavailable;
        }
        if (version == 0 && tables.Int(0) > 0) {
            error_ = Describe(SQLITE_NOTADB, nullptr);
            sqlite3_close_v2(db_);
            db_ = nullptr;
            return StoreState::Unavailable;
        }
    }
    if (version > kSchemaVersion) {
        error_ = "保存先は新しい版のケバリオで作られています。印とメモは読むだけにします。";
        return StoreState::ReadOnly;
    }
    if (readOnly) {
        error_ = Describe(SQLITE_READONLY, nullptr);
        return version == kSchemaVersion ? StoreState::ReadOnly : StoreState::Unavailable;
    }
    // WAL: a reader never waits for a writer, and a killed writer leaves the last commit whole.
    // FULL: a commit is on the disk when it returns.
    if (!Execute("PRAGMA journal_mode=WAL") || !Execute("PRAGMA synchronous=FULL")) {
        return (sqlite3_extended_errcode(db_) & 0xFF) == SQLITE_READONLY ? StoreState::ReadOnly
                                                                         : StoreState::Unavailable;
    }
    if (version < kSchemaVersion && !Migrate(version)) return StoreState::Unavailable;
    return StoreState::Ready;
}

// One step per schema version, each in its own transaction.
bool SqliteUserStore::Migrate(int fromVersion) {
    if (fromVersion < 1) {
        if (!Execute("BEGIN IMMEDIATE")) return false;
        if (!Execute(kSchemaV1) || !Execute("PRAGMA user_version=1")) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
        if (!Execute("COMMIT")) return false;
    }
    return true;
}

std::vector<RunnerNote> SqliteUserStore::RunnerNotesOf(const std::string& date) {
    std::vector<RunnerNote> notes;
    const StoreState state = Open();
    if (state != StoreState::Ready && state != StoreState::ReadOnly) return notes;
    Statement select(db_,
                     "SELECT venue, race, horse, horse_name, mark, memo FROM runner_notes"
                     " WHERE race_date = ?1 ORDER BY venue, race, horse");
    if (!select.Ok()) {
        Fail("select");
        return notes;
    }
    select.Bind(1, date);
    int step;
    while ((step = select.Step()) == SQLITE_ROW) {
        RunnerNote n;
        n.key = {date, select.Int(0), select.Int(1), select.Int(2)};
        n.horseName = select.Text(3);
        n.mark = MarkFromNumber(select.Int(4)).value_or(Mark::None);
        n.memo = select.Text(5);
        notes.push_back(std::move(n));
    }
    if (step != SQLITE_DONE) Fail("select");
    return notes;
}

std::vector<RaceNote> SqliteUserStore::RaceNotesOf(const std::string& date) {
    std::vector<RaceNote> notes;
    const StoreState state = Open();
    if (state != StoreState::Ready && state != StoreState::ReadOnly) return notes;
    Statement select(db_,
                     "SELECT venue, race, memo FROM race_notes WHERE race_date = ?1"
                     " ORDER BY venue, race");
    if (!select.Ok()) {
        Fail("select");
        return notes;
    }
    select.Bind(1, date);
    int step;
    while ((step = select.Step()) == SQLITE_ROW)
        notes.push_back({{date, select.Int(0), select.Int(1)}, select.Text(2)});
    if (step != SQLITE_DONE) Fail("select");
    return notes;
}

bool SqliteUserStore::PutRunnerNote(const RunnerNote& note) {
    return PutNotes({note}, {});
}

bool SqliteUserStore::PutRaceNote(const RaceNote& note) {
    return PutNotes({}, {note});
}

bool SqliteUserStore::PutNotes(const std::vector<RunnerNote>& runners,
                               const std::vector<RaceNote>& races) {
    const StoreState state = Open();
    if (state != StoreState::Ready) {
        if (state == StoreState::ReadOnly) error_ = Describe(SQLITE_READONLY, nullptr);
        return false;
    }
    if (!Execute("BEGIN IMMEDIATE")) return false;
    Statement putRunner(db_,
                        "INSERT INTO runner_notes (race_date, venue, race, horse, horse_name,"
                        " mark, memo) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"
                        " ON CONFLICT (race_date, venue, race, horse) DO UPDATE SET"
                        " horse_name = excluded.horse_name, mark = excluded.mark,"
                        " memo = excluded.memo, updated = excluded.updated");
    Statement dropRunner(db_,
                         "DELETE FROM runner_notes WHERE race_date = ?1 AND venue = ?2"
                         " AND race = ?3 AND horse = ?4");
    Statement putRace(
        db_,
        "INSERT INTO race_notes (race_date, venue, race, memo) VALUES (?1, ?2, ?3, ?4)"
        " ON CONFLICT (race_date, venue, race) DO UPDATE SET memo = excluded.memo,"
        " updated = excluded.updated");
    Statement dropRace(db_,
                       "DELETE FROM race_notes WHERE race_date = ?1 AND venue = ?2 AND race = ?3");
    bool ok = putRunner.Ok() && dropRunner.Ok() && putRace.Ok() && dropRace.Ok();
    for (const RunnerNote& n : runners) {
        if (!ok) break;
        Statement& s = n.Empty() ? dropRunner : putRunner;
        s.Bind(1, n.key.date).Bind(2, n.key.venue).Bind(3, n.key.race).Bind(4, n.key.horse);
        if (!n.Empty()) s.Bind(5, n.horseName).Bind(6, static_cast<int>(n.mark)).Bind(7, n.memo);
        ok = s.Step() == SQLITE_DONE;
        s.Reset();
    }
    for (const RaceNote& n : races) {
        if (!ok) break;
        Statement& s = n.memo.empty() ? dropRace : putRace;
        s.Bind(1, n.key.date).Bind(2, n.key.venue).Bind(3, n.key.race);
        if (!n.memo.empty()) s.Bind(4, n.memo);
        ok = s.Step() == SQLITE_DONE;
        s.Reset();
    }
    if (ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    Fail("write");
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}
