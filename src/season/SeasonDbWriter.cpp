#include "season/SeasonDbWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>

#include "data/FixedText.h"
#include "data/Marks.h"
#include "data/Nfkc.h"
#include "data/Records.h"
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
    return (code & 0xFF) == SQLITE_FULL || ((code & 0xFF) == SQLITE_IOERR &&
                                            (error == ENOSPC || error == EDQUOT || error == EFBIG));
}

std::string Placeholders(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += i ? ",?" : "?";
    return out;
}

std::string Utf8(std::string_view sjis) {
    return NfkcText(TrimBlanks(Utf8FromSjis(sjis)));
}

// kSeasonNfkcFunction: a text in NFKC, any other value as it is.
void NfkcFunction(sqlite3_context* context, int, sqlite3_value** values) {
    if (Sqlite()->value_type(values[0]) != SQLITE_TEXT) {
        Sqlite()->result_value(context, values[0]);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(Sqlite()->value_text(values[0]));
    const std::string normal = NfkcText(
        std::string_view(text, static_cast<std::size_t>(Sqlite()->value_bytes(values[0]))));
    Sqlite()->result_text(context, normal.data(), static_cast<int>(normal.size()),
                          SQLITE_TRANSIENT);
}

// Binds parameters left to right; empty texts and missing numbers are NULL.
class Binder {
  public:
    explicit Binder(sqlite3_stmt* statement) : s_(statement) {}
    Binder& Text(const std::string& text) {
        if (text.empty())
            Sqlite()->bind_null(s_, ++i_);
        else
            Sqlite()->bind_text(s_, ++i_, text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT);
        return *this;
    }
    Binder& Int(int value) {
        Sqlite()->bind_int(s_, ++i_, value);
        return *this;
    }
    Binder& Number(std::optional<double> value) {
        if (value)
            Sqlite()->bind_double(s_, ++i_, *value);
        else
            Sqlite()->bind_null(s_, ++i_);
        return *this;
    }
    Binder& Int64(std::int64_t value) {
        Sqlite()->bind_int64(s_, ++i_, value);
        return *this;
    }
    Binder& Keys(const std::string& date, int venue, int race) {
        return Text(date).Int(venue).Int(race);
    }

  private:
    sqlite3_stmt* s_;
    int i_ = 0;
};

}  // namespace

SeasonDbWriter::~SeasonDbWriter() {
    Close();
}

void SeasonDbWriter::Close() {
    if (!db_) return;
    for (sqlite3_stmt* statement : statements_) Sqlite()->finalize(statement);
    statements_.clear();
    if (!Sqlite()->get_autocommit(db_)) Sqlite()->exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    Sqlite()->close_v2(db_);
    db_ = nullptr;
}

void SeasonDbWriter::RemoveMadeFile() {
    if (!made_) return;
    Close();
    for (const char* end : {"-wal", "-shm", ""}) ::unlink((path_ + end).c_str());
    made_ = false;
}

// As the other writers say it; SQLite's own words would blame the file.
bool SeasonDbWriter::DiskFullError() {
    diskFull_ = true;
    error_ = {path_ + " に書きこめません: ﾃﾞｨｽｸがいっぱいです。",
              "cannot write " + path_ + ": the disk is full"};
    return false;
}

bool SeasonDbWriter::Fail(const BilingualText& what) {
    const int code = db_ ? Sqlite()->extended_errcode(db_) : SQLITE_OK;
    const int error = db_ ? Sqlite()->system_errno(db_) : 0;
    if (IsDiskFull(code, error)) return DiskFullError();
    diskFull_ = false;
    const std::string sqlite = db_ ? std::string(": ") + Sqlite()->errmsg(db_) : std::string();
    error_ = {what.japanese + sqlite, what.english + sqlite};
    return false;
}

bool SeasonDbWriter::Exec(const char* sql) {
    return Sqlite()->exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK || Fail({sql, sql});
}

bool SeasonDbWriter::Prepare(sqlite3_stmt*& statement, const std::string& sql) {
    if (Sqlite()->prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        const std::string head = sql.substr(0, sql.find('('));
        return Fail({head + " を準備できません", "cannot prepare " + head});
    }
    statements_.push_back(statement);
    return true;
}

