/*
 * Reads a season index, an SQLite file, over a read-only connection. Open checks the file and its
 * version, and the other methods then run SQL on that connection and turn rows into plain structs.
 * Select loads a whole result as typed cells, while ForEachRangeRunner hands out rows one by one
 * as they are stepped. A failed query sets error_ and comes back as false or an empty optional; if
 * the file is damaged, the connection is closed as well. version_ decides which tables and columns
 * are asked for, since older indexes lack some.
 */
#include "season/SeasonDbReader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>

#include "season/SeasonSchema.h"
#include "store/SqliteFile.h"
#include "store/SqliteLibrary.h"
#include "store/SqliteStatement.h"

namespace {

// Value returns a reference, so the null it gives for a missing cell has to outlive the call.
const SeasonValue kNull;

// Null and text give 0, and a real loses its fraction: 2.9 gives 2.
std::int64_t ToInt64(const SeasonValue& v) {
    if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
    if (const auto* d = std::get_if<double>(&v)) return static_cast<std::int64_t>(*d);
    return 0;
}

int ToInt(const SeasonValue& v) {
    if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<int>(*i);
    if (const auto* d = std::get_if<double>(&v)) return static_cast<int>(*d);
    return 0;
}

// Null gives "". A real is written in the shortest form that reads back the same, at most 24
// characters, so the buffer holds it.
std::string ToText(const SeasonValue& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&v)) {
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, *d);
        return std::string(buf, r.ptr);
    }
    return {};
}

// The low byte of an extended code is its primary code: SQLITE_CORRUPT_VTAB, 267, masks to 11,
// SQLITE_CORRUPT.
bool IsDamage(int code) {
    return (code & 0xFF) == SQLITE_CORRUPT || (code & 0xFF) == SQLITE_NOTADB;
}

}  // namespace

// The first column of that name, or -1. Where a query yields a name twice, the second can be
// reached by position only.
int SeasonRows::Column(std::string_view name) const {
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i] == name) return static_cast<int>(i);
    return -1;
}

// An unknown column or a row past the end reads as null, so callers need not ask first whether
// this index has the column. The reference is good while these rows live unchanged.
const SeasonValue& SeasonRows::Value(std::size_t row, std::string_view column) const {
    const int c = Column(column);
    if (c < 0 || row >= rows.size()) return kNull;
    return rows[row][static_cast<std::size_t>(c)];
}

std::string SeasonRows::Text(std::size_t row, std::string_view column) const {
    return ToText(Value(row, column));
}

// Text is not parsed: only cells stored as numbers give a value, and a missing one stays apart
// from 0.
std::optional<double> SeasonRows::Number(std::size_t row, std::string_view column) const {
    const SeasonValue& v = Value(row, column);
    if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&v)) return *d;
    return std::nullopt;
}

SeasonDbReader::~SeasonDbReader() {
    Close();
}

void SeasonDbReader::Close() {
    // Makes a second call do nothing, and leaves Sqlite() alone when the library did not load.
    if (!db_) return;
    // Read only: a WAL left by a writer stays for the writer to fold in.
    Sqlite()->db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Failed can lead here while a Statement of its caller is still alive. close_v2 then keeps the
    // connection until that is finalized, where a plain close would refuse.
    Sqlite()->close_v2(db_);
    db_ = nullptr;
}

// For a file that cannot be used further: records the reason and closes. It returns false so that
// callers can pass that straight on.
bool SeasonDbReader::Refuse(const BilingualText& why) {
    error_ = why;
    Close();
    return false;
}

bool SeasonDbReader::Failed() {
    // Code and message belong to the connection, so both are taken before Refuse closes it.
    const int code = db_ ? Sqlite()->extended_errcode(db_) : SQLITE_ERROR;
    const std::string detail = db_ ? std::string(": ") + Sqlite()->errmsg(db_) : std::string();
    if (IsDamage(code))
        return Refuse({path_ + " は壊れています" + detail, path_ + " is damaged" + detail});
    // Other errors, such as a lock that outlasts the timeout, leave the connection open, so a
    // later query may succeed.
    error_ = {path_ + " を読めません" + detail, "cannot read " + path_ + detail};
    return false;
}

void SeasonDbReader::SetBusyTimeout(int milliseconds) {
    // Remembered as well as applied, because Connect sets it on each new connection.
    busyTimeout_ = milliseconds;
    if (db_) Sqlite()->busy_timeout(db_, milliseconds);
}

