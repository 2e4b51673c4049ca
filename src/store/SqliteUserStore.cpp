/*
 * Keeps the user's marks, memos, figures, horse notes, watch list and race results in one SQLite
 * database. The first read or write opens it: the file is inspected through a read-only
 * connection, then reopened for writing and brought up to the current schema, or left read-only or
 * unavailable. Readers start at Readable() and return whole lists, while writers run BeginWrite(),
 * their statements and Commit(), so that a change lands whole or not at all. SQLite failures pass
 * through Fail(), which fills error_ in two languages, rolls back, and may lower state_ for later
 * calls. The flags set while opening tell readers which tables and columns an older store has.
 */
#include "store/SqliteUserStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <utility>

#include "store/SqliteFile.h"
#include "store/SqliteLibrary.h"
#include "store/SqliteStatement.h"

namespace fs = std::filesystem;

namespace {

// Why the system refused, in the user's words.
BilingualText ErrnoText(int error) {
    // Codes with the same meaning for the user share one text. An unlisted code shows its number
    // in both languages and the system's own wording in the English text alone.
    switch (error) {
        case EACCES:
        case EPERM:
            return {"権限がありません", "permission denied"};
        case EROFS:
            return {"読み取り専用のディスクです", "a read-only disk"};
        case ENOSPC:
        case EDQUOT:
            return {"ディスクがいっぱいです", "the disk is full"};
        case ENOTDIR:
        case EEXIST:
            return {"途中にフォルダーでないファイルがあります",
                    "a file that is not a folder stands in the path"};
        case EFBIG:
            return {"ファイルが大きすぎます", "the file is too large"};
        case EIO:
            return {"ディスクの読み書きに失敗しました", "the disk could not be read or written"};
        case ELOOP:
            return {"ｼﾝﾎﾞﾘｯｸﾘﾝｸが輪になっています", "the symbolic links go round in a loop"};
        default:
            return {"エラー番号 " + std::to_string(error),
                    "error " + std::to_string(error) + ": " + std::strerror(error)};
    }
}

// " (reason)" after a text, in each language; nothing without a reason.
BilingualText WithReason(BilingualText text, int error) {
    // An error of 0 means that no system call gave a reason, so the text goes back unchanged. With
    // EACCES, "x" becomes "x (permission denied)" in English.
    if (!error) return text;
    const BilingualText reason = ErrnoText(error);
    text.japanese += " (" + reason.japanese + ")";
    text.english += " (" + reason.english + ")";
    return text;
}

// A full disk arrives either as SQLITE_FULL or as an I/O error whose errno tells the cause. The
// low byte of an extended code is its primary code: SQLITE_IOERR_WRITE is 778, and 778 & 0xFF is
// 10, SQLITE_IOERR.
bool DiskFull(int code, int error) {
    return (code & 0xFF) == SQLITE_FULL ||
           ((code & 0xFF) == SQLITE_IOERR && (error == ENOSPC || error == EDQUOT));
}

// Serves both as the description of a refused write and as the reason left in error_ when a store
// is opened for reading alone.
const BilingualText kReadOnly{"保存先に書きこめません (読み取り専用)。",
                              "the store cannot be written (it is read-only)."};
// AddKept() appends this to the error of a failed note write. It holds true because the
// transaction was rolled back before the message is completed.
const BilingualText kKept{"それまでの印とメモはそのままです。",
                          "The marks and memos kept before are unchanged."};
// The same promise for the figures, used by PutFigures() and DeleteFigure().
const BilingualText kFiguresKept{"それまでの指数はそのままです。",
                                 "The figures kept before are unchanged."};

// Now as the figures' list shows it, "2026-12-19 10:42" in local time.
std::string LocalMinute() {
    // localtime_r fills the caller's own struct instead of the buffer that localtime shares across
    // the process. A four-digit year gives 16 characters and the closing null, well within the 32
    // bytes.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

// The user's words for what an SQLite call reported.
BilingualText Describe(int code, int error, const char* detail, const std::string& path) {
    // Asked before the switch, because a full disk can come as SQLITE_IOERR and would otherwise
    // get the general read or write message.
    if (DiskFull(code, error))
        return {"ディスクがいっぱいで保存できません。空きを作ってからやり直してください。",
                "the disk is full; make room and try again."};
    // Connections report extended codes, so the cases compare the low byte; one case then covers
    // all the variants of its primary code.
    switch (code & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return {
                "ほかのプログラムが保存先を使っていて、待ちきれませんでした。しばらくしてから"
                "やり直してください。",
                "another program kept the store busy for too long; try again later."};
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return kReadOnly;
        // Damaged() also comes here with SQLITE_NOTADB when no SQLite call has failed, for example
        // for a file whose header or tables are not a store's. The promise that the file is
        // unchanged rests on closing it without a checkpoint.
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return {"保存先のファイルが壊れているか、ケバリオのものではありません: " + path +
                        "\nファイルは変更せずにそのまま残してあります。",
                    "the store is damaged or is not ケバリオ's: " + path +
                        "; the file was left as it is."};
        case SQLITE_CANTOPEN: {
            // A link that points nowhere says only ENOENT: name the link and its target.
            if (std::optional<BilingualText> link = SqliteUserStore::BrokenLink(path))
                return {"保存先を開けません: " + link->japanese,
                        "cannot open the store: " + link->english};
            return WithReason({"保存先を開けません: " + path, "cannot open the store: " + path},
                              error);
        }
        case SQLITE_IOERR: {
            const BilingualText reason = ErrnoText(error);
            return {"保存先の読み書きに失敗しました (" + reason.japanese + ")。",
                    "the store could not be read or written (" + reason.english + ")."};
        }
        // A null detail becomes empty text, since building a std::string from a null pointer is
        // undefined.
        default:
            return {std::string("保存先のエラーです: ") + (detail ? detail : ""),
                    std::string("store error: ") + (detail ? detail : "")};
    }
}

// Damaged means that the header is not a sound SQLite one, Foreign that it is sound but carries
// another program's application id. OpenExisting() refuses both in the same way.
enum class FileKind { Database, Damaged, Foreign };

// An application id of 0 still counts as Database here, because a store may lack the id.
// OpenExisting() then decides by the tables whether the file is ours.
FileKind KindOf(const std::string& path, off_t size) {
    const SqliteHeader header = ReadSqliteHeader(path, size);
    if (!header.sound) return FileKind::Damaged;
    if (header.applicationId != 0 && header.applicationId != SqliteUserStore::kApplicationId)
        return FileKind::Foreign;
    return FileKind::Database;
}

// The WAL is copied into the database as SQLite would do itself, but a failing copy (a full
// disk) must not make the commit that has already happened report a failure.
int CheckpointAfterCommit(void*, sqlite3* db, const char* name, int pages) {
    // Runs after each commit in WAL mode with the number of pages now in the WAL; 1000 is also
    // SQLite's own default threshold. PASSIVE copies what it can without waiting for readers or
    // writers. The checkpoint's result is dropped and SQLITE_OK returned, because an error
    // returned from the hook would surface as the result of the statement that committed.
    if (pages >= 1000)
        Sqlite()->wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
}

// Being WITHOUT ROWID, both tables lie in the order of their keys, so one date's notes are a
// single stretch to read. Migrate() runs a schema step just for stores below its version, so an
// edit to this text would not reach stores that already exist. The column names and their order
// are also compared, as text, in OpenExisting().
constexpr const char* kSchemaV1 =
    "CREATE TABLE runner_notes ("
    " race_date TEXT NOT NULL, venue INTEGER NOT NULL, race INTEGER NOT NULL,"
    " horse INTEGER NOT NULL, horse_name TEXT NOT NULL DEFAULT '',"
    " mark INTEGER NOT NULL DEFAULT 0, memo TEXT NOT NULL DEFAULT '',"
    " updated TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ','now')),"
    " PRIMARY KEY (race_date, venue, race, horse)) WITHOUT ROWID;"
    "CREATE TABLE race_notes ("
    " race_date TEXT NOT NULL, venue INTEGER NOT NULL, race INTEGER NOT NULL,"
    " memo TEXT NOT NULL DEFAULT '',"
    " updated TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ','now')),"
    " PRIMARY KEY (race_date, venue, race)) WITHOUT ROWID;"
    "PRAGMA application_id = 1262637647;"  // kApplicationId
    "PRAGMA user_version = 1;";
static_assert(SqliteUserStore::kApplicationId == 1262637647);

// The fan's figures: a figure by its name, its values by runner. A day is read figure by
// figure through the key, which is also what an import replaces; a second index by date would
// double the cost of an import.
constexpr const char* kSchemaV2 =
    "CREATE TABLE figures ("
    " id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE,"
    " decimals INTEGER NOT NULL DEFAULT 0, imported_at TEXT NOT NULL DEFAULT '');"
    "CREATE TABLE figure_values ("
    " figure INTEGER NOT NULL REFERENCES figures (id), race_date TEXT NOT NULL,"
    " venue INTEGER NOT NULL, race INTEGER NOT NULL, horse INTEGER NOT NULL,"
    " value REAL NOT NULL,"
    " PRIMARY KEY (figure, race_date, venue, race, horse)) WITHOUT ROWID;"
    "PRAGMA user_version = 2;";

// The horse's code beside its name (eight digits, '' when it has none), which namesakes do
// not share. Every note and figure stays as it was.
constexpr const char* kSchemaV3 =
    "ALTER TABLE runner_notes ADD COLUMN horse_code TEXT NOT NULL DEFAULT '';"
    "PRAGMA user_version = 3;";

// What the fan keeps of a horse itself, by its code: a note, and its place on the watch list
// with the list's kinds (a kind without a row has its default name and colour).
constexpr const char* kSchemaV4 =
    "CREATE TABLE horse_notes ("
    " horse_code TEXT PRIMARY KEY, horse_name TEXT NOT NULL DEFAULT '',"
    " note TEXT NOT NULL, updated_at TEXT NOT NULL DEFAULT '') WITHOUT ROWID;"
    "CREATE TABLE watch_kinds ("
    " kind INTEGER PRIMARY KEY, name TEXT NOT NULL, colour INTEGER NOT NULL);"
    "CREATE TABLE watch_list ("
    " horse_code TEXT PRIMARY KEY, horse_name TEXT NOT NULL DEFAULT '',"
    " kind INTEGER NOT NULL, note TEXT NOT NULL DEFAULT '',"
    " added_at TEXT NOT NULL DEFAULT '') WITHOUT ROWID;"
    "PRAGMA user_version = 4;";

// The races' results as the fan imports them, by runner; NULL where the page gave none. A day
// is read and replaced through the key, which begins with the date.
constexpr const char* kSchemaV5 =
    "CREATE TABLE results ("
    " race_date TEXT NOT NULL, venue INTEGER NOT NULL, race INTEGER NOT NULL,"
    " horse INTEGER NOT NULL, horse_name TEXT NOT NULL DEFAULT '',"
    " status INTEGER NOT NULL DEFAULT 0, finish INTEGER NOT NULL DEFAULT 0,"
    " win_payout INTEGER, place_payout INTEGER, popularity INTEGER, time REAL,"
    " last_three REAL,"
    " PRIMARY KEY (race_date, venue, race, horse)) WITHOUT ROWID;"
    "PRAGMA user_version = 5;";

// Days keyed by the year of their file's name: earlier programs read "99" as 2099, so a day
// of 1999 was kept under 2099. No day of 2070 or later has been run yet, so every such key is
// one of those and moves back a century; a key whose 19xx place is already taken (an import
// that named the year itself) stays where it is, so that neither note is lost.
constexpr const char* kSchemaV6 =
    "UPDATE OR IGNORE runner_notes SET race_date = '19' || substr(race_date, 3)"
    " WHERE race_date BETWEEN '2070' AND '2099-99';"
    "UPDATE OR IGNORE race_notes SET race_date = '19' || substr(race_date, 3)"
    " WHERE race_date BETWEEN '2070' AND '2099-99';"
    "UPDATE OR IGNORE figure_values SET race_date = '19' || substr(race_date, 3)"
    " WHERE race_date BETWEEN '2070' AND '2099-99';"
    "UPDATE OR IGNORE results SET race_date = '19' || substr(race_date, 3)"
    " WHERE race_date BETWEEN '2070' AND '2099-99';"
    "PRAGMA user_version = 6;";

// Shared by the writers of horse notes, watch kinds and the watch list.
const BilingualText kHorsesKept{"それまでの馬の覚え書きと注目馬はそのままです。",
                                "The horse notes and the watch list kept before are unchanged."};
// Appended when PutResults() fails, after its deletions have been rolled back together with its
// inserts.
const BilingualText kResultsKept{"それまでの成績はそのままです。",
                                 "The results kept before are unchanged."};

// Packs the three parts into one integer for the colour column, red highest. Red 255, green 128,
// blue 0 gives 16711680 + 32768 + 0 = 16744448.
int ColourNumber(Rgb colour) {
    return colour.r << 16 | colour.g << 8 | colour.b;
}

// Undoes ColourNumber(): 16744448 >> 16 is 255, and 16744448 >> 8 is 65408, whose low byte is 128.
// The masks drop any bits above the lowest 24 that a stored number may hold.
Rgb ColourOfNumber(int number) {
    return {static_cast<std::uint8_t>(number >> 16 & 0xFF),
            static_cast<std::uint8_t>(number >> 8 & 0xFF),
            static_cast<std::uint8_t>(number & 0xFF)};
}

// A runner note into ?1-?4 (its key) and, when it is not empty, ?5-?8 (name, mark, memo, code),
// as the runner_notes statements take it.
void BindRunnerNote(Statement& s, const RunnerNote& n) {
    // An empty note goes to a DELETE that has four parameters, so binding ?5 to ?8 would be out of
    // range there. The caller must pick the statement by the same Empty() test as this function.
    // The texts are copied on binding, so the note need not outlive the call.
    s.Bind(1, n.key.date).Bind(2, n.key.venue).Bind(3, n.key.race).Bind(4, n.key.horse);
    if (!n.Empty())
        s.Bind(5, n.horseName)
            .Bind(6, static_cast<int>(n.mark))
            .Bind(7, n.memo)
            .Bind(8, n.horseCode);
}

}  // namespace

// Explains a path that cannot be reached by a symbolic link that leads nowhere or round in a loop,
// and returns nothing when no such link is the cause. For /a/link/store.db with /a/link pointing
// to a missing /gone, the file itself is not found, the walk goes up to /a/link, and that link is
// named with its target. A relative path ends the walk when its parent becomes empty.
std::optional<BilingualText> SqliteUserStore::BrokenLink(const std::string& path) {
    // The path itself, or the first folder above it that is there in some form.
    for (fs::path at = path; !at.empty() && at != at.root_path(); at = at.parent_path()) {
        // lstat looks at the link itself where stat follows it. An entry that lstat finds but stat
        // cannot reach is therefore a broken link.
        struct stat own {};
        if (::lstat(at.c_str(), &own) != 0) continue;  // missing: what holds it may be a link
        struct stat followed {};
        // The first entry that exists settles the matter: if it is no link, or a link that can be
        // followed, the trouble lies elsewhere and the folders above are not looked at.
        if (!S_ISLNK(own.st_mode) || ::stat(at.c_str(), &followed) == 0) return std::nullopt;
        // errno still belongs to the failed stat here. It is read before read_symlink and the
        // string copies, which may overwrite it.
        const bool loop = errno == ELOOP;
        // With an error code passed in, read_symlink does not throw; a target that cannot be read
        // comes out as an empty path in the message.
        std::error_code fault;
        const std::string link = at.string();
        const std::string target = fs::read_symlink(at, fault).string();
        if (loop)
            return BilingualText{link + " はｼﾝﾎﾞﾘｯｸﾘﾝｸで、その指す先 " + target +
                                     " をたどるとﾘﾝｸが輪になっています。",
                                 link + " is a symbolic link to " + target +
                                     ", and the links from there go round in a loop."};
        return BilingualText{link + " はｼﾝﾎﾞﾘｯｸﾘﾝｸで、その指す先 " + target + " がありません。",
                             link + " is a symbolic link to " + target + ", which does not exist."};
    }
    return std::nullopt;
}

// Takes the path without touching the disk. The file is looked at when a method first calls
// Open().
SqliteUserStore::SqliteUserStore(std::string path) : path_(std::move(path)) {}

// A regular close lets SQLite copy the WAL into the database when this is the last connection to
// it.
SqliteUserStore::~SqliteUserStore() {
    Close(true);
}

// The value is kept even when nothing is open, as Connect() gives it to each new connection.
// OpenWritable() also uses it as the limit of its own retries.
void SqliteUserStore::SetBusyTimeout(int milliseconds) {
    busyTimeoutMs_ = milliseconds;
    if (db_) Sqlite()->busy_timeout(db_, busyTimeoutMs_);
}

// The file is tried once per object: an Unavailable result is remembered and returned again
// without another attempt. While OpenFile() runs, state_ is still NotOpened unless Damaged() has
// set it, so OnFailure() does not mistake a refused write during opening for a ready store turning
// read-only.
StoreState SqliteUserStore::Open() {
    if (state_ == StoreState::NotOpened) state_ = OpenFile();
    return state_;
}

// The target may be a plain path or a file: URI from ReadOnlyUri(), hence SQLITE_OPEN_URI. NOMUTEX
// leaves out SQLite's lock on the connection, so callers must not use one store from two threads
// at the same time. On success db_ is open and the caller goes on; on failure db_ is null and
// error_ is filled.
bool SqliteUserStore::Connect(const std::string& target, int flags) {
    if (Sqlite()->open_v2(target.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI,
                          nullptr) != SQLITE_OK) {
        // SQLite normally hands out a connection even when opening fails, and that connection
        // holds the system's error. It must be asked before Close() gives it up, and is null when
        // there was no memory for it.
        const int error = db_ ? Sqlite()->system_errno(db_) : 0;
        // The message names path_ and not the target, so that the user sees the path and not a URI
        // with its parameters.
        error_ = Describe(SQLITE_CANTOPEN, error, nullptr, path_);
        Close(false);
        return false;
    }
    // Without this, step and exec would return primary codes, and OpenExisting() could not tell
    // SQLITE_READONLY_DIRECTORY from other read-only errors.
    Sqlite()->extended_result_codes(db_, 1);
    Sqlite()->busy_timeout(db_, busyTimeoutMs_);
    // Defensive mode makes SQLite refuse SQL that could damage the file itself, such as direct
    // writes to the schema table.
    Sqlite()->db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    return true;
}

// checkpoint: false for a file that is not known to be a sound store, which then stays as it
// is; SQLite would otherwise copy a WAL into it.
void SqliteUserStore::Close(bool checkpoint) {
    // Makes a second Close() do nothing, which matters because Fail() may already have closed a
    // damaged file before its caller closes too.
    if (!db_) return;
    if (!checkpoint) Sqlite()->db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // close_v2 accepts statements that are still alive. Fail() can end here while a caller's
    // Statement objects are on the stack; the connection then lingers until the last of them is
    // finalized, where a plain close would refuse.
    Sqlite()->close_v2(db_);
    db_ = nullptr;
}

// Sets state_ itself as well as returning it, because it is reached both from the opening and,
// through OnFailure(), from a read or write long after. From then on no method uses the file.
StoreState SqliteUserStore::Damaged() {
    error_ = Describe(SQLITE_NOTADB, 0, nullptr, path_);
    Close(false);
    state_ = StoreState::Unavailable;
    return state_;
}

// Rolls back an open transaction and describes the failure; a damaged file is let go at
// once, a read-only one is only read from then on.
bool SqliteUserStore::Fail() {
    // Without a connection there is no code or message to ask for, so error_ stays as it was.
    if (!db_) return false;
    const int code = Sqlite()->extended_errcode(db_);
    // Kept because the connection may be closed by the time OpenExisting() needs to know whether a
    // write was refused as read-only.
    failedCode_ = code;
    // Code, errno and message are taken before the ROLLBACK below, which would replace them with
    // its own outcome.
    error_ = Describe(code, Sqlite()->system_errno(db_), Sqlite()->errmsg(db_), path_);
    // SQLite rolls back by itself after some errors, such as a full disk, and is then in
    // autocommit mode again; a second ROLLBACK would itself be an error.
    if (!Sqlite()->get_autocommit(db_)) Sqlite()->exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    // Comes last because it may close the connection that the rollback needs.
    OnFailure(code);
    // The result is false on every path, so callers can write "return Fail()" or "|| Fail()".
    return false;
}

// Other failures, such as a busy store or a full disk, leave state_ alone, so the next write tries
// again.
void SqliteUserStore::OnFailure(int code) {
    const int primary = code & 0xFF;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) {
        Damaged();
    } else if (primary == SQLITE_READONLY && state_ == StoreState::Ready) {
        // Later writes then stop in BeginWrite() without reaching SQLite, while reads go on over
        // the same connection.
        state_ = StoreState::ReadOnly;
    }
}

