/*
 * Writes the days of a season into an SQLite file: races, runners, odds, notes, results, figures
 * and the places of the source files. Open() checks what lies under the name, then either claims
 * an empty name and builds beside it under a temporary one, or writes the file in place; Finish()
 * puts back the indexes left out meanwhile and renames the built file into place. Between the two,
 * each writing call runs in one transaction of its own and ends in COMMIT or RollBack().
 * Statements are prepared once, owned by statements_, filled through Binder and run by Step(). A
 * failure leaves its reason in error_ and, for a full disk, sets diskFull_.
 */
#include "season/SeasonDbWriter.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>

#include "data/FixedText.h"
#include "data/Marks.h"
#include "data/Nfkc.h"
#include "data/Records.h"
#include "data/SaveFile.h"
#include "data/Sjis.h"
#include "data/UserStore.h"
#include "data/Venues.h"
#include "document/NuvraDoc.h"
#include "document/RaceFields.h"
#include "document/RaceOdds.h"
#include "items/ItemTable.h"
#include "items/TidyCells.h"
#include "race/RaceTexts.h"
#include "season/ArchiveDays.h"
#include "season/SeasonSchema.h"
#include "store/SqliteFile.h"

namespace {

// A full disk, or a file-size limit, as SQLite reports it.
bool IsDiskFull(int code, int error) {
    // The low byte of an extended code is its primary code: SQLITE_IOERR_WRITE is 778, and 778 &
    // 0xFF gives 10, SQLITE_IOERR. An I/O error alone does not tell a full disk, so the errno
    // decides there.
    return (code & 0xFF) == SQLITE_FULL || ((code & 0xFF) == SQLITE_IOERR &&
                                            (error == ENOSPC || error == EDQUOT || error == EFBIG));
}

// Placeholders(3) gives "?,?,?"; 0 gives an empty text.
std::string Placeholders(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += i ? ",?" : "?";
    return out;
}

// Blanks are trimmed before the text is normalised, so a field of blanks alone becomes "" and
// Binder then stores it as NULL.
std::string Utf8(std::string_view sjis) {
    return NfkcText(TrimBlanks(Utf8FromSjis(sjis)));
}

// kSeasonNfkcFunction: a text in NFKC, any other value as it is.
void NfkcFunction(sqlite3_context* context, int, sqlite3_value** values) {
    // Numbers, blobs and NULL pass through unchanged, so a statement may apply the function to a
    // whole column whatever its cells hold.
    if (Sqlite()->value_type(values[0]) != SQLITE_TEXT) {
        Sqlite()->result_value(context, values[0]);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(Sqlite()->value_text(values[0]));
    // value_bytes() is asked after value_text(): the latter may convert the value to UTF-8, and
    // the length has to be that of the converted text.
    const std::string normal = NfkcText(
        std::string_view(text, static_cast<std::size_t>(Sqlite()->value_bytes(values[0]))));
    // SQLITE_TRANSIENT makes SQLite copy the result, since `normal` is gone when the function
    // returns.
    Sqlite()->result_text(context, normal.data(), static_cast<int>(normal.size()),
                          SQLITE_TRANSIENT);
}

// Binds parameters left to right; empty texts and missing numbers are NULL.
class Binder {
  public:
    // A new Binder starts again at the first parameter, so one is made for each row. The order of
    // the chained calls has to be the order of the statement's parameters.
    explicit Binder(sqlite3_stmt* statement) : s_(statement) {}
    // SQLite copies the text, so a temporary may be passed here; Lasting() must not be given one.
    Binder& Text(const std::string& text) { return Bind(text, SQLITE_TRANSIENT); }
    // A text that outlives the statement's step, bound without a copy.
    Binder& Lasting(const std::string& text) { return Bind(text, SQLITE_STATIC); }
    // Zero is stored as 0. A value that may be missing goes through Number(), which can bind NULL.
    Binder& Int(int value) {
        q_->bind_int(s_, ++i_, value);
        return *this;
    }
    Binder& Number(std::optional<double> value) {
        if (value)
            q_->bind_double(s_, ++i_, *value);
        else
            q_->bind_null(s_, ++i_);
        return *this;
    }
    Binder& Int64(std::int64_t value) {
        q_->bind_int64(s_, ++i_, value);
        return *this;
    }
    // The date is the caller's and outlives every step of the day.
    Binder& Keys(const std::string& date, int venue, int race) {
        // Fills three parameters at once: date, venue and race.
        return Lasting(date).Int(venue).Int(race);
    }

  private:
    Binder& Bind(const std::string& text, sqlite3_destructor_type kind) {
        if (text.empty())
            q_->bind_null(s_, ++i_);
        else
            q_->bind_text(s_, ++i_, text.data(), static_cast<int>(text.size()), kind);
        return *this;
    }

    // The library must be loaded before a Binder is made, since its functions are called through
    // this pointer; Open() refuses to go on without it.
    const SqliteLibrary* q_ = Sqlite();
    sqlite3_stmt* s_;
    // Raised before each use, because SQLite numbers parameters from 1.
    int i_ = 0;
};

}  // namespace

// A writer that is simply dropped still puts its file in place. The result is lost here, so a
// caller who has to know of a failure calls Finish() first.
SeasonDbWriter::~SeasonDbWriter() {
    Finish();
}

// Gives up the connection without keeping an unfinished transaction. Does nothing when none is
// open.
void SeasonDbWriter::Close() {
    if (!db_) return;
    // statements_ owns the prepared statements; the lists and maps cleared below only point to the
    // same ones, so nothing is finalized twice.
    for (sqlite3_stmt* statement : statements_) Sqlite()->finalize(statement);
    statements_.clear();
    deletes_.clear();
    noteDeletes_.clear();
    runnerRows_.clear();
    oddsRows_.clear();
    // get_autocommit() is 0 while a transaction is open. Some failures in Open() leave one behind
    // and rely on this rollback.
    if (!Sqlite()->get_autocommit(db_)) Sqlite()->exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    Sqlite()->close_v2(db_);
    db_ = nullptr;
}

void SeasonDbWriter::Release() {
    // Closing the descriptor also gives up the flock() taken on it in ClaimEmpty(), which lets a
    // waiting run go on.
    if (claim_ >= 0) ::close(claim_);
    claim_ = -1;
}

// Undoes an Open() or Finish() that failed: it removes the temporary file, and the file under the
// real name only when this run made it. A database that was there before stays.
void SeasonDbWriter::RemoveMadeFile() {
    // The connection goes first, so that SQLite no longer uses the files about to be unlinked.
    Close();
    if (!building_.empty())
        for (const char* end : {"-journal", "-wal", "-shm", ""})
            ::unlink((building_ + end).c_str());
    building_.clear();
    later_.clear();
    // What another program put under the name meanwhile is not this writer's to remove.
    if (made_ && (claim_ < 0 || NameIsClaimed()))
        for (const char* end : {"-wal", "-shm", ""}) ::unlink((path_ + end).c_str());
    made_ = false;
    // The lock is held until the unlinking is done, so that a waiting run does not take up a name
    // that is just being removed.
    Release();
}

// Tells whether the name may be replaced: it is free, or it still leads to the empty file this run
// locked. Device and inode identify the file, and a size other than 0 means that somebody has
// written to it.
bool SeasonDbWriter::NameIsClaimed() const {
    struct stat claimed {
    }, named{};
    if (claim_ < 0 || ::fstat(claim_, &claimed) != 0) return false;
    // lstat() does not follow links, so a symbolic link put under the name meanwhile counts as
    // another file.
    if (::lstat(path_.c_str(), &named) != 0) return errno == ENOENT;
    return named.st_dev == claimed.st_dev && named.st_ino == claimed.st_ino && named.st_size == 0;
}

// Locks the empty file under the name, making it when needed, and keeps the descriptor in claim_.
// False is no error: nothing is claimed, and Open() goes on to write in place.
bool SeasonDbWriter::ClaimEmpty(const std::string& path) {
    for (int tries = 0; tries < 10; ++tries) {
        // O_EXCL lets the open succeed only when this call makes the file, which is how made_
        // comes to be known.
        int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        const bool made = fd >= 0;
        // O_NONBLOCK keeps the open from waiting for a writer when the name is a pipe; the type
        // check below then turns it away.
        if (!made) fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat st {};
        // A run that builds the file under its temporary name holds the lock until the file is
        // in place; this one then finds the new file.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != 0 ||
            ::flock(fd, LOCK_EX) != 0) {
            ::close(fd);
            // A file found under the name is left; only one made a moment ago by this call is
            // taken away again.
            if (made) ::unlink(path.c_str());
            return false;
        }
        // The lock may have been waited for, and the name may lead elsewhere by now. The claim
        // holds only if the locked file is still empty, has one link and is the very file the name
        // leads to.
        struct stat now {};
        const bool named = ::lstat(path.c_str(), &now) == 0;
        if (::fstat(fd, &st) == 0 && st.st_size == 0 && st.st_nlink == 1 && named &&
            now.st_dev == st.st_dev && now.st_ino == st.st_ino) {
            claim_ = fd;
            made_ = made;
            return true;
        }
        ::close(fd);
        // Put in place by the other run meanwhile: this one looks again. A link, a second name
        // or a file that is no longer empty is written in place (the rename would take the
        // place of the link).
        if (!named || !S_ISREG(now.st_mode) || (now.st_ino == st.st_ino && st.st_nlink != 0))
            return false;
    }
    // After ten rounds of finding the name changed, the claim is given up.
    return false;
}