bool SeasonDbReader::Connect(bool immutable) {
    Close();
    // SQLite may hand back a handle even when the open fails, and Refuse closes that too. With
    // NOMUTEX the connection must not be used by two threads at once.
    if (Sqlite()->open_v2(ReadOnlyUri(path_, immutable).c_str(), &db_,
                          SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI,
                          nullptr) != SQLITE_OK)
        return Refuse({path_ + " を開けません", "cannot open " + path_});
    Sqlite()->extended_result_codes(db_, 1);
    Sqlite()->busy_timeout(db_, busyTimeout_);
    Sqlite()->db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    return true;
}

// Tests the file itself, then its header, then runs real queries, so that different kinds of wrong
// file get their own message. The former connection is dropped first, even if the new file is then
// refused.
bool SeasonDbReader::Open(const std::string& path) {
    Close();
    path_ = path;
    version_ = 0;
    error_ = {};
    if (!Sqlite()) return Refuse({"libsqlite3 を読みこめません", "cannot load libsqlite3"});
    struct stat st {};
    // Asked before SQLite is, whose own error would not tell a missing file from a folder.
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT ? Refuse({path + " がありません", "no such file: " + path})
                               : Refuse({path + " を開けません", "cannot open " + path});
    if (!S_ISREG(st.st_mode))
        return Refuse({path + " はﾌｧｲﾙではありません", "not a file: " + path});
    if (st.st_size == 0)
        return Refuse({path + " は壊れているか、ｼｰｽﾞﾝのﾃﾞｰﾀﾍﾞｰｽではありません: 空です "
                              "(--export-db が書いている途中か、書き終えずに終わったﾌｧｲﾙです)",
                       path + " is damaged or not a season database: it is empty (one that "
                              "--export-db is writing, or did not finish)"});
    const BilingualText notSeason{path + " はｼｰｽﾞﾝのﾃﾞｰﾀﾍﾞｰｽではありません",
                                  path + " is not a season database"};
    const SqliteHeader header = ReadSqliteHeader(path, st.st_size);
    if (!header.sound)
        return Refuse({path + " は壊れているか、ｼｰｽﾞﾝのﾃﾞｰﾀﾍﾞｰｽではありません",
                       path + " is damaged or not a season database"});
    // Another program's database by its id, whatever its tables are called.
    if (header.applicationId != 0 && header.applicationId != std::uint32_t{kSeasonApplicationId})
        return Refuse(notSeason);

    int tables = 0;
    // Opening alone does not read the database, so trouble with its files can first show in these
    // statements. A lambda, because it runs again after a second Connect.
    auto probe = [&]() {
        Statement version(db_, "PRAGMA user_version");
        if (!version.Ok() || version.Step() != SQLITE_ROW) return false;
        version_ = version.Int(0);
        // The list grows as 'a','b','c': the first name follows the bracket, the others a comma.
        std::string count = "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name IN (";
        for (int t = 0; t < kSeasonFirstTables; ++t)
            count += std::string(count.back() == '(' ? "'" : ",'") + kSeasonDayTables[t] + "'";
        Statement names(db_, (count + ")").c_str());
        if (!names.Ok() || names.Step() != SQLITE_ROW) return false;
        tables = names.Int(0);
        return true;
    };
    if (!Connect(false)) return false;
    if (!probe()) {
        // Taken before Connect closes this connection. SQLITE_READONLY_DIRECTORY is an extended
        // code and is compared whole, while SQLITE_CANTOPEN has several extended forms, so its low
        // byte decides.
        const int code = Sqlite()->extended_errcode(db_);
        if (code != SQLITE_READONLY_DIRECTORY && (code & 0xFF) != SQLITE_CANTOPEN) return Failed();
        // A WAL database in a folder where its -shm file cannot be made: nobody can be
        // writing it there, so it is read as it lies.
        if (!Connect(true)) return false;
        if (!probe()) return Failed();
    }
    // Tested before the tables, so a newer index is named as such even if its tables differ.
    if (version_ > kSeasonSchemaVersion) {
        const std::string v = std::to_string(version_);
        return Refuse({path + " は新しい版 (" + v + ") のｼｰｽﾞﾝのﾃﾞｰﾀﾍﾞｰｽです。この版では読めません",
                       path + " holds a season database of a newer version (" + v +
                           ") than this program reads"});
    }
    // user_version is 0 in an SQLite file where none was set, so such a file is refused, as is one
    // that lacks one of the first tables.
    if (version_ < 1 || tables < kSeasonFirstTables) return Refuse(notSeason);
    return true;
}