// exec runs all the statements of a text in order and stops at the first that fails, which is how
// one schema step can hold several. After false the transaction is rolled back and the connection
// may be gone, so the caller has to stop.
bool SqliteUserStore::Execute(const char* sql) {
    return Sqlite()->exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK || Fail();
}

// Sorts out what stands at the path: nothing, so folders and a new store are made; a regular file,
// which goes to OpenExisting(); or something that cannot be a store. It returns the state and
// leaves it to Open() to record it.
StoreState SqliteUserStore::OpenFile() {
    if (!Sqlite()) {
        error_ = {"SQLite (libsqlite3.so.0) を読みこめません。印とメモは使えません。",
                  "SQLite (libsqlite3.so.0) cannot be loaded; marks and memos are not available."};
        return StoreState::Unavailable;
    }
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0) {
        // ENOENT means that there is no file yet. Other errors, such as a forbidden folder or a
        // loop of links, say nothing about whether a store exists, so none is created.
        if (errno != ENOENT) {
            // Saved first, because the system calls in BrokenLink() change errno.
            const int error = errno;
            if (std::optional<BilingualText> link = BrokenLink(path_))
                error_ = {"保存先を開けません: " + link->japanese,
                          "cannot open the store: " + link->english};
            else
                error_ = WithReason(
                    {"保存先を開けません: " + path_, "cannot open the store: " + path_}, error);
            return StoreState::Unavailable;
        }
        const fs::path folder = fs::path(path_).parent_path();
        std::error_code ec;
        // An empty folder means a bare file name in the current directory, where there is nothing
        // to make. create_directories also makes the missing folders above.
        if (!folder.empty() && !fs::is_directory(folder, ec)) {
            fs::create_directories(folder, ec);
            if (ec) {
                // A link on the way that points nowhere is named with where it points.
                if (std::optional<BilingualText> link = BrokenLink(folder.string()))
                    error_ = {"保存先のフォルダーを作れません: " + link->japanese,
                              "cannot make the store's folder: " + link->english};
                else
                    error_ = WithReason({"保存先のフォルダーを作れません: " + folder.string(),
                                         "cannot make the store's folder: " + folder.string()},
                                        ec.value());
                return StoreState::Unavailable;
            }
        }
        // The one place that passes SQLITE_OPEN_CREATE. The openings of an existing file leave it
        // out, so a file that vanishes in between gives an error and not a new empty store.
        if (!Connect(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE))
            return StoreState::Unavailable;
        // Version 0 is below every schema version, so Migrate() builds all the tables.
        return OpenWritable(0);
    }
    if (S_ISDIR(st.st_mode)) {
        error_ = {"保存先がフォルダーになっています: " + path_,
                  "the store's path is a folder: " + path_};
        return StoreState::Unavailable;
    }
    // Stops pipes and devices before their header is read, since reading those may block.
    if (!S_ISREG(st.st_mode)) return Damaged();
    if (::access(path_.c_str(), R_OK) != 0) {
        error_ =
            WithReason({"保存先を開けません: " + path_, "cannot open the store: " + path_}, errno);
        return StoreState::Unavailable;
    }
    return OpenExisting();
}