// Clears temporary files of earlier runs for this name. Errors end the search quietly, for the
// export does not depend on it.
void SeasonDbWriter::RemoveLeftParts(const std::string& path) {
    // This run holds the name, so no other builds under it now: what is there was left by a
    // run that was killed.
    namespace fs = std::filesystem;
    const fs::path named(path);
    // mkstemp() fills in six characters after this prefix. For "s.db" the prefix "s.db.part-" has
    // 10 characters, so only names of exactly 16 match; a longer name with the same beginning is
    // not touched.
    const std::string prefix = named.filename().string() + ".part-";
    std::error_code error;
    const fs::path folder = named.has_parent_path() ? named.parent_path() : fs::path(".");
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
            it->is_regular_file(error))
            ::unlink(it->path().c_str());
    }
}

// Drops the indexes that MakeSchema() made and keeps their SQL in later_, so that rows go in
// without index upkeep and Finish() builds each index once. Only used for a file under its
// temporary name. The indexes SQLite makes itself for keys have no SQL and cannot be dropped,
// hence the condition on `sql`.
bool SeasonDbWriter::PutOffIndexes() {
    sqlite3_stmt* s = nullptr;
    if (Sqlite()->prepare_v2(db_,
                             "SELECT name, sql FROM sqlite_schema WHERE type = 'index' AND sql "
                             "IS NOT NULL ORDER BY rowid",
                             -1, &s, nullptr) != SQLITE_OK)
        return Fail({"索引を読めません", "cannot read the indexes"});
    // The drops are gathered and run after the query is finalized, because SQLite refuses to drop
    // an index while a statement is still reading.
    std::string drop;
    while (Sqlite()->step(s) == SQLITE_ROW) {
        std::string name = reinterpret_cast<const char*>(Sqlite()->column_text(s, 0));
        // A quote inside a quoted name is written twice: a"b becomes a""b. Going on at `at + 2`
        // steps over the pair just made, otherwise the loop would find the same quote again.
        for (std::size_t at = name.find('"'); at != std::string::npos; at = name.find('"', at + 2))
            name.insert(at, 1, '"');
        drop += "DROP INDEX \"" + name + "\";\n";
        later_.push_back(reinterpret_cast<const char*>(Sqlite()->column_text(s, 1)));
    }
    Sqlite()->finalize(s);
    // A schema without such indexes is a success with nothing to run.
    return drop.empty() || Exec(drop.c_str());
}