// Runs one statement and loads all its rows, so it suits results that fit in memory. Without a
// connection it gives none and leaves error_ as it was, for example with the reason Open gave.
std::optional<SeasonRows> SeasonDbReader::Select(const char* sql,
                                                 const std::vector<std::string>& texts) {
    if (!db_) return std::nullopt;
    Statement query(db_, sql);
    if (!query.Ok()) {
        Failed();
        return std::nullopt;
    }
    // SQLite numbers parameters from 1, so texts[0] is ?1.
    for (std::size_t i = 0; i < texts.size(); ++i) query.Bind(static_cast<int>(i + 1), texts[i]);
    SeasonRows out;
    const int columns = query.Columns();
    // The item columns by the item table's long names, whatever version named them.
    for (int c = 0; c < columns; ++c)
        out.columns.push_back(SeasonColumnItemName(query.ColumnName(c), version_));
    int rc;
    while ((rc = query.Step()) == SQLITE_ROW) {
        std::vector<SeasonValue>& row = out.rows.emplace_back();
        row.reserve(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            // The type is that of the cell, not of the column: SQLite may hold an integer in one
            // row and null in the next.
            switch (query.Type(c)) {
                case SQLITE_INTEGER:
                    row.emplace_back(query.Int64(c));
                    break;
                case SQLITE_FLOAT:
                    row.emplace_back(query.Double(c));
                    break;
                case SQLITE_NULL:
                    row.emplace_back();
                    break;
                // Text, and also a blob, which is read as text.
                default:
                    row.emplace_back(query.Text(c));
                    break;
            }
        }
    }
    // The loop ends at SQLITE_DONE or at an error. After an error the rows read so far are
    // dropped, not returned as if they were all.
    if (rc != SQLITE_DONE) {
        Failed();
        return std::nullopt;
    }
    return out;
}

std::optional<std::vector<SeasonDay>> SeasonDbReader::Days() {
    const auto rows = Select("SELECT 日付, ファイル, レース数, 頭数 FROM days ORDER BY 日付", {});
    if (!rows) return std::nullopt;
    std::vector<SeasonDay> days;
    for (const std::vector<SeasonValue>& row : rows->rows)
        days.push_back({ToText(row[0]), ToText(row[1]), ToInt(row[2]), ToInt(row[3])});
    return days;
}

std::optional<std::vector<SeasonDaySummary>> SeasonDbReader::DaySummaries() {
    const auto days = Days();
    if (!days) return std::nullopt;
    auto venues = DayVenues();
    if (!venues) return std::nullopt;
    // A day without races gets an empty list from the map. The lists are moved out, as `venues` is
    // not used again.
    std::vector<SeasonDaySummary> out;
    for (const SeasonDay& day : *days)
        out.push_back({day.date, std::move((*venues)[day.date]), day.races, day.runners, {}, {}});
    // Such an index has no list of files, so types and place stay empty.
    if (version_ < 2) return out;
    const auto files = IndexedFiles();
    if (!files) return std::nullopt;
    std::size_t d = 0;
    static constexpr const char* kOrder[] = {"KYA", "KYB", "JO", "TY", "OZ", "BA"};
    // One walk per kind puts the types in the order of kOrder, not of the alphabet: files BA, KYA
    // and TY give "KYA TY BA".
    for (const char* kind : kOrder) {
        // Days and files are both sorted by date, so d only moves forward during a walk and goes
        // back to the start for the next kind.
        d = 0;
        for (const IndexedFile& file : *files) {
            if (file.kind != kind) continue;
            while (d < out.size() && out[d].date < file.date) ++d;
            // A file whose date is not among the days is passed over.
            if (d == out.size() || out[d].date != file.date) continue;
            SeasonDaySummary& day = out[d];
            day.types += (day.types.empty() ? "" : " ") + file.kind;
            // The place is the archive if the runner file lay in one, else the file itself. KYB
            // comes after KYA in kOrder, so it decides where a day has both.
            if (file.kind == "KYA" || file.kind == "KYB")
                day.place = file.file.archive.empty() ? file.file.path : file.file.archive;
        }
    }
    return out;
}

