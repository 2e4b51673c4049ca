#include "season/SeasonDbWriter.h"

#include <sys/stat.h>

#include <optional>

#include "data/FixedText.h"
#include "data/Marks.h"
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

std::string Placeholders(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += i ? ",?" : "?";
    return out;
}

std::string Utf8(std::string_view sjis) {
    return std::string(TrimBlanks(Utf8FromSjis(sjis)));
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
    if (!db_) return;
    for (sqlite3_stmt* statement : statements_) Sqlite()->finalize(statement);
    if (!Sqlite()->get_autocommit(db_)) Exec("ROLLBACK");
    Sqlite()->close_v2(db_);
}

bool SeasonDbWriter::Fail(const BilingualText& what) {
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

bool SeasonDbWriter::Open(const std::string& path) {
    if (!Sqlite()) return Fail({"libsqlite3 を読みこめません", "cannot load libsqlite3"});
    const BilingualText notSeason{path + " はｼｰｽﾞﾝのﾃﾞｰﾀﾍﾞｰｽではありません",
                                  path + " is not a season database"};
    // A file that is no SQLite database is refused before SQLite opens it, so that nothing
    // (a journal, a WAL beside it) is written for it.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
        !ReadSqliteHeader(path, st.st_size).sound) {
        const std::string sqlite = ": file is not a database";
        error_ = {notSeason.japanese + sqlite, notSeason.english + sqlite};
        return false;
    }
    if (Sqlite()->open_v2(path.c_str(), &db_,
                          SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                          nullptr) != SQLITE_OK)
        return Fail({path + " を開けません", "cannot open " + path});
    Sqlite()->busy_timeout(db_, 5000);
    // A commit need not wait for the disk: the write-ahead log keeps each day whole through
    // an interruption or a crash, and a power failure can only lose the last days.
    if (!Exec("PRAGMA journal_mode = WAL") || !Exec("PRAGMA synchronous = NORMAL") ||
        !Exec("PRAGMA cache_size = -32000"))
        return Fail(notSeason);
    sqlite3_stmt* version = nullptr;
    if (!Prepare(version, "PRAGMA user_version")) return Fail(notSeason);
    const int found = Sqlite()->step(version) == SQLITE_ROW ? Sqlite()->column_int(version, 0) : -1;
    Sqlite()->reset(version);
    if (found > kSeasonSchemaVersion || found < 0) {
        const std::string version = std::to_string(found);
        error_ = {path + " は別の版 (" + version + ") のﾃﾞｰﾀﾍﾞｰｽです",
                  path + " holds a database of another version (" + version + ")"};
        return false;
    }
    if (found < kSeasonSchemaVersion) {
        // A new file (of no schema: its tables must not exist yet), or an older season.
        const std::string make = "BEGIN;\n" + SeasonSchemaSteps(found) + "COMMIT;";
        if (!Exec(make.c_str())) return Fail(notSeason);
    }
    for (const char* table : kSeasonDayTables) {
        sqlite3_stmt* remove = nullptr;
        if (!Prepare(remove, std::string("DELETE FROM ") + table + " WHERE 日付 = ?")) return false;
        deletes_.push_back(remove);
        const std::string name = table;
        if (name == "notes" || name == "race_notes" || name == "results")
            noteDeletes_.push_back(remove);
    }
    // 馬コード is the last column of runners and notes, in a new file as in one of version 2
    // that took it by ALTER TABLE: it is bound last.
    return Prepare(day_, "INSERT OR REPLACE INTO days VALUES (?,?,?,?)") &&
           Prepare(race_, "INSERT OR REPLACE INTO races VALUES (" + Placeholders(29) + ")") &&
           Prepare(runner_, "INSERT OR REPLACE INTO runners VALUES (" +
                                Placeholders(6 + SeasonItemColumnCount() + 1) + ")") &&
           Prepare(odds_, "INSERT OR REPLACE INTO odds VALUES (?,?,?,?,?,?,?)") &&
           Prepare(note_, "INSERT OR REPLACE INTO notes VALUES (?,?,?,?,?,?,?,?)") &&
           Prepare(raceNote_, "INSERT OR REPLACE INTO race_notes VALUES (?,?,?,?)") &&
           Prepare(dayFile_, "INSERT OR REPLACE INTO day_files VALUES (?,?,?,?,?,?)") &&
           Prepare(result_, "INSERT OR REPLACE INTO results VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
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
                         readable ? store->ResultsOf(date) : std::vector<RunnerResult>());
}

bool SeasonDbWriter::WriteNoteRows(const std::string& date,
                                   const std::vector<const RunnerNote*>& runners,
                                   const std::vector<const RaceNote*>& races,
                                   const std::vector<RunnerResult>& results) {
    for (const RunnerNote* note : runners) {
        if (note->Empty()) continue;
        Binder(note_)
            .Keys(date, note->key.venue, note->key.race)
            .Int(note->key.horse)
            .Text(std::string(TrimBlanks(note->horseName)))
            .Text(MarkSymbol(note->mark))
            .Text(note->memo)
            .Text(IsHorseCodeText(note->horseCode) ? note->horseCode : std::string());
        if (!Step(note_)) return false;
    }
    for (const RaceNote* note : races) {
        if (note->memo.empty()) continue;
        Binder(raceNote_).Keys(date, note->key.venue, note->key.race).Text(note->memo);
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
            .Text(r.horseName)
            .Number(placed ? std::optional<double>(r.finish) : std::nullopt)
            .Text(FinishStatusText(r.status))
            .Number(number(r.winPayout))
            .Number(number(r.placePayout))
            .Number(number(r.popularity))
            .Number(r.time)
            .Number(r.lastThree);
        if (!Step(result_)) return false;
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
        ok = ok && WriteNoteRows(date, runnerRows, raceRows, store.ResultsOf(date));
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