// Completes a file built under its temporary name and gives it the real one. A failure removes
// what this run made and leaves the reason in error_.
bool SeasonDbWriter::Finish() {
    // A file written in place has had each of its transactions committed already, so closing it is
    // enough. The same path serves a writer that has nothing open.
    if (!db_ || building_.empty()) {
        Close();
        Release();
        return true;
    }
    // Put together before the steps that can fail, for both the close and the rename.
    const BilingualText cannot{path_ + " に書きこめません", "cannot write " + path_};
    // The indexes in the order they were made: the schema reads as it did.
    bool ok = Exec("BEGIN IMMEDIATE");
    for (const std::string& sql : later_) ok = ok && Exec(sql.c_str());
    // The journal mode cannot change inside a transaction, so the switch follows the COMMIT. WAL
    // is recorded in the file itself and stays in force for later connections.
    ok = ok && Exec("COMMIT") && Exec("PRAGMA journal_mode = WAL");
    // close_v2() with statements left would return success and put the real closing off. Without
    // them it closes at once and brings the log into the main file, which matters because only the
    // main file is renamed.
    for (sqlite3_stmt* statement : statements_) Sqlite()->finalize(statement);
    statements_.clear();
    if (ok && Sqlite()->close_v2(db_) != SQLITE_OK) ok = Fail(cannot);
    if (!ok) {
        RemoveMadeFile();
        return false;
    }
    db_ = nullptr;
    // Looked at last, just before the rename, since rename() would replace whatever lies under the
    // name.
    if (!NameIsClaimed()) {
        error_ = {path_ + " は書きこみ中にほかのﾌﾟﾛｸﾞﾗﾑが置きかえたため、そのままにしました",
                  path_ + " was replaced by another program meanwhile and is left as it is"};
        RemoveMadeFile();
        return false;
    }
    // On the disk whole before it takes the name, and the name on the disk too.
    const int fd = ::open(building_.c_str(), O_RDONLY | O_CLOEXEC);
    // The file was written with synchronous = OFF, so nothing has made sure until now that its
    // pages are on the disk.
    ok = fd >= 0 && ::fsync(fd) == 0;
    // errno is kept before close(), which may change it.
    int error = ok ? 0 : errno;
    if (fd >= 0) ::close(fd);
    // The rename swaps the empty placeholder for the whole file in one step, so a reader finds
    // either the one or the other.
    if (ok && ::rename(building_.c_str(), path_.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        if (error == ENOSPC || error == EDQUOT)
            DiskFullError();
        else
            error_ = cannot;
        RemoveMadeFile();
        return false;
    }
    // From here on there is no temporary file left for RemoveMadeFile() to unlink.
    building_.clear();
    later_.clear();
    // A bare file name has no parent path; its folder is then ".".
    const std::string folder = std::filesystem::path(path_).parent_path().string();
    const int dir =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The file is already in place, so a folder that cannot be opened or synced is not reported as
    // a failure.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    // Let go only after the rename: a run waiting in ClaimEmpty() then sees that the name leads to
    // another file and looks again.
    Release();
    return true;
}

// As the other writers say it; SQLite's own words would blame the file.
bool SeasonDbWriter::DiskFullError() {
    // Kept apart from the text in error_, so that a full disk can be told from other failures
    // without reading the message.
    diskFull_ = true;
    error_ = {path_ + " に書きこめません: ﾃﾞｨｽｸがいっぱいです。",
              "cannot write " + path_ + ": the disk is full"};
    return false;
}

// Turns the last failure into error_ and returns false, so that callers can write `return
// Fail(...)`. It reads the connection's state, so it has to be called before another SQLite call
// changes that or Close() drops it.
bool SeasonDbWriter::Fail(const BilingualText& what) {
    const int code = db_ ? Sqlite()->extended_errcode(db_) : SQLITE_OK;
    // SQLite may not have kept the reason of a failed commit; the call's own errno tells it.
    int error = db_ ? Sqlite()->system_errno(db_) : 0;
    // errno_ is what Exec() and Step() saw right after their own call.
    if (error == 0) error = errno_;
    if (IsDiskFull(code, error)) return DiskFullError();
    diskFull_ = false;
    // SQLite's message is added only when there is a connection; Open() also calls this without a
    // library.
    const std::string sqlite = db_ ? std::string(": ") + Sqlite()->errmsg(db_) : std::string();
    error_ = {what.japanese + sqlite, what.english + sqlite};
    return false;
}

// Ends the transaction of a failed write and returns false for the caller to pass on. Exec() would
// overwrite error_ if the ROLLBACK failed too, hence the copies.
bool SeasonDbWriter::RollBack() {
    // SQLite may have rolled back already (a full disk does); the failure's reason, and
    // whether it was a full disk, are kept either way.
    const BilingualText reason = error_;
    const bool full = diskFull_;
    // With no transaction open, ROLLBACK would itself be an error.
    if (db_ && !Sqlite()->get_autocommit(db_)) Exec("ROLLBACK");
    error_ = reason;
    diskFull_ = full;
    return false;
}

bool SeasonDbWriter::Exec(const char* sql) {
    // Cleared first, so that an errno left by some earlier call is not taken for the cause of this
    // failure.
    errno = 0;
    if (Sqlite()->exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    errno_ = errno;
    // The statement itself serves as the message in both languages.
    return Fail({sql, sql});
}

// A statement made here belongs to statements_ and lives until Close() or Finish(); callers keep
// the pointer but do not finalize it.
bool SeasonDbWriter::Prepare(sqlite3_stmt*& statement, const std::string& sql) {
    if (Sqlite()->prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        // The message shows the SQL up to its first bracket, so a long list of placeholders stays
        // out of it. Without a bracket the whole text is shown.
        const std::string head = sql.substr(0, sql.find('('));
        return Fail({head + " を準備できません", "cannot prepare " + head});
    }
    statements_.push_back(statement);
    return true;
}

// Runs a bound statement once and leaves it ready for the next row. With `clear` false the old
// bindings stay, which is right only when the caller binds each parameter again before the next
// step.
bool SeasonDbWriter::Step(sqlite3_stmt* statement, bool clear) {
    errno = 0;
    const int rc = Sqlite()->step(statement);
    errno_ = errno;
    // The reset comes whether or not the step succeeded; without it the parameters could not be
    // bound again.
    Sqlite()->reset(statement);
    if (clear) Sqlite()->clear_bindings(statement);
    // The statements run here only write and return no rows, so SQLITE_DONE is the one good
    // result.
    return rc == SQLITE_DONE || Fail({"行を書きこめません", "cannot write a row"});
}

namespace {

// What a database holds, as far as telling a season database from another program's goes.
struct SeasonProbe {
    int version = 0;
    int application = 0;
    int tables = 0;        // all of them
    int seasonTables = 0;  // those of the first version's names
    // Set only after both queries of Probe() gave a row; the numbers mean nothing while it is
    // false.
    bool ok = false;
    // A database without version, id or tables, as an empty file gives, may be made into a season
    // database.
    bool Blank() const { return version == 0 && application == 0 && tables == 0; }
    // A file written before the id was given is known by its version and its tables.
    bool Season() const {
        // Version 1 with id 0 passes only with all the first version's tables present. Version 0
        // does not pass, whatever its tables.
        return version >= 1 && (application == kSeasonApplicationId ||
                                (application == 0 && seasonTables == kSeasonFirstTables));
    }
};

// Changes nothing in the database, so it serves both the read-only look of CheckExisting() and the
// one inside the transaction of MakeSchema().
SeasonProbe Probe(sqlite3* db) {
    SeasonProbe probe;
    sqlite3_stmt* s = nullptr;
    if (Sqlite()->prepare_v2(db, "SELECT * FROM pragma_user_version, pragma_application_id", -1, &s,
                             nullptr) != SQLITE_OK)
        return probe;
    const bool read = Sqlite()->step(s) == SQLITE_ROW;
    if (read) {
        probe.version = Sqlite()->column_int(s, 0);
        probe.application = Sqlite()->column_int(s, 1);
    }
    Sqlite()->finalize(s);
    if (!read) return probe;
    std::string names;
    for (int t = 0; t < kSeasonFirstTables; ++t)
        names += std::string(t ? ",'" : "'") + kSeasonDayTables[t] + "'";
    // sum() over no rows is NULL, so ifnull() makes it 0 for a database without tables.
    const std::string count = "SELECT count(*), ifnull(sum(name IN (" + names +
                              ")), 0) FROM sqlite_schema WHERE type = 'table'";
    if (Sqlite()->prepare_v2(db, count.c_str(), -1, &s, nullptr) != SQLITE_OK) return probe;
    probe.ok = Sqlite()->step(s) == SQLITE_ROW;
    probe.tables = Sqlite()->column_int(s, 0);
    probe.seasonTables = Sqlite()->column_int(s, 1);
    Sqlite()->finalize(s);
    return probe;
}

}  // namespace

// True when Open() may go on: nothing to check, a blank database, or a season database of this
// version or an older one. An existing file is looked at read-only, so a refused one is not
// converted to WAL or given a schema.
bool SeasonDbWriter::CheckExisting(const std::string& path) {
    const BilingualText notSeason{path + " はｼｰｽﾞﾝのﾃﾞｰﾀﾍﾞｰｽではありません",
                                  path + " is not a season database"};
    struct stat st {};
    // Missing and empty files have nothing to check. Folders, pipes and the like pass as well,
    // because Open() names them itself afterwards.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return true;
    // A file that is no SQLite database, or another program's by its id, is refused before
    // SQLite opens it, so that nothing (a journal, a WAL beside it) is written for it.
    const SqliteHeader header = ReadSqliteHeader(path, st.st_size);
    // An id of 0 is not refused yet, since early season files carry none; the probe decides on
    // those by version and tables.
    if (!header.sound || (header.applicationId != 0 &&
                          header.applicationId != std::uint32_t{kSeasonApplicationId})) {
        const std::string why =
            header.sound ? ": another program's database" : ": file is not a database";
        error_ = {notSeason.japanese + why, notSeason.english + why};
        return false;
    }
    sqlite3* db = nullptr;
    SeasonProbe probe;
    int code = SQLITE_OK;
    int error = 0;
    // First an ordinary read-only open, then, only for the failures named below, one that takes
    // the file as unchanging.
    for (bool immutable : {false, true}) {
        if (Sqlite()->open_v2(ReadOnlyUri(path, immutable).c_str(), &db,
                              SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI,
                              nullptr) == SQLITE_OK) {
            Sqlite()->busy_timeout(db, 5000);
            probe = Probe(db);
        }
        // Read before the close, which ends the handle. open_v2() can leave a handle even when it
        // fails, so the close is needed in both cases.
        code = db ? Sqlite()->extended_errcode(db) : SQLITE_CANTOPEN;
        error = db ? Sqlite()->system_errno(db) : 0;
        Sqlite()->close_v2(db);
        db = nullptr;
        // A WAL database in a folder where its -shm file cannot be made is read as it lies.
        if (probe.ok || (code != SQLITE_READONLY_DIRECTORY && (code & 0xFF) != SQLITE_CANTOPEN))
            break;
    }
    if (!probe.ok) {
        // Even a reader needs room for the -shm file of a WAL database.
        if (IsDiskFull(code, error)) return DiskFullError();
        error_ = {path + " を読めません", "cannot read " + path};
        return false;
    }
    if (probe.Blank()) return true;
    // Only a newer version is refused; an older one is brought up to date by MakeSchema().
    if (probe.Season() && probe.version > kSeasonSchemaVersion) {
        const std::string version = std::to_string(probe.version);
        error_ = {path + " は別の版 (" + version + ") のﾃﾞｰﾀﾍﾞｰｽです",
                  path + " holds a database of another version (" + version + ")"};
        return false;
    }
    if (probe.Season()) return true;
    const std::string why = probe.version == 0 ? ": no season tables"
                                               : ": version " + std::to_string(probe.version) +
                                                     " without the season's tables or id";
    error_ = {notSeason.japanese + why, notSeason.english + why};
    return false;
}

// Makes or upgrades the schema in one transaction. Returns with a failed statement leave the
// transaction open, and RemoveMadeFile() in Open() rolls it back through Close().
bool SeasonDbWriter::MakeSchema(const std::string& path) {
    const BilingualText notSeason{path + " はｼｰｽﾞﾝのﾃﾞｰﾀﾍﾞｰｽではありません",
                                  path + " is not a season database"};
    // IMMEDIATE takes the write lock before the probe. Of two runs starting together, the second
    // waits and then sees the schema the first has made.
    if (!Exec("BEGIN IMMEDIATE")) return false;
    // Asked again in spite of CheckExisting(), because the file may have changed since then.
    const SeasonProbe probe = Probe(db_);
    if (!probe.ok) return Fail(notSeason);
    if (!probe.Blank() && !probe.Season()) {
        // Rolled back before error_ is set, as a failing Exec() would write its own reason there.
        Exec("ROLLBACK");
        error_ = notSeason;
        return false;
    }
    if (probe.version > kSeasonSchemaVersion) {
        Exec("ROLLBACK");
        const std::string version = std::to_string(probe.version);
        error_ = {path + " は別の版 (" + version + ") のﾃﾞｰﾀﾍﾞｰｽです",
                  path + " holds a database of another version (" + version + ")"};
        return false;
    }
    // The steps start from the version found, 0 for a blank database, so new and old files take
    // the same path.
    std::string make = SeasonSchemaSteps(probe.version);
    // Gives the id to a new file and to an older one that has none. It is part of the transaction,
    // so it comes into force together with the schema.
    if (probe.application == 0)
        make += "PRAGMA application_id = " + std::to_string(kSeasonApplicationId) + ";\n";
    if (!make.empty() && !Exec(make.c_str())) return false;
    return Exec("COMMIT");
}

// Looks for the reason in order: a link without a target, a name that is no regular file, the
// errno from making the file, and last what SQLite says. `makeError` is 0 when making the file did
// not fail.
void SeasonDbWriter::CannotOpen(const std::string& path, int makeError) {
    // SQLite says only that it cannot open the file; the reason is the file system's.
    const BilingualText cannot{path + " を開けません", "cannot open " + path};
    struct stat own {
    }, st{};
    std::error_code noTarget;
    // lstat() sees the link itself and stat() its target, so success of the first and failure of
    // the second means that the target cannot be reached.
    if (::lstat(path.c_str(), &own) == 0 && S_ISLNK(own.st_mode) &&
        ::stat(path.c_str(), &st) != 0) {
        const std::string target = std::filesystem::read_symlink(path, noTarget).string();
        error_ = {path + " はｼﾝﾎﾞﾘｯｸﾘﾝｸで、その指す先 " + target + " がありません",
                  path + " is a symbolic link to " + target + ", which does not exist"};
        return;
    }
    FileErrorCause cause = FileErrorCause::None;
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        cause = CauseFromFileType(st.st_mode);
    else if (makeError != 0)
        cause = WriteCauseFromErrno(makeError);
    // Fail() reads the reason from the connection, so this has to run before db_ is closed.
    if (cause == FileErrorCause::None) {
        Fail(cannot);
        return;
    }
    const SaveErrorText why = SaveErrorTexts(cause, makeError);
    error_ = {cannot.japanese + ": " + why.japanese, cannot.english + ": " + why.english};
}

// Leaves the writer ready for WriteDay() and the other writing calls, or returns false with
// nothing of this run left behind. With `wholeFile` an empty or missing file is built under a
// temporary name and appears only at Finish(); in other cases the file is written in place, day by
// day.
bool SeasonDbWriter::Open(const std::string& path, bool wholeFile) {
    // Comes before path_ changes: a previous file still has to be finished under its own name.
    Finish();
    path_ = path;
    made_ = false;
    diskFull_ = false;
    if (!Sqlite()) return Fail({"libsqlite3 を読みこめません", "cannot load libsqlite3"});
    if (!CheckExisting(path)) return false;
    // A folder, a pipe (whose open would wait for a writer) or a device is named for what it is.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        CannotOpen(path, 0);
        return false;
    }
    // The file is made here, not by SQLite, so that this run knows it made it (and removes it
    // again when the export fails), and a second run at the same time finds it and waits.
    if (wholeFile && ClaimEmpty(path)) {
        RemoveLeftParts(path);
        // In the same folder as the target, because rename() cannot move a file to another file
        // system.
        std::string temporary = path + ".part-XXXXXX";
        const int fd = ::mkstemp(temporary.data());
        struct stat claimed {};
        // The file takes the mode the name has (mkstemp's is the owner's alone).
        if (fd >= 0 &&
            (::fstat(claim_, &claimed) != 0 || ::fchmod(fd, claimed.st_mode & 07777) != 0)) {
            ::close(fd);
            ::unlink(temporary.c_str());
        } else if (fd >= 0) {
            ::close(fd);
            // Set only when the temporary file could be made with the right mode. Otherwise
            // building_ stays empty and the file is written in place.
            building_ = temporary;
        }
    }
    int makeError = 0;  // why the file could not be made, when it was not there
    // Skipped when ClaimEmpty() has made the file already.
    if (building_.empty() && !made_) {
        // A file that exists gives EEXIST, which is the ordinary case and no error. Other reasons
        // are kept for CannotOpen(), should SQLite fail to open the file as well.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            made_ = true;
        } else if (errno != EEXIST) {
            makeError = errno;
        }
    }
    const std::string& file = building_.empty() ? path : building_;
    // Without SQLITE_OPEN_CREATE SQLite does not make a missing file, so the knowledge in made_
    // stays true.
    if (Sqlite()->open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                          nullptr) != SQLITE_OK) {
        // The reason is taken first, since RemoveMadeFile() closes the connection it comes from.
        CannotOpen(path, makeError);
        RemoveMadeFile();
        return false;
    }
    Sqlite()->extended_result_codes(db_, 1);
    Sqlite()->busy_timeout(db_, 5000);
    // The function belongs to this connection alone and is registered before MakeSchema(), so that
    // the schema steps can call it.
    Sqlite()->create_function_v2(db_, kSeasonNfkcFunction, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                 nullptr, NfkcFunction, nullptr, nullptr, nullptr);
    const BilingualText notSeason{path + " はｼｰｽﾞﾝのﾃﾞｰﾀﾍﾞｰｽではありません",
                                  path + " is not a season database"};
    int rc = SQLITE_OK;
    if (!building_.empty()) {
        // No one sees the file under its temporary name, and a crash leaves only that name
        // behind: nothing need reach the disk before the whole file is renamed into place.
        rc = Sqlite()->exec(db_, "PRAGMA journal_mode = MEMORY; PRAGMA synchronous = OFF", nullptr,
                            nullptr, nullptr);
    } else {
        // A commit need not wait for the disk: the write-ahead log keeps each day whole through
        // an interruption or a crash, and a power failure can only lose the last days. Two runs
        // making the file at once may both hold a read lock at the switch; SQLite then refuses
        // one at once instead of waiting, so that one tries again.
        for (int waited = 0;; waited += 10) {
            // Tried again every 10 ms until `waited` reaches 5000, about five seconds.
            rc = Sqlite()->exec(db_, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
            // Extended codes are on, so the low byte is compared: SQLITE_BUSY_RECOVERY is 261, and
            // 261 & 0xFF gives 5, SQLITE_BUSY.
            if ((rc & 0xFF) != SQLITE_BUSY || waited >= 5000) break;
            Sqlite()->sleep(10);
        }
        if (rc == SQLITE_OK && !Exec("PRAGMA synchronous = NORMAL")) rc = SQLITE_ERROR;
    }
    // Fail() returns false, so the first part only records the reason and counts as a failure. The
    // order matters: the indexes can be put off only once MakeSchema() has made them. A negative
    // cache size is in KiB, here about 32 MB.
    if ((rc != SQLITE_OK && !Fail(notSeason)) || !Exec("PRAGMA cache_size = -32000") ||
        !MakeSchema(path) || (!building_.empty() && !PutOffIndexes())) {
        RemoveMadeFile();
        return false;
    }
    // One DELETE by date for each table kept by day. WriteDay() and RemoveDay() run them all
    // before a day is written or dropped.
    for (const char* table : kSeasonDayTables) {
        sqlite3_stmt* remove = nullptr;
        if (!Prepare(remove, std::string("DELETE FROM ") + table + " WHERE 日付 = ?")) {
            RemoveMadeFile();
            return false;
        }
        deletes_.push_back(remove);
        // The tables that RefreshNotes() rewrites are also listed in noteDeletes_; the statement
        // is the same one, not a second copy.
        const std::string name = table;
        if (name == "notes" || name == "race_notes" || name == "results" || name == "figures")
            noteDeletes_.push_back(remove);
    }
    // 馬コード is the last column of runners and notes, in a new file as in one of version 2
    // that took it by ALTER TABLE: it is bound last.
    if (Prepare(day_, "INSERT OR REPLACE INTO days VALUES (?,?,?,?)") &&
        Prepare(race_, "INSERT OR REPLACE INTO races VALUES (" + Placeholders(30) + ")") &&
        Prepare(note_, "INSERT OR REPLACE INTO notes VALUES (?,?,?,?,?,?,?,?)") &&
        Prepare(raceNote_, "INSERT OR REPLACE INTO race_notes VALUES (?,?,?,?)") &&
        Prepare(dayFile_, "INSERT OR REPLACE INTO day_files VALUES (?,?,?,?,?,?)") &&
        Prepare(result_, "INSERT OR REPLACE INTO results VALUES (?,?,?,?,?,?,?,?,?,?,?,?)") &&
        Prepare(figure_, "INSERT OR REPLACE INTO figures VALUES (?,?,?,?,?,?)"))
        return true;
    RemoveMadeFile();
    return false;
}