std::optional<std::map<std::string, std::vector<int>>> SeasonDbReader::DayVenues() {
    // DISTINCT leaves one row for a venue and day, and the order makes each list ascending. A date
    // without races gets no entry.
    const auto rows =
        Select("SELECT DISTINCT 日付, 場コード FROM races ORDER BY 日付, 場コード", {});
    if (!rows) return std::nullopt;
    std::map<std::string, std::vector<int>> venues;
    for (const std::vector<SeasonValue>& row : rows->rows)
        venues[ToText(row[0])].push_back(ToInt(row[1]));
    return venues;
}

std::optional<SeasonRows> SeasonDbReader::DayRunners(const std::string& date) {
    // With `*` the columns depend on the index's version, so cells are best found by name.
    return Select("SELECT * FROM runners WHERE 日付 = ?1 ORDER BY 場コード, レース, 馬番", {date});
}

namespace {

// A horse's runs with their races behind, the runners chosen by `where` (of ?1).
std::string RunsWhere(const char* where) {
    // `where` goes into the SQL as it is, so it must be fixed text, with values bound to ?1. The
    // LEFT JOIN keeps a run whose race row is absent and gives null for the race's columns.
    return std::string(
               "SELECT runners.*, races.場名, races.発走, races.レース名, races.グレード, "
               "races.距離, races.コース, races.条件, races.頭数 FROM runners LEFT JOIN races "
               "USING (日付, 場コード, レース) WHERE ") +
           where + " ORDER BY runners.日付, runners.場コード, runners.レース";
}

}  // namespace

std::optional<SeasonRows> SeasonDbReader::HorseRuns(const std::string& horseName) {
    return Select(RunsWhere("runners.馬名 = ?1").c_str(), {horseName});
}

std::optional<SeasonRows> SeasonDbReader::HorseRunsByCode(const std::string& code) {
    // Before version 3 no runner has a code: the columns, and no rows.
    if (version_ < 3) return Select(RunsWhere("0").c_str(), {});
    return Select(RunsWhere("runners.馬コード = ?1").c_str(), {code});
}

std::optional<std::vector<std::pair<std::string, int>>> SeasonDbReader::HorseCodesOfName(
    const std::string& horseName) {
    std::vector<std::pair<std::string, int>> codes;
    // An empty list, not a failure: no runner has a code in such an index.
    if (version_ < 3) return codes;
    // Several horses can share a name, so each code comes with its number of runs. Runs without a
    // code are left out.
    const auto rows = Select(
        "SELECT 馬コード, count(*) FROM runners WHERE 馬名 = ?1 AND 馬コード IS NOT NULL "
        "GROUP BY 馬コード ORDER BY 馬コード",
        {horseName});
    if (!rows) return std::nullopt;
    for (const std::vector<SeasonValue>& row : rows->rows)
        codes.emplace_back(ToText(row[0]), ToInt(row[1]));
    return codes;
}

std::optional<std::vector<std::string>> SeasonDbReader::RaceClasses() {
    const auto rows = Select(
        "SELECT DISTINCT 条件 FROM races WHERE 条件 IS NOT NULL AND 条件 != '' ORDER BY 条件", {});
    if (!rows) return std::nullopt;
    std::vector<std::string> classes;
    for (const std::vector<SeasonValue>& row : rows->rows) classes.push_back(ToText(row[0]));
    return classes;
}