// Decides how much may be done with a file that is already there. The header comes first, then the
// version, application id and tables over a read-only connection, and a writable connection
// follows once the file is known as a store or as an empty database. Each return leaves either a
// usable connection in db_ or none.
StoreState SqliteUserStore::OpenExisting() {
    struct stat st {};
    ::stat(path_.c_str(), &st);
    const std::string folder = fs::path(path_).parent_path().string();
    // The folder has to be writable too, because SQLite makes its -wal and -shm files beside the
    // database. An empty folder name stands for the current directory and is asked for as ".".
    bool writable = ::access(path_.c_str(), W_OK) == 0 &&
                    ::access(folder.empty() ? "." : folder.c_str(), W_OK) == 0;
    // An empty file holds nothing to lose: it becomes the store.
    if (st.st_size == 0) {
        // An empty file that cannot be written has no tables to read either, so it is Unavailable
        // and not ReadOnly.
        if (!writable) {
            error_ = kReadOnly;
            return StoreState::Unavailable;
        }
        if (!Connect(path_, SQLITE_OPEN_READWRITE)) return StoreState::Unavailable;
        return OpenWritable(0);
    }
    // Reads the file's first bytes without SQLite, so a file that is no database is refused before
    // any -wal or -shm could appear beside it.
    if (KindOf(path_, st.st_size) != FileKind::Database) return Damaged();

    // Looked at for reading only, so that nothing is written before the file is known as ours.
    int version = 0;
    int application = 0;
    bool runnerTable = false;
    bool raceTable = false;
    bool figureTable = false;
    int tables = 0;
    bool firstLayout = false;  // runner_notes and race_notes with the columns this program made
    // Fills the variables above and returns an SQLite code without calling Fail(), because a first
    // failure may just mean that the file has to be opened in another way and probed again.
    auto probe = [&]() {
        Statement pragmas(db_, "SELECT * FROM pragma_user_version, pragma_application_id");
        if (!pragmas.Ok() || pragmas.Step() != SQLITE_ROW) return Sqlite()->extended_errcode(db_);
        version = pragmas.Int(0);
        application = pragmas.Int(1);
        Statement names(db_, "SELECT name FROM sqlite_schema WHERE type = 'table'");
        if (!names.Ok()) return Sqlite()->extended_errcode(db_);
        int step;
        while ((step = names.Step()) == SQLITE_ROW) {
            const std::string name = names.Text(0);
            runnerTable |= name == "runner_notes";
            raceTable |= name == "race_notes";
            figureTable |= name == "figure_values";
            ++tables;
        }
        if (step != SQLITE_DONE) return Sqlite()->extended_errcode(db_);
        // Gives two rows of one column, the runner table's column names first and the race table's
        // second. A missing table has no columns, so its row is NULL, reads as an empty text and
        // fails the comparison below.
        Statement columns(db_,
                          "SELECT group_concat(name, ',') FROM (SELECT name FROM"
                          " pragma_table_info('runner_notes') ORDER BY cid) UNION ALL"
                          " SELECT group_concat(name, ',') FROM (SELECT name FROM"
                          " pragma_table_info('race_notes') ORDER BY cid)");
        if (!columns.Ok() || columns.Step() != SQLITE_ROW) return Sqlite()->extended_errcode(db_);
        const std::string runnerColumns = columns.Text(0);
        if (columns.Step() != SQLITE_ROW) return Sqlite()->extended_errcode(db_);
        const std::string raceColumns = columns.Text(0);
        // ALTER TABLE adds a column at the end, so from version 3 on the list must end in
        // ",horse_code". A store at version 2 with that column, or at version 3 without it, does
        // not match.
        firstLayout = runnerColumns == std::string(
                                           "race_date,venue,race,horse,horse_name,mark,"
                                           "memo,updated") +
                                           (version >= 3 ? ",horse_code" : "") &&
                      raceColumns == "race_date,venue,race,memo,updated";
        return SQLITE_OK;
    };
    // A file with no -wal or -shm beside it is read as it lies, so that reading it (a newer
    // schema, a read-only file, another program's) leaves none behind.
    std::error_code ec;
    // Both files must be absent before the database is opened as immutable, since either one shows
    // that another connection may be using it or that commits may still lie in the WAL.
    const bool bare = !fs::exists(path_ + "-wal", ec) && !fs::exists(path_ + "-shm", ec);
    if (!Connect(ReadOnlyUri(path_, bare), SQLITE_OPEN_READONLY)) return StoreState::Unavailable;
    int rc = probe();
    if (rc == SQLITE_READONLY_DIRECTORY || (rc & 0xFF) == SQLITE_CANTOPEN) {
        // A WAL database in a folder where its -shm file cannot be made.
        Close(false);
        if (!Connect(ReadOnlyUri(path_, true), SQLITE_OPEN_READONLY))
            return StoreState::Unavailable;
        // If SQLite could not work beside the file for reading, a writable connection would not
        // manage either, so the store stays read-only.
        writable = false;
        rc = probe();
    }
    if (rc != SQLITE_OK) {
        // Describes the probe's error while its connection is still open. If the code means
        // damage, Fail() has closed the file and the Close() below does nothing.
        Fail();
        Close(false);
        return StoreState::Unavailable;
    }
    // These flags let readers work on a store that is not migrated: a missing table gives an empty
    // list and not an SQL error. Migrate() sets them anew for the current schema.
    figureTables_ = figureTable;
    // Stores of versions 1 to 5 may keep a day of 1999 under 2099, which KeptDate() allows for
    // when such a store is read without being migrated.
    oldCentury_ = version >= 1 && version < 6;
    horseCodes_ = version >= 3;
    horseTables_ = version >= 4;
    resultTable_ = version >= 5;
    // A sound database with no tables, no version and no id belongs to nobody and may become the
    // store.
    const bool blank = tables == 0 && version == 0 && application == 0;
    // The first program made its stores without the application id (and later ones brought
    // them up to date without it): such a store is known by its notes' exact columns, not by
    // the tables' names alone, and is given the id at its first write.
    const bool ours = application == kApplicationId ||
                      (application == 0 && version >= 1 && runnerTable && raceTable && firstLayout);
    // For example, id 0, version 2 and both note tables with the expected columns is accepted,
    // while id 0 and version 2 without race_notes is refused.
    if (!blank && !ours) return Damaged();
    // Makes OpenWritable() run Migrate() even when the version is current, so that the id gets
    // written.
    stampId_ = application == 0;
    // Comes before any writable connection, so a newer store is not altered. The read-only
    // connection stays open and the known tables are read through it.
    if (version > kSchemaVersion) {
        error_ = {"保存先は新しい版のケバリオで作られています (版 " + std::to_string(version) +
                      ")。印とメモは読むだけにします。",
                  "the store was made by a newer ケバリオ (version " + std::to_string(version) +
                      "); its notes are only read."};
        return StoreState::ReadOnly;
    }
    // An older store can still be read: its figures are only missing.
    if (!writable) {
        error_ = kReadOnly;
        // From version 1 on there are note tables to read, and the read-only connection stays in
        // use. At version 0 there are none, so the connection is closed.
        if (version >= 1) return StoreState::ReadOnly;
        Close(false);
        return StoreState::Unavailable;
    }
    // The look-only connection cannot write and is replaced by a writable one. It is closed
    // without a checkpoint, so a WAL beside the file stays as it was found.
    Close(false);
    if (!Connect(path_, SQLITE_OPEN_READWRITE)) return StoreState::Unavailable;
    if (OpenWritable(version) == StoreState::Ready) return StoreState::Ready;
    // The system refused a write that the file's modes allowed (a read-only mount, a policy).
    if ((failedCode_ & 0xFF) != SQLITE_READONLY || version < 1 ||
        !Connect(ReadOnlyUri(path_, false), SQLITE_OPEN_READONLY))
        return StoreState::Unavailable;
    // The retry opens a connection for reading and does not set an error itself; this replaces the
    // text that the refused write left.
    error_ = kReadOnly;
    return StoreState::ReadOnly;
}