// Writes the race the document has selected: its row, its runners, then its odds. It relies on the
// transaction of WriteDay() and on the day's old rows being gone.
bool SeasonDbWriter::WriteRace(CNuvraDoc& doc, const std::string& date) {
    const RaceKey key = doc.SelectedRaceKey();
    if (doc.Rows().empty()) return true;
    const char* venueName = VenueName(key.venue);
    const std::vector<std::string> fields = TidyRaceFields(doc);
    Binder race(race_);
    race.Keys(date, key.venue, key.race).Text(venueName ? venueName : "");
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Field 3 is stored as a number so that it compares as one; an empty field becomes NULL
        // and not 0.
        if (i == 3)
            race.Number(fields[i].empty() ? std::nullopt
                                          : std::optional<double>(std::stoi(fields[i])));
        else
            race.Text(fields[i]);
    }
    race.Int(static_cast<int>(doc.Rows().size())).Text(Utf8(doc.TitleText()));
    // Without a programme the parameters from here to the last are left unbound and stored as
    // NULL. Step() has cleared the previous race's values, so none of them show through.
    if (const RaceProgram* p = CurrentRaceProgram(doc)) {
        race.Text(Utf8(StartLineText(*p)))
            .Text(Utf8(CourseLineText(*p)))
            .Text(Utf8(ConditionsLineText(*p)))
            .Text(Utf8(p->dateTimeText.view()))
            .Text(Utf8(UpToBlank(p->tailText.view())))
            .Int(p->raceCode);
        for (int code : {p->surfaceCode, p->courseSideCode, p->directionCode, p->categoryCode,
                         p->conditionCode, p->symbolCode, p->sexRestrictionCode, p->designationCode,
                         p->weightRuleCode, p->gradeCode})
            race.Int(code);
        // 発走時刻, the last column: the programme's own date and time (yyyymmddHHMM).
        const std::string when = Utf8(p->dateTimeText.view());
        // Twelve digits are required before the text is cut up: "202612191540" becomes
        // "2026-12-19T15:40", and anything else leaves the column NULL.
        if (when.size() >= 12 && std::all_of(when.begin(), when.begin() + 12,
                                             [](char c) { return c >= '0' && c <= '9'; })) {
            const std::string iso = when.substr(0, 4) + "-" + when.substr(4, 2) + "-" +
                                    when.substr(6, 2) + "T" + when.substr(8, 2) + ":" +
                                    when.substr(10, 2);
            // Bound by its number, 30, so that it does not depend on how many parameters the
            // Binder has filled.
            Sqlite()->bind_text(race_, 30, iso.data(), static_cast<int>(iso.size()),
                                SQLITE_TRANSIENT);
        }
    }
    if (!Step(race_)) return false;

    // A statement for up to a full field (18) at a time: a race is one statement, and a
    // race that repeats in a file (its runners many times over) needs no statement of its size.
    constexpr std::ptrdiff_t kRowsAtOnce = 18;
    enum class Kind : char { Number, Code, Text };
    // Worked out once for the program's run, as the kind of an item does not depend on the runner.
    static const std::array<Kind, kItemCount> itemKinds = [] {
        std::array<Kind, kItemCount> out{};
        for (int item = 0; item < kItemCount; ++item)
            out[item] = IsNumberItem(item) ? Kind::Number
                        : IsCodeItem(item) ? Kind::Code
                                           : Kind::Text;
        return out;
    }();
    // Entries without a horse number are left out of `runners`, as the number is part of how a row
    // is found. The count in the race's row above still includes them.
    std::vector<const RunnerEntry*> entries;
    for (const RunnerEntry& e : doc.Rows())
        if (e.horseNumber != kMissing) entries.push_back(&e);
    // 40 entries go in as 18, 18 and 4, which needs two different statements.
    for (std::size_t from = 0; from < entries.size(); from += kRowsAtOnce) {
        const auto rows = std::min<std::ptrdiff_t>(
            kRowsAtOnce, static_cast<std::ptrdiff_t>(entries.size() - from));
        sqlite3_stmt* runners = nullptr;
        if (!RunnersStatement(runners, static_cast<int>(rows))) return false;
        // A deque does not move its elements when it grows, so the pointers already given to
        // SQLite stay valid. In a vector short strings would move with their storage.
        std::deque<std::string> texts;  // bound as they are, until the step
        Binder runner(runners);
        runner.Keys(date, key.venue, key.race);
        for (std::size_t at = from; at < from + static_cast<std::size_t>(rows); ++at) {
            const RunnerEntry& e = *entries[at];
            // The entry holds the horse number times ten: 120 is written as 12. The bracket number
            // is taken as it is.
            runner.Int(e.horseNumber / 10)
                .Lasting(texts.emplace_back(TidyItemText(e, 1)))
                .Number(e.bracketNumber == kMissing ? std::nullopt
                                                    : std::optional<double>(e.bracketNumber));
            // Starts at 2 because item 1 was bound above. The order and number of values have to
            // match what RunnersStatement() makes room for.
            for (int item = 2; item < kItemCount; ++item) {
                if (itemKinds[item] == Kind::Number) {
                    runner.Number(TidyItemNumber(e, item));
                } else {
                    // A code item fills two columns, first its text and then its number.
                    runner.Lasting(texts.emplace_back(TidyItemText(e, item)));
                    if (itemKinds[item] == Kind::Code) runner.Number(TidyItemNumber(e, item));
                }
            }
            runner.Lasting(texts.emplace_back(HorseCodeText(e.horseCode)));
        }
        // Every parameter is bound again before the next step: no need to clear them.
        if (!Step(runners, false)) return false;
    }

    RaceOdds odds;
    // A race without odds is no failure; its row and runners stand without them.
    if (LoadRaceOdds(doc, odds) != OddsLoad::Loaded) return true;
    // Odds are held in tenths: 35 becomes 3.5. Zero and negative values are stored as NULL.
    const auto value = [](std::int16_t v) {
        return v > 0 ? std::optional<double>(v / 10.0) : std::nullopt;
    };
    const int n = odds.Horses();
    if (n <= 0) return true;
    // In the key's order (the kind by its bytes, then the numbers), so that each row goes to
    // the end of the table's last page.
    std::array<std::pair<std::string, int>, 3> kinds = {
        {{"単勝", 0}, {"複勝", 1}, {Utf8FromSjis(QuinellaHeading(odds.runnerCount)), 2}}};
    // The heading of the pairs depends on the number of runners, so its place among the three is
    // found by sorting; OddsStatement() is told that place.
    std::sort(kinds.begin(), kinds.end());
    sqlite3_stmt* rows = nullptr;
    if (!OddsStatement(rows, n, kinds[0].second == 2 ? 0 : kinds[1].second == 2 ? 1 : 2))
        return false;
    // Binds in the order OddsStatement() numbers them: ?1 to ?3 the keys, ?4 to ?6 the names of
    // the kinds, and the values from ?7.
    Binder row(rows);
    row.Keys(date, key.venue, key.race);
    for (const auto& kind : kinds) row.Lasting(kind.first);
    for (const auto& kind : kinds) {
        if (kind.second < 2) {
            for (int k = 1; k <= n; ++k)
                row.Number(value(kind.second == 0 ? odds.winOdds[k - 1] : odds.placeOdds[k - 1]));
            continue;
        }
        // Pairs run with a < b, as in OddsStatement(). Three horses give 1-2, 1-3 and 2-3, so with
        // the two single kinds 9 values in all.
        for (int a = 1; a <= n; ++a)
            for (int b = a + 1; b <= n; ++b)
                row.Number(value(odds.quinellaOdds[QuinellaIndex(a, b)]));
    }
    // The bindings still point at `kinds` after the return. That holds because each use of the
    // statement binds all its parameters again before stepping.
    return Step(rows, false);
}