bool SeasonDbWriter::Step(sqlite3_stmt* statement) {
    const int rc = Sqlite()->step(statement);
    Sqlite()->reset(statement);
    Sqlite()->clear_bindings(statement);
    return rc == SQLITE_DONE || Fail({"行を書きこめません", "cannot write a row"});
}

namespace {

// What a database holds, as far as telling a season database from another program's goes.
struct SeasonProbe {
    int version = 0;
    int application = 0;
    int tables = 0;        // all of them
    int seasonTables = 0;  // those of the first version's names
    bool ok = false;
    bool Blank() const { return version == 0 && application == 0 && tables == 0; }
    // A file written before the id was given is known by its version and its tables.
    bool Season() const {
        return version >= 1 && (application == kSeasonApplicationId ||
                                (application == 0 && seasonTables == kSeasonFirstTables));
    }
};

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

bool SeasonDbWriter::CheckExisting(const std::string& path) {
    const BilingualText notSeason{path + " はｼｰｽﾞﾝのﾃﾞｰﾀﾍﾞｰｽではありません",
                                  path + " is not a season database"};
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return true;
    // A file that is no SQLite database, or another program's by its id, is refused before
    // SQLite opens it, so that nothing (a journal, a WAL beside it) is written for it.
    const SqliteHeader header = ReadSqliteHeader(path, st.st_size);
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
    for (bool immutable : {false, true}) {
        if (Sqlite()->open_v2(ReadOnlyUri(path, immutable).c_str(), &db,
                              SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI,
                              nullptr) == SQLITE_OK) {
            Sqlite()->busy_timeout(db, 5000);
            probe = Probe(db);
        }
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

bool SeasonDbWriter::MakeSchema(const std::string& path) {
    const BilingualText notSeason{path + " はｼｰｽﾞﾝのﾃﾞｰﾀﾍﾞｰｽではありません",
                                  path + " is not a season database"};
    if (!Exec("BEGIN IMMEDIATE")) return false;
    const SeasonProbe probe = Probe(db_);
    if (!probe.ok) return Fail(notSeason);
    if (!probe.Blank() && !probe.Season()) {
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
    std::string make = SeasonSchemaSteps(probe.version);
    if (probe.application == 0)
        make += "PRAGMA application_id = " + std::to_string(kSeasonApplicationId) + ";\n";
    if (!make.empty() && !Exec(make.c_str())) return false;
    return Exec("COMMIT");
}

bool SeasonDbWriter::Open(const std::string& path) {
    Close();
    path_ = path;
    made_ = false;
    diskFull_ = false;
    if (!Sqlite()) return Fail({"libsqlite3 を読みこめません", "cannot load libsqlite3"});
    if (!CheckExisting(path)) return false;
    // The file is made here, not by SQLite, so that this run knows it made it (and removes it
    // again when the export fails), and a second run at the same time finds it and waits.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
        ::close(fd);
        made_ = true;
    }
    if (Sqlite()->open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                          nullptr) != SQLITE_OK) {
        Fail({path + " を開けません", "cannot open " + path});
        RemoveMadeFile();
        return false;
    }
    Sqlite()->extended_result_codes(db_, 1);
    Sqlite()->busy_timeout(db_, 5000);
    Sqlite()->create_function_v2(db_, kSeasonNfkcFunction, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                 nullptr, NfkcFunction, nullptr, nullptr, nullptr);
    // A commit need not wait for the disk: the write-ahead log keeps each day whole through
    // an interruption or a crash, and a power failure can only lose the last days. Two runs
    // making the file at once may both hold a read lock at the switch; SQLite then refuses
    // one at once instead of waiting, so that one tries again.
    int rc;
    for (int waited = 0;; waited += 10) {
        rc = Sqlite()->exec(db_, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
        if ((rc & 0xFF) != SQLITE_BUSY || waited >= 5000) break;
        Sqlite()->sleep(10);
    }
    const BilingualText notSeason{path + " はｼｰｽﾞﾝのﾃﾞｰﾀﾍﾞｰｽではありません",
                                  path + " is not a season database"};
    if ((rc != SQLITE_OK && !Fail(notSeason)) || !Exec("PRAGMA synchronous = NORMAL") ||
        !Exec("PRAGMA cache_size = -32000") || !MakeSchema(path)) {
        RemoveMadeFile();
        return false;
    }
    for (const char* table : kSeasonDayTables) {
        sqlite3_stmt* remove = nullptr;
        if (!Prepare(remove, std::string("DELETE FROM ") + table + " WHERE 日付 = ?")) {
            RemoveMadeFile();
            return false;
        }
        deletes_.push_back(remove);
        const std::string name = table;
        if (name == "notes" || name == "race_notes" || name == "results" || name == "figures")
            noteDeletes_.push_back(remove);
    }
    // 馬コード is the last column of runners and notes, in a new file as in one of version 2
    // that took it by ALTER TABLE: it is bound last.
    if (Prepare(day_, "INSERT OR REPLACE INTO days VALUES (?,?,?,?)") &&
        Prepare(race_, "INSERT OR REPLACE INTO races VALUES (" + Placeholders(30) + ")") &&
        Prepare(runner_, "INSERT OR REPLACE INTO runners VALUES (" +
                             Placeholders(6 + SeasonItemColumnCount() + 1) + ")") &&
        Prepare(odds_, "INSERT OR REPLACE INTO odds VALUES (?,?,?,?,?,?,?)") &&
        Prepare(note_, "INSERT OR REPLACE INTO notes VALUES (?,?,?,?,?,?,?,?)") &&
        Prepare(raceNote_, "INSERT OR REPLACE INTO race_notes VALUES (?,?,?,?)") &&
        Prepare(dayFile_, "INSERT OR REPLACE INTO day_files VALUES (?,?,?,?,?,?)") &&
        Prepare(result_, "INSERT OR REPLACE INTO results VALUES (?,?,?,?,?,?,?,?,?,?,?,?)") &&
        Prepare(figure_, "INSERT OR REPLACE INTO figures VALUES (?,?,?,?,?,?)"))
        return true;
    RemoveMadeFile();
    return false;
}

bool SeasonDbWriter::WriteRace(CNuvraDoc& doc, const std::string& date) {
    const RaceKey key = doc.SelectedRaceKey();
    if (doc.Rows().empty()) return true;
    const char* venueName = VenueName(key.venue);
    const std::vector<std::string> fields = TidyRaceFields(doc);
    Binder race(race_);
    race.Keys(date, key.venue, key.race).Text(venueName ? venueName : "");
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i == 3)
            race.Number(fields[i].empty() ? std::nullopt
                                          : std::optional<double>(std::stoi(fields[i])));
        else
            race.Text(fields[i]);
    }
    race.Int(static_cast<int>(doc.Rows().size())).Text(Utf8(doc.TitleText()));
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
        if (when.size() >= 12 && std::all_of(when.begin(), when.begin() + 12,
                                             [](char c) { return c >= '0' && c <= '9'; })) {
            const std::string iso = when.substr(0, 4) + "-" + when.substr(4, 2) + "-" +
                                    when.substr(6, 2) + "T" + when.substr(8, 2) + ":" +
                                    when.substr(10, 2);
            Sqlite()->bind_text(race_, 30, iso.data(), static_cast<int>(iso.size()),
                                SQLITE_TRANSIENT);
        }
    }
    if (!Step(race_)) return false;