std::optional<SeasonDayNotes> SeasonDbReader::DayNotes(const std::string& date) {
    // Before version 3 a NULL fills the seventh column, so row[6] exists either way and gives an
    // empty code.
    const auto runners =
        Select(version_ < 3 ? "SELECT 場コード, レース, 馬番, 馬名, 印, メモ, NULL "
                              "FROM notes WHERE 日付 = ?1 "
                              "ORDER BY 場コード, レース, 馬番"
                            : "SELECT 場コード, レース, 馬番, 馬名, 印, メモ, 馬コード "
                              "FROM notes WHERE 日付 = ?1 "
                              "ORDER BY 場コード, レース, 馬番",
               {date});
    if (!runners) return std::nullopt;
    const auto races = Select(
        "SELECT 場コード, レース, メモ FROM race_notes WHERE 日付 = ?1 ORDER BY 場コード, レース",
        {date});
    // If either read fails there are no notes at all, rather than half of a day's.
    if (!races) return std::nullopt;
    SeasonDayNotes notes;
    for (const std::vector<SeasonValue>& row : runners->rows) {
        RunnerNote& note = notes.runners.emplace_back();
        note.key = {date, ToInt(row[0]), ToInt(row[1]), ToInt(row[2])};
        note.horseName = ToText(row[3]);
        // A symbol that is not recognised counts as no mark.
        note.mark = MarkFromSymbol(ToText(row[4])).value_or(Mark::None);
        note.memo = ToText(row[5]);
        note.horseCode = ToText(row[6]);
    }
    for (const std::vector<SeasonValue>& row : races->rows)
        notes.races.push_back({{date, ToInt(row[0]), ToInt(row[1])}, ToText(row[2])});
    return notes;
}

std::optional<std::vector<IndexedFile>> SeasonDbReader::IndexedFiles() {
    // Version 1 has no such table and the query would fail, so the list is empty instead.
    if (version_ < 2) return std::vector<IndexedFile>();
    const auto rows = Select(
        "SELECT 日付, 種類, 場所, 書庫, 大きさ, 更新 FROM day_files ORDER BY 日付, 種類", {});
    if (!rows) return std::nullopt;
    std::vector<IndexedFile> files;
    // The file's fields take size and time before the archive, so row[3] is passed last.
    for (const std::vector<SeasonValue>& row : rows->rows)
        files.push_back({ToText(row[0]),
                         ToText(row[1]),
                         {ToText(row[2]), static_cast<std::uint64_t>(ToInt64(row[4])),
                          ToInt64(row[5]), ToText(row[3])}});
    return files;
}

std::optional<std::vector<ArchiveFile>> SeasonDbReader::Archives() {
    if (version_ < 2) return std::vector<ArchiveFile>();
    const auto archives = Select("SELECT 場所, 大きさ, 更新 FROM archives ORDER BY 場所", {});
    if (!archives) return std::nullopt;
    const auto files =
        Select("SELECT 書庫, 場所, 大きさ, 更新 FROM archive_files ORDER BY 書庫, 場所", {});
    if (!files) return std::nullopt;
    std::vector<ArchiveFile> out;
    // Both results are sorted by archive path, so f goes through the files once, alongside the
    // archives. Files of an archive that is not listed are skipped, and an archive without files
    // keeps an empty list.
    std::size_t f = 0;
    for (const std::vector<SeasonValue>& row : archives->rows) {
        ArchiveFile& archive = out.emplace_back();
        archive.path = ToText(row[0]);
        archive.size = static_cast<std::uint64_t>(ToInt64(row[1]));
        archive.mtime = ToInt64(row[2]);
        while (f < files->rows.size() && ToText(files->rows[f][0]) < archive.path) ++f;
        for (; f < files->rows.size() && ToText(files->rows[f][0]) == archive.path; ++f)
            archive.files.push_back({ToText(files->rows[f][1]),
                                     static_cast<std::uint64_t>(ToInt64(files->rows[f][2])),
                                     ToInt64(files->rows[f][3]), archive.path});
    }
    return out;
}

// Tests a runner already in memory against the conditions that ForEachRangeRunner puts into SQL,
// so a new condition belongs in both. An empty list or text, or a bound of 0, sets no condition.
bool PassesRaceFilter(const SeasonRaceFilter& filter, int venue, const std::string& course,
                      int distance, const std::string& raceClass) {
    if (!filter.venues.empty() &&
        std::find(filter.venues.begin(), filter.venues.end(), venue) == filter.venues.end())
        return false;
    // The surface is the course up to its first "/", as the query takes it.
    if (!filter.surface.empty() && course.substr(0, course.find('/')) != filter.surface)
        return false;
    if (filter.minDistance > 0 && distance < filter.minDistance) return false;
    // A distance of 0 or less is no real one and must not pass as a short race: with a bound of
    // 1400, 1400 passes and 0 does not.
    if (filter.maxDistance > 0 && (distance <= 0 || distance > filter.maxDistance)) return false;
    return filter.raceClass.empty() || raceClass == filter.raceClass;
}