// Gives the INSERT for a race's whole odds, made once for each number of horses and place of the
// pairs. The numbers of the horses are written into the SQL, so only keys, names and odds are
// bound.
bool SeasonDbWriter::OddsStatement(sqlite3_stmt*& statement, int horses, int quinella) {
    // `quinella` is 0 to 2, so the key is unique: 16 horses with the pairs last give 50, and 17
    // with the pairs first give 51.
    const int made = horses * 3 + quinella;
    const auto found = oddsRows_.find(made);
    if (found != oddsRows_.end()) {
        statement = found->second;
        return true;
    }
    std::string sql = "INSERT OR REPLACE INTO odds VALUES ";
    int value = 7;
    for (int kind = 0; kind < 3; ++kind) {
        // With 2 horses and `quinella` 1, kind 0 takes ?7 and ?8, the single pair ?9, and kind 2
        // takes ?10 and ?11.
        const std::string head = "(?1,?2,?3,?" + std::to_string(4 + kind) + ",";
        const auto add = [&](int a, int b) {
            if (value > 7) sql += ',';
            sql += head + std::to_string(a) + "," + std::to_string(b) + ",?" +
                   std::to_string(value) + ")";
            ++value;
        };
        // Rows of a single horse have 0 as their second number.
        if (kind != quinella)
            for (int k = 1; k <= horses; ++k) add(k, 0);
        else
            for (int a = 1; a <= horses; ++a)
                for (int b = a + 1; b <= horses; ++b) add(a, b);
    }
    if (!Prepare(statement, sql)) return false;
    oddsRows_.emplace(made, statement);
    return true;
}