// Prepares an open writable connection: WAL, full syncing, then the schema. The version passed in
// just decides whether Migrate() is called, as Migrate() reads it again under the write lock.
StoreState SqliteUserStore::OpenWritable(int version) {
    // WAL: a reader never waits for a writer, and a killed writer leaves the last commit whole.
    // FULL: a commit is on the disk when it returns, so a power cut loses at most the change
    // being written.
    // Two programs making the store at once may both hold a read lock when they switch it to
    // WAL; SQLite then refuses one at once instead of waiting, so that one tries again.
    int rc;
    // waited counts the milliseconds slept. With a timeout of 25 the switch is tried at 0, 10, 20
    // and 30, and the loop gives up after the fourth try because 30 is no longer below 25.
    for (int waited = 0;; waited += 10) {
        // Run through exec and not Execute(), so that a busy answer does not count as a failure
        // while tries remain.
        rc = Sqlite()->exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        if ((rc & 0xFF) != SQLITE_BUSY || waited >= busyTimeoutMs_) break;
        Sqlite()->sleep(10);
    }
    if (rc != SQLITE_OK) Fail();
    // WAL mode is stored in the file, but synchronous belongs to the connection and has to be set
    // at each opening. The order matters: if one part fails, the later ones are not run.
    if (rc != SQLITE_OK || !Execute("PRAGMA synchronous=FULL") ||
        ((version < kSchemaVersion || stampId_) && !Migrate())) {
        Close(false);
        return StoreState::Unavailable;
    }
    // SQLite keeps one WAL hook per connection and uses it for its automatic checkpoints, so this
    // call puts CheckpointAfterCommit() in their place.
    Sqlite()->wal_hook(db_, CheckpointAfterCommit, nullptr);
    return StoreState::Ready;
}

// One step per schema version, all in one transaction; the version is read again inside it,
// as another program may have made the store meanwhile.
bool SqliteUserStore::Migrate() {
    // Takes the write lock before the version is read. A second program waits here, and then finds
    // the version that the first one left.
    if (!Execute("BEGIN IMMEDIATE")) return false;
    int version = 0;
    {
        // The block finalizes this statement before the schema changes, so that no read is still
        // in progress when they run.
        Statement read(db_, "PRAGMA user_version");
        if (!read.Ok() || read.Step() != SQLITE_ROW) return Fail();
        version = read.Int(0);
    }
    // The steps run from the store's version upward: at version 3 the first three are passed over
    // and 4, 5 and 6 run in turn. Each sets user_version itself, and since all share one
    // transaction, a failure leaves the store at its old version. A new schema version needs its
    // own line here, after these.
    if (version < 1 && !Execute(kSchemaV1)) return false;
    if (version < 2 && !Execute(kSchemaV2)) return false;
    if (version < 3 && !Execute(kSchemaV3)) return false;
    if (version < 4 && !Execute(kSchemaV4)) return false;
    if (version < 5 && !Execute(kSchemaV5)) return false;
    if (version < 6 && !Execute(kSchemaV6)) return false;
    // Written on each run, whatever the version, since this method also runs just to give the id
    // to a store that lacks it.
    if (!Execute("PRAGMA application_id = 1262637647")) return false;  // kApplicationId
    stampId_ = false;
    oldCentury_ = false;
    figureTables_ = true;
    horseCodes_ = true;
    horseTables_ = true;
    resultTable_ = true;
    return Execute("COMMIT");
}