// Hands out the runners of the range, both ends included, ordered by day, race and horse. The
// plain JOIN leaves out a runner whose race row is absent. On a failure midway `each` has already
// had some runners, so the caller must drop what it made of them.
bool SeasonDbReader::ForEachRangeRunner(const std::string& from, const std::string& to,
                                        const SeasonRaceFilter& races,
                                        const std::string& valueColumn,
                                        const std::function<void(const SeasonRangeRunner&)>& each) {
    if (!db_) return false;
    // Without a ranked column a NULL keeps its place, so the numbers of the later columns do not
    // shift.
    std::string value = "NULL";
    if (!valueColumn.empty()) {
        // Callers give the item's long name; this is what the column is called in an index of this
        // version.
        const std::string column = SeasonItemNameColumn(valueColumn, version_);
        const auto known =
            Select("SELECT 1 FROM pragma_table_info('runners') WHERE name = ?1", {column});
        if (!known) return false;
        // Looked up beforehand so that a missing column gets its own message. The connection stays
        // open.
        if (known->rows.empty()) {
            error_ = {path_ + " に " + valueColumn + " の列がありません",
                      path_ + " has no column " + valueColumn};
            return false;
        }
        // A column name cannot be bound as a parameter, so it is written as a quoted identifier
        // with inner quotes doubled.
        value = "r.\"";
        for (char c : column) value += c == '"' ? std::string("\"\"") : std::string(1, c);
        value += "\"";
    }
    // One pass along the primary keys: runners by date, each race found by its key.
    std::string sql = "SELECT r.日付, r.場コード, r.レース, r.馬番, " +
                      std::string(version_ < 3 ? "NULL" : "r.馬コード") + ", " + value +
                      ", c.コース, c.距離, c.条件"
                      " FROM runners r JOIN races c USING (日付, 場コード, レース)"
                      " WHERE r.日付 BETWEEN ?1 AND ?2";
    // These are ?1 and ?2. Each later text is pushed first and then named by the new size, so a
    // class is ?4 after a surface and ?3 without one.
    std::vector<std::string> texts = {from, to};
    if (!races.venues.empty()) {
        sql += " AND c.場コード IN (";
        for (std::size_t i = 0; i < races.venues.size(); ++i)
            sql += (i ? "," : "") + std::to_string(races.venues[i]);
        sql += ")";
    }
    if (!races.surface.empty()) {
        texts.push_back(races.surface);
        // Cuts the course before its first "/". The slash added inside instr makes one without any
        // work too: "X/Y" and "X" both give "X".
        sql += " AND substr(c.コース, 1, instr(c.コース || '/', '/') - 1) = ?" +
               std::to_string(texts.size());
    }
    if (races.minDistance > 0) sql += " AND c.距離 >= " + std::to_string(races.minDistance);
    if (races.maxDistance > 0) sql += " AND c.距離 <= " + std::to_string(races.maxDistance);
    if (!races.raceClass.empty()) {
        texts.push_back(races.raceClass);
        sql += " AND c.条件 = ?" + std::to_string(texts.size());
    }
    // Tally counts a race when the next one begins, so the runners of a race must come together
    // and the days in order.
    sql += " ORDER BY r.日付, r.場コード, r.レース, r.馬番";

    Statement query(db_, sql.c_str());
    if (!query.Ok()) return Failed();
    for (std::size_t i = 0; i < texts.size(); ++i) query.Bind(static_cast<int>(i + 1), texts[i]);
    SeasonRangeRunner runner;
    int rc;
    while ((rc = query.Step()) == SQLITE_ROW) {
        runner.date = query.Text(0);
        runner.venue = query.Int(1);
        runner.race = query.Int(2);
        runner.horse = query.Int(3);
        runner.code = query.Text(4);
        // Only a cell stored as a number gives a value; null and text give none, so 0 stays a real
        // value.
        const int type = query.Type(5);
        runner.value = type == SQLITE_INTEGER || type == SQLITE_FLOAT
                           ? std::optional<double>(query.Double(5))
                           : std::nullopt;
        runner.course = query.Text(6);
        runner.distance = query.Int(7);
        runner.raceClass = query.Text(8);
        // The same object is filled again for the next row, so `each` must copy what it wants to
        // keep.
        each(runner);
    }
    // The loop also ends on an error; without this check a range cut short would look complete.
    if (rc != SQLITE_DONE) return Failed();
    return true;
}