bool SeasonDbWriter::RunnersStatement(sqlite3_stmt*& statement, int rows) {
    // One statement is kept for each number of rows; WriteRace() asks for 1 to 18.
    const auto found = runnerRows_.find(rows);
    if (found != runnerRows_.end()) {
        statement = found->second;
        return true;
    }
    // The keys of the race are ?1 to ?3 in every row; each "?" after them numbers on.
    const std::string row = "(?1,?2,?3," + Placeholders(3 + SeasonItemColumnCount() + 1) + ")";
    std::string sql = "INSERT OR REPLACE INTO runners VALUES ";
    for (int r = 0; r < rows; ++r) sql += (r ? "," : "") + row;
    if (!Prepare(statement, sql)) return false;
    runnerRows_.emplace(rows, statement);
    return true;
}

// Joins the findings of the days written. keys_ is held by date, so a day written twice counts
// once, with its latest findings.
RunnerKeyCheck SeasonDbWriter::RepeatedKeys() const {
    RunnerKeyCheck all;
    for (const auto& [date, keys] : keys_) all.Take(keys);
    return all;
}

// Takes the marks and memos from the document but results and figures from its store. Without a
// readable store the last two are empty and the notes are still written.
bool SeasonDbWriter::WriteNotes(const CNuvraDoc& doc, const std::string& date) {
    std::vector<const RunnerNote*> runners;
    std::vector<const RaceNote*> races;
    for (const auto& [key, note] : doc.RunnerNotes())
        if (key.date == date) runners.push_back(&note);
    for (const auto& [key, note] : doc.RaceNotes())
        if (key.date == date) races.push_back(&note);
    UserStore* store = doc.Store();
    const StoreState state = store ? store->Open() : StoreState::Unavailable;
    const bool readable = state == StoreState::Ready || state == StoreState::ReadOnly;
    return WriteNoteRows(date, runners, races,
                         readable ? store->ResultsOf(date) : std::vector<RunnerResult>(),
                         readable ? store->FiguresOf(date) : std::vector<FigureOfDay>());
}