// Turns a day into the key that an unmigrated store may hold it under. "1999-05-01" stays as it is
// when the table has rows for it and otherwise becomes "2099-05-01". The table's name is joined
// into the SQL because a parameter cannot stand for a name, so it must be a fixed name from the
// code, as the callers here pass.
std::string SqliteUserStore::KeptDate(const std::string& date, const char* table) {
    // Dates written as year-month-day compare correctly as text. The range 1970 to 1999 mirrors
    // the 2070 to 2099 that the sixth schema step moves back.
    if (!oldCentury_ || date < "1970" || date >= "2000") return date;
    // Kept under its own year only when an import named it so.
    const std::string own = std::string("SELECT 1 FROM ") + table + " WHERE race_date = ?1 LIMIT 1";
    Statement look(db_, own.c_str());
    look.Bind(1, date);
    return look.Ok() && look.Step() == SQLITE_ROW ? date : "20" + date.substr(2);
}

// Returns the day's notes in order of venue, race and horse, or an empty list with error_ set when
// reading fails. The two queries have the same seven columns, so the loop needs no second case.
std::vector<RunnerNote> SqliteUserStore::RunnerNotesOf(const std::string& date) {
    std::vector<RunnerNote> notes;
    if (!Readable()) return notes;
    // An older store read as it is has no codes.
    Statement select(
        db_, horseCodes_ ? "SELECT venue, race, horse, horse_name, mark, memo, horse_code"
                           " FROM runner_notes WHERE race_date = ?1 ORDER BY venue, race, horse"
                         : "SELECT venue, race, horse, horse_name, mark, memo, ''"
                           " FROM runner_notes WHERE race_date = ?1 ORDER BY venue, race, horse");
    if (!select.Ok()) {
        Fail();
        return notes;
    }
    // The text is copied on binding, which is needed because KeptDate() returns a temporary.
    select.Bind(1, KeptDate(date, "runner_notes"));
    int step;
    while ((step = select.Step()) == SQLITE_ROW) {
        RunnerNote n;
        // The key carries the date that was asked for and not the one stored, so a note kept under
        // 2099 still comes back as one of 1999.
        n.key = {date, select.Int(0), select.Int(1), select.Int(2)};
        n.horseName = select.Text(3);
        // A mark number this program does not know reads as no mark, and the memo is kept.
        n.mark = MarkFromNumber(select.Int(4)).value_or(Mark::None);
        n.memo = select.Text(5);
        n.horseCode = select.Text(6);
        notes.push_back(std::move(n));
    }
    // Anything but SQLITE_DONE means that the reading broke off. The rows so far are dropped, so a
    // caller does not take part of a day for the whole.
    if (step != SQLITE_DONE) {
        Fail();
        notes.clear();
    }
    return notes;
}

// Follows RunnerNotesOf(): the date may be mapped to its stored key, the notes come back under the
// date asked for, and an interrupted read gives an empty list.
std::vector<RaceNote> SqliteUserStore::RaceNotesOf(const std::string& date) {
    std::vector<RaceNote> notes;
    if (!Readable()) return notes;
    Statement select(db_,
                     "SELECT venue, race, memo FROM race_notes WHERE race_date = ?1"
                     " ORDER BY venue, race");
    if (!select.Ok()) {
        Fail();
        return notes;
    }
    select.Bind(1, KeptDate(date, "race_notes"));
    int step;
    while ((step = select.Step()) == SQLITE_ROW)
        notes.push_back({{date, select.Int(0), select.Int(1)}, select.Text(2)});
    if (step != SQLITE_DONE) {
        Fail();
        notes.clear();
    }
    return notes;
}

// A single note takes the way of a batch, so an empty one deletes its row here too.
bool SqliteUserStore::PutRunnerNote(const RunnerNote& note) {
    return PutNotes({note}, {});
}

bool SqliteUserStore::PutRaceNote(const RaceNote& note) {
    return PutNotes({}, {note});
}

// Writes all the notes in one transaction: an empty note deletes its row, any other is inserted or
// updated. When a key appears twice, the later note wins. Deleting a note that is not there counts
// as success.
bool SqliteUserStore::PutNotes(const std::vector<RunnerNote>& runners,
                               const std::vector<RaceNote>& races) {
    if (!BeginWrite(kKept)) return false;
    // The INSERT does not name the updated column, so excluded.updated is that column's default,
    // the current time in UTC. The update then copies it, and a changed note gets a new time.
    Statement putRunner(db_,
                        "INSERT INTO runner_notes (race_date, venue, race, horse, horse_name,"
                        " mark, memo, horse_code) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"
                        " ON CONFLICT (race_date, venue, race, horse) DO UPDATE SET"
                        " horse_name = excluded.horse_name, mark = excluded.mark,"
                        " memo = excluded.memo,"
                        // A note that brings no code (an import of the older CSV) keeps the
                        // code known for the same horse.
                        " horse_code = CASE WHEN excluded.horse_code = '' AND"
                        " excluded.horse_name = runner_notes.horse_name"
                        " THEN runner_notes.horse_code ELSE excluded.horse_code END,"
                        " updated = excluded.updated");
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
    // A statement that could not be prepared makes both loops stop at once, and Commit() then
    // rolls back and reports the failure.
    bool ok = putRunner.Ok() && dropRunner.Ok() && putRace.Ok() && dropRace.Ok();
    for (const RunnerNote& n : runners) {
        if (!ok) break;
        Statement& s = n.Empty() ? dropRunner : putRunner;
        BindRunnerNote(s, n);
        ok = s.Step() == SQLITE_DONE;
        // Frees the statement for the next note and clears its bindings, so that no value carries
        // over.
        s.Reset();
    }
    for (const RaceNote& n : races) {
        if (!ok) break;
        Statement& s = n.memo.empty() ? dropRace : putRace;
        s.Bind(1, n.key.date).Bind(2, n.key.venue).Bind(3, n.key.race);
        // The DELETE has three parameters, so a fourth value is bound for the INSERT alone.
        if (!n.memo.empty()) s.Bind(4, n.memo);
        ok = s.Step() == SQLITE_DONE;
        s.Reset();
    }
    return Commit(ok, kKept);
}