    for (const RunnerEntry& e : doc.Rows()) {
        if (e.horseNumber == kMissing) continue;
        Binder runner(runner_);
        runner.Keys(date, key.venue, key.race)
            .Int(e.horseNumber / 10)
            .Text(TidyItemText(e, 1))
            .Number(e.bracketNumber == kMissing ? std::nullopt
                                                : std::optional<double>(e.bracketNumber));
        for (int item = 2; item < kItemCount; ++item) {
            if (IsNumberItem(item)) {
                runner.Number(TidyItemNumber(e, item));
            } else {
                runner.Text(TidyItemText(e, item));
                if (IsCodeItem(item)) runner.Number(TidyItemNumber(e, item));
            }
        }
        runner.Text(HorseCodeText(e.horseCode));
        if (!Step(runner_)) return false;
    }

    RaceOdds odds;
    if (LoadRaceOdds(doc, odds) != OddsLoad::Loaded) return true;
    const auto value = [](std::int16_t v) {
        return v > 0 ? std::optional<double>(v / 10.0) : std::nullopt;
    };
    const int n = odds.Horses();
    for (int k = 1; k <= n; ++k) {
        Binder(odds_)
            .Keys(date, key.venue, key.race)
            .Text("単勝")
            .Int(k)
            .Int(0)
            .Number(value(odds.winOdds[k - 1]));
        if (!Step(odds_)) return false;
        Binder(odds_)
            .Keys(date, key.venue, key.race)
            .Text("複勝")
            .Int(k)
            .Int(0)
            .Number(value(odds.placeOdds[k - 1]));
        if (!Step(odds_)) return false;
    }
    const std::string kind = Utf8FromSjis(QuinellaHeading(odds.runnerCount));
    for (int a = 1; a <= n; ++a)
        for (int b = a + 1; b <= n; ++b) {
            Binder(odds_)
                .Keys(date, key.venue, key.race)
                .Text(kind)
                .Int(a)
                .Int(b)
                .Number(value(odds.quinellaOdds[QuinellaIndex(a, b)]));
            if (!Step(odds_)) return false;
        }
    return true;
}