// Shared by WriteDay() and RefreshNotes(). It only adds rows, so the caller has to delete the
// day's old ones first and hold the transaction.
bool SeasonDbWriter::WriteNoteRows(const std::string& date,
                                   const std::vector<const RunnerNote*>& runners,
                                   const std::vector<const RaceNote*>& races,
                                   const std::vector<RunnerResult>& results,
                                   const std::vector<FigureOfDay>& figures) {
    for (const RunnerNote* note : runners) {
        // A runner without anything noted gets no row, and so no trace of a cleared note remains
        // once the old rows are deleted.
        if (note->Empty()) continue;
        Binder(note_)
            .Keys(date, note->key.venue, note->key.race)
            .Int(note->key.horse)
            .Text(NfkcText(TrimBlanks(note->horseName)))
            .Text(MarkSymbol(note->mark))
            .Text(NfkcText(note->memo))
            .Text(IsHorseCodeText(note->horseCode) ? note->horseCode : std::string());
        if (!Step(note_)) return false;
    }
    for (const RaceNote* note : races) {
        if (note->memo.empty()) continue;
        Binder(raceNote_).Keys(date, note->key.venue, note->key.race).Text(NfkcText(note->memo));
        if (!Step(raceNote_)) return false;
    }
    auto number = [](const std::optional<int>& v) {
        return v ? std::optional<double>(*v) : std::nullopt;
    };
    for (const RunnerResult& r : results) {
        // A finishing position is stored only for a runner that was placed; for others it is NULL
        // and the status text tells why.
        const bool placed = r.status == FinishStatus::Placed;
        Binder(result_)
            .Keys(date, r.key.venue, r.key.race)
            .Int(r.key.horse)
            .Text(NfkcText(r.horseName))
            .Number(placed ? std::optional<double>(r.finish) : std::nullopt)
            .Text(FinishStatusText(r.status))
            .Number(number(r.winPayout))
            .Number(number(r.placePayout))
            .Number(number(r.popularity))
            .Number(r.time)
            .Number(r.lastThree);
        if (!Step(result_)) return false;
    }
    for (const FigureOfDay& figure : figures)
        for (const FigureValue& v : figure.values) {
            // Values under another date are skipped; without this they would be written under the
            // day in hand.
            if (v.key.date != date) continue;
            Binder(figure_)
                .Keys(date, v.key.venue, v.key.race)
                .Int(v.key.horse)
                .Text(NfkcText(figure.name))
                .Number(v.value);
            if (!Step(figure_)) return false;
        }
    return true;
}