// Changes one part of a note and returns it as it was before and after. Reading and writing share
// one transaction whose write lock is taken at the start, so no other program can change the row
// in between. Nothing is returned on failure.
std::optional<RunnerNoteChange> SqliteUserStore::ChangeRunnerNote(const RunnerNote& note,
                                                                  NotePart part) {
    if (!BeginWrite(kKept)) return std::nullopt;
    RunnerNoteChange change;
    // Stands for a runner without a row: the key with no name, mark or memo. The row's values
    // replace these when one is found.
    change.before = {note.key, {}, Mark::None, {}};
    bool ok;
    {
        Statement read(db_,
                       "SELECT horse_name, mark, memo, horse_code FROM runner_notes"
                       " WHERE race_date = ?1 AND venue = ?2 AND race = ?3 AND horse = ?4");
        ok = read.Ok();
        if (ok) {
            read.Bind(1, note.key.date)
                .Bind(2, note.key.venue)
                .Bind(3, note.key.race)
                .Bind(4, note.key.horse);
            const int step = read.Step();
            // SQLITE_DONE is also good here, as it means that the runner has no note yet.
            ok = step == SQLITE_ROW || step == SQLITE_DONE;
            if (step == SQLITE_ROW) {
                change.before.horseName = read.Text(0);
                change.before.mark = MarkFromNumber(read.Int(1)).value_or(Mark::None);
                change.before.memo = read.Text(2);
                change.before.horseCode = read.Text(3);
            }
        }
    }
    change.after = ChangedNote(change.before, note, part);
    // An unchanged note is not written, so its updated time stays. The transaction is still
    // committed, to end it and release the lock.
    if (ok && change.after != change.before) {
        // OR REPLACE puts a whole new row in place of the old one, so updated takes its default,
        // the current time, without being named.
        Statement write(db_, change.after.Empty()
                                 ? "DELETE FROM runner_notes WHERE race_date = ?1 AND venue = ?2"
                                   " AND race = ?3 AND horse = ?4"
                                 : "INSERT OR REPLACE INTO runner_notes (race_date, venue, race,"
                                   " horse, horse_name, mark, memo, horse_code)"
                                   " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        ok = write.Ok();
        if (ok) {
            BindRunnerNote(write, change.after);
            ok = write.Step() == SQLITE_DONE;
        }
    }
    // A change that altered nothing still returns a value, with before equal to after, so callers
    // can tell it from a failure.
    if (!Commit(ok, kKept)) return std::nullopt;
    return change;
}

// Opens the store at its first use, so readers need no separate call to Open(). A read-only store
// counts as readable.
bool SqliteUserStore::Readable() {
    const StoreState state = Open();
    return state == StoreState::Ready || state == StoreState::ReadOnly;
}

// IMMEDIATE: the write lock is taken (or waited for) before anything is read, so two programs
// writing at once take turns instead of one failing mid-transaction.
bool SqliteUserStore::BeginWrite(const BilingualText& kept) {
    // On true a transaction is open, and the caller must end it through Commit() or a ROLLBACK. On
    // false none is open and error_ holds the reason.
    if (Open() != StoreState::Ready) {
        // The reason the store is read-only or unavailable stays in error_.
        if (error_.empty()) error_ = kReadOnly;
        return false;
    }
    if (Execute("BEGIN IMMEDIATE")) return true;
    // Execute() has already described the failure, for example a store kept busy; this adds that
    // the older data still stands.
    AddKept(kept);
    return false;
}

bool SqliteUserStore::Commit(bool ok, const BilingualText& kept) {
    // With ok false the COMMIT is not tried, and Fail() asks the connection for the error of the
    // step that failed. Callers therefore must not run other SQL between that step and this call.
    // A COMMIT that fails is rolled back in the same way.
    if (ok && Sqlite()->exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    Fail();
    AddKept(kept);
    return false;
}

void SqliteUserStore::AddKept(const BilingualText& kept) {
    // The Japanese sentence goes on a line of its own, the English one follows after a space.
    error_.japanese += "\n" + kept.japanese;
    error_.english += " " + kept.english;
}

// Lists the figures by name, each with its number of values. The count is found through the
// values' key, which begins with the figure. A store from before figures gives an empty list and
// no error.
std::vector<FigureInfo> SqliteUserStore::Figures() {
    std::vector<FigureInfo> figures;
    if (!Readable() || !figureTables_) return figures;
    Statement select(db_,
                     "SELECT name, decimals, imported_at,"
                     " (SELECT count(*) FROM figure_values WHERE figure = figures.id)"
                     " FROM figures ORDER BY name");
    if (!select.Ok()) {
        Fail();
        return figures;
    }
    int step;
    while ((step = select.Step()) == SQLITE_ROW)
        figures.push_back({select.Text(0), select.Int(1), select.Int64(3), select.Text(2)});
    if (step != SQLITE_DONE) {
        Fail();
        figures.clear();
    }
    return figures;
}

// Gathers a day's values into one entry per figure. Rows sorted A, A, B give two entries with two
// values and one, so a figure without values that day has no entry.
std::vector<FigureOfDay> SqliteUserStore::FiguresOf(const std::string& date) {
    std::vector<FigureOfDay> days;
    if (!Readable() || !figureTables_) return days;
    Statement select(db_,
                     // CROSS JOIN: figure by figure, each through the values' key.
                     "SELECT f.name, f.decimals, v.venue, v.race, v.horse, v.value"
                     " FROM figures f CROSS JOIN figure_values v ON v.figure = f.id"
                     " WHERE v.race_date = ?1 ORDER BY f.name, v.venue, v.race, v.horse");
    if (!select.Ok()) {
        Fail();
        return days;
    }
    select.Bind(1, KeptDate(date, "figure_values"));
    int step;
    while ((step = select.Step()) == SQLITE_ROW) {
        const std::string name = select.Text(0);
        // Grouping compares with the last entry alone and therefore depends on the ORDER BY
        // beginning with the name. The test for an empty list comes first, because back() needs an
        // element.
        if (days.empty() || days.back().name != name) days.push_back({name, select.Int(1), {}});
        days.back().values.push_back(
            {{date, select.Int(2), select.Int(3), select.Int(4)}, select.Double(5)});
    }
    if (step != SQLITE_DONE) {
        Fail();
        days.clear();
    }
    return days;
}

// Imports whole days of figures in one transaction. For each figure its row is made or updated,
// its values on the imported dates are deleted, and the new ones are inserted; its other days
// stay.
bool SqliteUserStore::PutFigures(const FigureImport& import) {
    if (!BeginWrite(kFiguresKept)) return false;
    // Updating in place keeps the figure's id. OR REPLACE would delete the row and give the name a
    // new id, and the values stored so far would no longer belong to it.
    Statement putFigure(db_,
                        "INSERT INTO figures (name, decimals, imported_at) VALUES (?1, ?2, ?3)"
                        " ON CONFLICT (name) DO UPDATE SET decimals = excluded.decimals,"
                        " imported_at = excluded.imported_at");
    Statement figureId(db_, "SELECT id FROM figures WHERE name = ?1");
    Statement dropDay(db_, "DELETE FROM figure_values WHERE figure = ?1 AND race_date = ?2");
    // A season is some hundred thousand values: they go in runs of one figure and day, many
    // rows a statement, which takes a fraction of the time of one row a statement.
    constexpr int kRun = 64;
    // Builds an INSERT of so many rows that share ?1, the figure, and ?2, the date. Row r then
    // takes four parameters from 3 + 4r: the first row ?3 to ?6, the second ?7 to ?10. With 64
    // rows that makes 258.
    auto insert = [](int rows) {
        std::string sql =
            "INSERT OR REPLACE INTO figure_values (figure, race_date, venue, race, horse, value)"
            " VALUES ";
        for (int r = 0; r < rows; ++r) {
            const std::string at = std::to_string(3 + 4 * r);
            sql += (r ? ", (?1, ?2, ?" : "(?1, ?2, ?") + at + ", ?" + std::to_string(4 + 4 * r) +
                   ", ?" + std::to_string(5 + 4 * r) + ", ?" + std::to_string(6 + 4 * r) + ")";
        }
        return sql;
    };
    Statement putRun(db_, insert(kRun).c_str());
    Statement putOne(db_, insert(1).c_str());
    bool ok = putFigure.Ok() && figureId.Ok() && dropDay.Ok() && putRun.Ok() && putOne.Ok();
    const std::string now = LocalMinute();
    // Points into the import, which is not changed during the call, so no value is copied while it
    // waits.
    std::vector<const FigureValue*> run;  // values of one day, not yet written
    run.reserve(kRun);
    std::int64_t id = 0;
    // Writes the waiting values and empties the run. A full run goes out in one statement, a
    // shorter one row by row: 70 values of one day become one statement of 64 rows and six of one
    // row. After a failure the rest is dropped, since the transaction will be rolled back anyway.
    auto flush = [&](bool whole) {
        const bool many = whole && static_cast<int>(run.size()) == kRun;
        for (std::size_t at = 0; ok && at < run.size(); at += many ? run.size() : 1) {
            Statement& s = many ? putRun : putOne;
            // The date is bound without a copy. This holds because the string belongs to the
            // import and outlives the Reset() that ends its use.
            s.Bind(1, id).BindKept(2, run[at]->key.date);
            for (std::size_t r = 0; r < (many ? run.size() : 1); ++r) {
                const FigureValue& v = *run[at + r];
                // Must match the numbering in insert(): value r of the run fills p to p + 3.
                const int p = 3 + 4 * static_cast<int>(r);
                s.Bind(p, v.key.venue).Bind(p + 1, v.key.race).Bind(p + 2, v.key.horse);
                s.Bind(p + 3, v.value);
            }
            ok = s.Step() == SQLITE_DONE;
            s.Reset();
        }
        run.clear();
    };
    for (const FigureImport::Column& column : import.figures) {
        if (!ok) break;
        putFigure.Bind(1, column.name).Bind(2, column.decimals).Bind(3, now);
        ok = putFigure.Step() == SQLITE_DONE;
        putFigure.Reset();
        // The id is looked up by name because the row may have been updated and not inserted, in
        // which case the last inserted row id would not be its own.
        figureId.Bind(1, column.name);
        ok = ok && figureId.Step() == SQLITE_ROW;
        // Read before the Reset() below, which lets go of the row. If the lookup failed, ok is
        // false and the id is not used.
        id = figureId.Int64(0);
        figureId.Reset();
        // The days are cleared before the inserts, so a runner missing from the new import does
        // not keep its old value.
        for (const std::string& date : import.dates) {
            if (!ok) break;
            dropDay.Bind(1, id).Bind(2, date);
            ok = dropDay.Step() == SQLITE_DONE;
            dropDay.Reset();
        }
        for (const FigureValue& v : column.values) {
            if (!ok) break;
            // SQLite stores NaN as NULL, which the value column does not allow, so one such value
            // would otherwise fail the whole import.
            if (!std::isfinite(v.value)) continue;  // no number to keep
            // A run shares one date parameter, so it is written out when the date changes. All its
            // values have the same date, and comparing with the first is enough.
            if (!run.empty() && run.front()->key.date != v.key.date) flush(false);
            run.push_back(&v);
            if (static_cast<int>(run.size()) == kRun) flush(true);
        }
        // Writes what is left before the next figure begins, because flush binds the current id
        // and would otherwise store these values under the wrong figure.
        flush(false);
    }
    return Commit(ok, kFiguresKept);
}

// Removes a figure and its values together. An unknown name is an error with its own message, not
// a success without effect.
bool SqliteUserStore::DeleteFigure(const std::string& name) {
    if (!BeginWrite(kFiguresKept)) return false;
    Statement figureId(db_, "SELECT id FROM figures WHERE name = ?1");
    Statement dropValues(db_, "DELETE FROM figure_values WHERE figure = ?1");
    Statement dropFigure(db_, "DELETE FROM figures WHERE id = ?1");
    bool ok = figureId.Ok() && dropValues.Ok() && dropFigure.Ok();
    const int step = ok ? figureId.Bind(1, name).Step() : SQLITE_ERROR;
    // No row means that there is no such figure. The transaction is ended here and not through
    // Commit(), whose Fail() would ask SQLite for an error that did not happen.
    if (step == SQLITE_DONE) {
        Sqlite()->exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        error_ = {"指数「" + name + "」はありません。", "there is no figure named " + name + "."};
        return false;
    }
    ok = step == SQLITE_ROW;
    // Read while the statement still stands on its row; Reset() would let go of it.
    const std::int64_t id = ok ? figureId.Int64(0) : 0;
    figureId.Reset();
    // The values go before their figure, so that no value refers to a figure that is already gone.
    ok = ok && dropValues.Bind(1, id).Step() == SQLITE_DONE;
    ok = ok && dropFigure.Bind(1, id).Step() == SQLITE_DONE;
    return Commit(ok, kFiguresKept);
}

// Counts marks, memos, race memos and figures by day, from two grouped queries and a search per
// figure. A day appears when one of them finds a row for it. A failure at any point returns an
// empty map, so no day is shown with part of its counts.
std::map<std::string, DayNoteCounts> SqliteUserStore::NoteCountsByDay() {
    std::map<std::string, DayNoteCounts> days;
    if (!Readable()) return days;
    // The notes' keys begin with the date: each count is one pass in key order.
    Statement runners(db_,
                      "SELECT race_date, sum(mark != 0), sum(memo != '') FROM runner_notes"
                      " GROUP BY race_date");
    Statement races(db_,
                    "SELECT race_date, count(*) FROM race_notes WHERE memo != ''"
                    " GROUP BY race_date");
    if (!runners.Ok() || !races.Ok()) {
        Fail();
        return {};
    }
    int step;
    // A comparison is 1 or 0 in SQL, so sum() counts the rows where it holds: marks 1, 0 and 3
    // give 2.
    while ((step = runners.Step()) == SQLITE_ROW) {
        DayNoteCounts& day = days[runners.Text(0)];
        day.marks = runners.Int(1);
        day.memos = runners.Int(2);
    }
    if (step != SQLITE_DONE) {
        Fail();
        return {};
    }
    while ((step = races.Step()) == SQLITE_ROW) days[races.Text(0)].raceMemos = races.Int(1);
    if (step != SQLITE_DONE) {
        Fail();
        return {};
    }
    if (!figureTables_) return days;
    // The values are keyed by figure, then date: a figure's days are found by a seek each past
    // the last one, so that a season of values is not read through.
    Statement figures(db_, "SELECT id FROM figures ORDER BY id");
    Statement next(db_,
                   "SELECT race_date FROM figure_values WHERE figure = ?1 AND race_date > ?2"
                   " ORDER BY race_date LIMIT 1");
    if (!figures.Ok() || !next.Ok()) {
        Fail();
        return {};
    }
    while ((step = figures.Step()) == SQLITE_ROW) {
        const std::int64_t id = figures.Int64(0);
        std::string date;
        // Each turn asks for the first day after the last one found. A figure with values on two
        // days takes three searches, the third finding nothing and ending the loop.
        for (;;) {
            // A statement that has been stepped must be reset before new values can be bound.
            // Doing it at the top also covers the change to the next figure.
            next.Reset();
            next.Bind(1, id).Bind(2, date);
            const int found = next.Step();
            if (found == SQLITE_DONE) break;
            if (found != SQLITE_ROW) {
                Fail();
                return {};
            }
            date = next.Text(0);
            // Each day is found once per figure, so this counts the figures that have values that
            // day and not the values.
            ++days[date].figures;
        }
    }
    if (step != SQLITE_DONE) {
        Fail();
        return {};
    }
    return days;
}

// A store from before version 4 has no such table and gives an empty list without an error.
std::vector<HorseNote> SqliteUserStore::HorseNotes() {
    std::vector<HorseNote> notes;
    if (!Readable() || !horseTables_) return notes;
    Statement select(db_,
                     "SELECT horse_code, horse_name, note, updated_at FROM horse_notes"
                     " ORDER BY horse_code");
    if (!select.Ok()) {
        Fail();
        return notes;
    }
    int step;
    while ((step = select.Step()) == SQLITE_ROW)
        notes.push_back({select.Text(0), select.Text(1), select.Text(2), select.Text(3)});
    if (step != SQLITE_DONE) {
        Fail();
        notes.clear();
    }
    return notes;
}

// Writes the notes in one transaction. A note without text deletes the horse's row, and a note
// that brings its own time keeps it.
bool SqliteUserStore::PutHorseNotes(const std::vector<HorseNote>& notes) {
    if (!BeginWrite(kHorsesKept)) return false;
    Statement put(db_,
                  "INSERT INTO horse_notes (horse_code, horse_name, note, updated_at)"
                  " VALUES (?1, ?2, ?3, ?4) ON CONFLICT (horse_code) DO UPDATE SET"
                  " horse_name = excluded.horse_name, note = excluded.note,"
                  " updated_at = excluded.updated_at");
    Statement drop(db_, "DELETE FROM horse_notes WHERE horse_code = ?1");
    bool ok = put.Ok() && drop.Ok();
    // Taken once, so all the notes of one call that bring no time get the same one.
    const std::string now = LocalMinute();
    for (const HorseNote& note : notes) {
        if (!ok) break;
        if (note.text.empty()) {
            ok = drop.Bind(1, note.code).Step() == SQLITE_DONE;
            drop.Reset();
            continue;
        }
        ok = put.Bind(1, note.code)
                 .Bind(2, note.horseName)
                 .Bind(3, note.text)
                 .Bind(4, note.updatedAt.empty() ? now : note.updatedAt)
                 .Step() == SQLITE_DONE;
        put.Reset();
    }
    return Commit(ok, kHorsesKept);
}

// Starts from the default kinds and lays the stored rows over them, so a kind without a row keeps
// its default. When the store cannot be read or the query is refused, the defaults come back.
std::vector<WatchKind> SqliteUserStore::WatchKinds() {
    std::vector<WatchKind> kinds = DefaultWatchKinds();
    if (!Readable() || !horseTables_) return kinds;
    Statement select(db_, "SELECT kind, name, colour FROM watch_kinds ORDER BY kind");
    if (!select.Ok()) {
        Fail();
        return kinds;
    }
    while (select.Step() == SQLITE_ROW) {
        const int id = select.Int(0);
        // The id is used as an index below, so a stored number outside 1 to kWatchKindCount is
        // passed over. This counts on DefaultWatchKinds() holding kind n at place n - 1.
        if (id >= 1 && id <= kWatchKindCount)
            kinds[id - 1] = {id, select.Text(1), ColourOfNumber(select.Int(2))};
    }
    return kinds;
}

// Stores names and colours of kinds. An empty name is written like any other and overrides the
// default name, but it is refused while a horse on the list still has that kind. Ids out of range
// are passed over.
bool SqliteUserStore::PutWatchKinds(const std::vector<WatchKind>& kinds) {
    if (!BeginWrite(kHorsesKept)) return false;
    Statement put(db_,
                  "INSERT INTO watch_kinds (kind, name, colour) VALUES (?1, ?2, ?3)"
                  " ON CONFLICT (kind) DO UPDATE SET name = excluded.name,"
                  " colour = excluded.colour");
    Statement used(db_, "SELECT count(*) FROM watch_list WHERE kind = ?1");
    bool ok = put.Ok() && used.Ok();
    for (const WatchKind& kind : kinds) {
        if (!ok) break;
        if (kind.id < 1 || kind.id > kWatchKindCount) continue;
        if (kind.name.empty()) {
            // A count gives one row even when no horse matches, so anything but SQLITE_ROW is a
            // failure.
            ok = used.Bind(1, kind.id).Step() == SQLITE_ROW;
            const int horses = ok ? used.Int(0) : 0;
            used.Reset();
            if (horses > 0) {
                // Undoes the kinds already written in this call as well. The refusal is not an
                // SQLite error, so it sets its own message and does not go through Commit().
                Sqlite()->exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
                error_ = {"注目馬のいる種類は名前を消せません (" + std::to_string(horses) +
                              " 頭)。先に種類を変えてください。",
                          "a kind with horses on the watch list (" + std::to_string(horses) +
                              ") keeps its name; change their kind first."};
                return false;
            }
        }
        ok = ok &&
             put.Bind(1, kind.id).Bind(2, kind.name).Bind(3, ColourNumber(kind.colour)).Step() ==
                 SQLITE_DONE;
        put.Reset();
    }
    return Commit(ok, kHorsesKept);
}

// Returns the list in order of the horses' codes; an interrupted read gives an empty list and not
// part of it.
std::vector<WatchedHorse> SqliteUserStore::WatchList() {
    std::vector<WatchedHorse> list;
    if (!Readable() || !horseTables_) return list;
    Statement select(db_,
                     "SELECT horse_code, horse_name, kind, note, added_at FROM watch_list"
                     " ORDER BY horse_code");
    if (!select.Ok()) {
        Fail();
        return list;
    }
    int step;
    while ((step = select.Step()) == SQLITE_ROW)
        list.push_back(
            {select.Text(0), select.Text(1), select.Int(2), select.Text(3), select.Text(4)});
    if (step != SQLITE_DONE) {
        Fail();
        list.clear();
    }
    return list;
}

bool SqliteUserStore::PutWatched(const std::vector<WatchedHorse>& horses) {
    // The kinds are checked before the transaction begins, so one horse with an unknown kind
    // refuses the whole call and nothing has to be undone. If the store cannot be opened, the
    // check runs against the defaults and BeginWrite() then reports the reason.
    const std::vector<WatchKind> kinds = WatchKinds();
    for (const WatchedHorse& horse : horses)
        if (!FindWatchKind(kinds, horse.kind)) {
            error_ = {"注目馬の種類 " + std::to_string(horse.kind) + " は使われていません。",
                      "watch-list kind " + std::to_string(horse.kind) + " is not in use."};
            return false;
        }
    if (!BeginWrite(kHorsesKept)) return false;
    // The update leaves out added_at, so a horse already on the list keeps the time it was first
    // added, even if the caller passes another.
    Statement put(db_,
                  "INSERT INTO watch_list (horse_code, horse_name, kind, note, added_at)"
                  " VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (horse_code) DO UPDATE SET"
                  " horse_name = excluded.horse_name, kind = excluded.kind,"
                  " note = excluded.note");
    bool ok = put.Ok();
    const std::string now = LocalMinute();
    for (const WatchedHorse& horse : horses) {
        if (!ok) break;
        ok = put.Bind(1, horse.code)
                 .Bind(2, horse.horseName)
                 .Bind(3, horse.kind)
                 .Bind(4, horse.note)
                 .Bind(5, horse.addedAt.empty() ? now : horse.addedAt)
                 .Step() == SQLITE_DONE;
        put.Reset();
    }
    return Commit(ok, kHorsesKept);
}

// A code that is not on the list deletes no row and still counts as success.
bool SqliteUserStore::RemoveWatched(const std::vector<std::string>& codes) {
    if (!BeginWrite(kHorsesKept)) return false;
    Statement drop(db_, "DELETE FROM watch_list WHERE horse_code = ?1");
    bool ok = drop.Ok();
    for (const std::string& code : codes) {
        if (!ok) break;
        ok = drop.Bind(1, code).Step() == SQLITE_DONE;
        drop.Reset();
    }
    return Commit(ok, kHorsesKept);
}

// Reads a day's results in order of venue, race and horse, each under the date asked for. A value
// that was stored as NULL comes back as an empty optional.
std::vector<RunnerResult> SqliteUserStore::ResultsOf(const std::string& date) {
    std::vector<RunnerResult> results;
    if (!Readable() || !resultTable_) return results;
    Statement select(db_,
                     "SELECT venue, race, horse, horse_name, status, finish, win_payout,"
                     " place_payout, popularity, time, last_three FROM results"
                     " WHERE race_date = ?1 ORDER BY venue, race, horse");
    if (!select.Ok()) {
        Fail();
        return results;
    }
    select.Bind(1, KeptDate(date, "results"));
    auto number = [&select](int column) {
        // The type has to be asked first: SQLite reads a NULL column as 0, which would turn a
        // missing payout into a payout of 0.
        return select.Type(column) == SQLITE_NULL ? std::nullopt
                                                  : std::optional<int>(select.Int(column));
    };
    auto seconds = [&select](int column) {
        return select.Type(column) == SQLITE_NULL ? std::nullopt
                                                  : std::optional<double>(select.Double(column));
    };
    int step;
    while ((step = select.Step()) == SQLITE_ROW) {
        RunnerResult r;
        r.key = {date, select.Int(0), select.Int(1), select.Int(2)};
        r.horseName = select.Text(3);
        // Checked against the highest known status before the cast, so that a number outside the
        // enum does not become a value of it.
        const int status = select.Int(4);
        // A status this version does not know (a newer one's) reads as no finish.
        r.status = status >= 0 && status <= static_cast<int>(FinishStatus::Disqualified)
                       ? static_cast<FinishStatus>(status)
                       : FinishStatus::DidNotFinish;
        // A finishing position is passed on just for a placed runner; for the others it is 0,
        // whatever the row holds.
        r.finish = r.status == FinishStatus::Placed ? select.Int(5) : 0;
        r.winPayout = number(6);
        r.placePayout = number(7);
        r.popularity = number(8);
        r.time = seconds(9);
        r.lastThree = seconds(10);
        results.push_back(std::move(r));
    }
    if (step != SQLITE_DONE) {
        Fail();
        results.clear();
    }
    return results;
}

// Replaces the results of the imported days in one transaction. The days are deleted first, so a
// runner missing from the new results does not remain from the old ones. If the inserts fail, the
// rollback brings the deleted days back.
bool SqliteUserStore::PutResults(const ResultsImport& import) {
    if (!BeginWrite(kResultsKept)) return false;
    Statement dropDay(db_, "DELETE FROM results WHERE race_date = ?1");
    // When the import names the same runner twice, OR REPLACE keeps the later row and does not
    // fail on the key.
    Statement put(db_,
                  "INSERT OR REPLACE INTO results (race_date, venue, race, horse, horse_name,"
                  " status, finish, win_payout, place_payout, popularity, time, last_three)"
                  " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
    bool ok = dropDay.Ok() && put.Ok();
    for (const std::string& date : import.dates) {
        if (!ok) break;
        ok = dropDay.Bind(1, date).Step() == SQLITE_DONE;
        dropDay.Reset();
    }
    // Reset clears the bindings: a value left unbound is NULL.
    auto number = [&put](int at, const std::optional<int>& value) {
        if (value) put.Bind(at, *value);
    };
    auto seconds = [&put](int at, const std::optional<double>& value) {
        // An infinite or NaN time is treated like a missing one and stored as NULL.
        if (value && std::isfinite(*value)) put.Bind(at, *value);
    };
    for (const RunnerResult& r : import.results) {
        if (!ok) break;
        put.Bind(1, r.key.date).Bind(2, r.key.venue).Bind(3, r.key.race).Bind(4, r.key.horse);
        put.Bind(5, r.horseName).Bind(6, static_cast<int>(r.status)).Bind(7, r.finish);
        number(8, r.winPayout);
        number(9, r.placePayout);
        number(10, r.popularity);
        seconds(11, r.time);
        seconds(12, r.lastThree);
        ok = put.Step() == SQLITE_DONE;
        // Beyond freeing the statement, this clears the optional values, so a runner without a
        // payout does not inherit the previous runner's.
        put.Reset();
    }
    return Commit(ok, kResultsKept);
}

// Counts runners and not races, since the table has a row per runner. Days without results are
// absent from the map, and an interrupted read empties it.
std::map<std::string, int> SqliteUserStore::ResultCountsByDay() {
    std::map<std::string, int> days;
    if (!Readable() || !resultTable_) return days;
    Statement select(db_, "SELECT race_date, count(*) FROM results GROUP BY race_date");
    if (!select.Ok()) {
        Fail();
        return days;
    }
    int step;
    while ((step = select.Step()) == SQLITE_ROW) days[select.Text(0)] = select.Int(1);
    if (step != SQLITE_DONE) {
        Fail();
        days.clear();
    }
    return days;
}