RunnerKeyCheck SeasonDbWriter::RepeatedKeys() const {
    RunnerKeyCheck all;
    for (const auto& [date, keys] : keys_) all.Take(keys);
    return all;
}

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

bool SeasonDbWriter::WriteNoteRows(const std::string& date,
                                   const std::vector<const RunnerNote*>& runners,
                                   const std::vector<const RaceNote*>& races,
                                   const std::vector<RunnerResult>& results,
                                   const std::vector<FigureOfDay>& figures) {
    for (const RunnerNote* note : runners) {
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

bool SeasonDbWriter::RefreshNotes(UserStore& store, const std::vector<std::string>& dates) {
    const StoreState state = store.Open();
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
        std::vector<const RunnerNote*> runnerRows;
        std::vector<const RaceNote*> raceRows;
        for (const RunnerNote& note : runners) runnerRows.push_back(&note);
        for (const RaceNote& note : races) raceRows.push_back(&note);
        ok = ok && WriteNoteRows(date, runnerRows, raceRows, store.ResultsOf(date),
                                 store.FiguresOf(date));
        if (!ok) break;
    }
    if (ok && Exec("COMMIT")) return true;
    const BilingualText reason = error_;
    Exec("ROLLBACK");
    error_ = reason;
    return false;
}

bool SeasonDbWriter::WriteFiles(const ArchiveDay& found, const std::string& date) {
    for (int type = 0; type < kFileTypeCount; ++type) {
        const std::optional<DayFile>& file = found.files[static_cast<std::size_t>(type)];
        if (!file) continue;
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

bool SeasonDbWriter::RemoveDay(const std::string& date) {
    if (!Exec("BEGIN IMMEDIATE")) return false;
    bool ok = true;
    for (sqlite3_stmt* remove : deletes_) {
        Binder(remove).Text(date);
        ok = ok && Step(remove);
    }
    if (ok && Exec("COMMIT")) return true;
    const BilingualText reason = error_;
    Exec("ROLLBACK");
    error_ = reason;
    return false;
}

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
    const BilingualText reason = error_;
    Exec("ROLLBACK");
    error_ = reason;
    return false;
}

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
        if (!ok) return;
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
    if (ok) {
        Binder(day_).Text(date).Text(fileName).Int(races).Int(runners);
        ok = Step(day_);
    }
    if (ok && Exec("COMMIT")) {
        keys.NextDay();  // only the findings are kept
        keys_[date] = std::move(keys);
        return true;
    }
    const BilingualText reason = error_;
    Exec("ROLLBACK");
    error_ = reason;
    return false;
}