// Rewrites only the note, result and figure rows of the given days, all in one transaction, so a
// failure on one date leaves them all as they were.
bool SeasonDbWriter::RefreshNotes(UserStore& store, const std::vector<std::string>& dates) {
    const StoreState state = store.Open();
    // A store that cannot be read must not empty the tables: the rows stay and the call counts as
    // a success.
    if (state != StoreState::Ready && state != StoreState::ReadOnly) return true;
    if (!Exec("BEGIN IMMEDIATE")) return false;
    bool ok = true;
    for (const std::string& date : dates) {
        for (sqlite3_stmt* remove : noteDeletes_) {
            Binder(remove).Text(date);
            ok = ok && Step(remove);
        }
        const std::vector<RunnerNote> runners = store.RunnerNotesOf(date);
        const std::vector<RaceNote> races = store.RaceNotesOf(date);
        // WriteNoteRows() takes pointers, here into the two lists above, which last until the end
        // of the round.
        std::vector<const RunnerNote*> runnerRows;
        std::vector<const RaceNote*> raceRows;
        for (const RunnerNote& note : runners) runnerRows.push_back(&note);
        for (const RaceNote& note : races) raceRows.push_back(&note);
        ok = ok && WriteNoteRows(date, runnerRows, raceRows, store.ResultsOf(date),
                                 store.FiguresOf(date));
        if (!ok) break;
    }
    if (ok && Exec("COMMIT")) return true;
    return RollBack();
}

// Adds one row for each file type the day was found with.
bool SeasonDbWriter::WriteFiles(const ArchiveDay& found, const std::string& date) {
    for (int type = 0; type < kFileTypeCount; ++type) {
        const std::optional<DayFile>& file = found.files[static_cast<std::size_t>(type)];
        if (!file) continue;
        // Runner files come in two forms under one type, told apart by the `kyb` flag.
        const std::string kind =
            type == kKya ? (found.kyb ? "KYB" : "KYA") : TypePrefix(static_cast<FileType>(type));
        Binder(dayFile_)
            .Text(date)
            .Text(kind)
            .Text(file->path)
            .Text(file->archive)
            .Int64(static_cast<std::int64_t>(file->size))
            .Int64(file->mtime);
        if (!Step(dayFile_)) return false;
    }
    return true;
}

// Deletes a day from all the day tables or from none. A date that is not kept deletes no rows and
// still succeeds.
bool SeasonDbWriter::RemoveDay(const std::string& date) {
    if (!Exec("BEGIN IMMEDIATE")) return false;
    bool ok = true;
    for (sqlite3_stmt* remove : deletes_) {
        Binder(remove).Text(date);
        ok = ok && Step(remove);
    }
    if (ok && Exec("COMMIT")) return true;
    return RollBack();
}

// Records the archives and the day files in each. With `onlyThese` both tables are emptied first;
// otherwise archives not in the list keep their rows.
bool SeasonDbWriter::PutArchives(const std::vector<ArchiveFile>& archives, bool onlyThese) {
    if (!Exec("BEGIN IMMEDIATE")) return false;
    bool ok = !onlyThese || (Exec("DELETE FROM archives") && Exec("DELETE FROM archive_files"));
    sqlite3_stmt* putArchive = nullptr;
    sqlite3_stmt* putFile = nullptr;
    sqlite3_stmt* dropFiles = nullptr;
    ok = ok && Prepare(putArchive, "INSERT OR REPLACE INTO archives VALUES (?,?,?)") &&
         Prepare(putFile, "INSERT OR REPLACE INTO archive_files VALUES (?,?,?,?)") &&
         Prepare(dropFiles, "DELETE FROM archive_files WHERE 書庫 = ?");
    for (const ArchiveFile& archive : archives) {
        if (!ok) break;
        // The archive's old file rows go first, or files it no longer holds would stay listed.
        Binder(dropFiles).Text(archive.path);
        ok = Step(dropFiles);
        Binder(putArchive)
            .Text(archive.path)
            .Int64(static_cast<std::int64_t>(archive.size))
            .Int64(archive.mtime);
        ok = ok && Step(putArchive);
        for (const DayFile& file : archive.files) {
            if (!ok) break;
            Binder(putFile)
                .Text(archive.path)
                .Text(file.path)
                .Int64(static_cast<std::int64_t>(file.size))
                .Int64(file.mtime);
            ok = Step(putFile);
        }
    }
    if (ok && Exec("COMMIT")) return true;
    return RollBack();
}

// Replaces a day as a whole: its old rows are deleted and the new ones written in one transaction,
// so a reader sees the old day or the new one. A failure or an interruption brings the old day
// back.
bool SeasonDbWriter::WriteDay(CNuvraDoc& doc, const std::string& fileName, bool (*interrupted)(),
                              const ArchiveDay* found) {
    const std::string date = doc.RaceDate();
    if (date.empty()) {
        error_ = {"競争馬ﾃﾞｰﾀﾌｧｲﾙの名前に日付がありません (KYB261219.txt の形)",
                  "the runner file's name holds no date (KYB261219.txt)"};
        return false;
    }
    if (!Exec("BEGIN IMMEDIATE")) return false;
    bool ok = true;
    for (sqlite3_stmt* remove : deletes_) {
        Binder(remove).Text(date);
        ok = ok && Step(remove);
    }
    int races = 0, runners = 0;
    RunnerKeyCheck keys;
    doc.VisitRaces([&](const std::string&, const std::string&) {
        // The visit is not stopped from here; after a failure the remaining races are passed over
        // without writing.
        if (!ok) return;
        // Asked before each race, so an interruption takes effect between races. The pointer may
        // be null.
        if (interrupted && interrupted()) {
            ok = false;
            error_ = {"中断しました", "interrupted"};
            return;
        }
        ok = WriteRace(doc, date);
        keys.AddRace(doc);
        ++races;
        runners += static_cast<int>(doc.Rows().size());
    });
    ok = ok && WriteNotes(doc, date);
    if (ok && found) ok = WriteFiles(*found, date);
    // The day's own row comes last, because its totals are known only after the visit.
    if (ok) {
        Binder(day_).Text(date).Text(fileName).Int(races).Int(runners);
        ok = Step(day_);
    }
    // keys_ is touched only after the COMMIT, so a day that was rolled back does not change what
    // RepeatedKeys() tells.
    if (ok && Exec("COMMIT")) {
        keys.NextDay();  // only the findings are kept
        keys_[date] = std::move(keys);
        return true;
    }
    return RollBack();
}
