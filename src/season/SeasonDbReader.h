#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "data/BilingualText.h"
#include "data/Marks.h"
#include "season/ArchiveDays.h"

struct sqlite3;

// A value of the season database: NULL, an integer, a real or a text (UTF-8).
using SeasonValue = std::variant<std::monostate, std::int64_t, double, std::string>;

// The rows a query gave, under its column names.
struct SeasonRows {
    std::vector<std::string> columns;
    std::vector<std::vector<SeasonValue>> rows;

    // The column of that name, -1 when there is none.
    int Column(std::string_view name) const;
    // The value in that row and column, NULL (monostate) when the rows have no such column.
    const SeasonValue& Value(std::size_t row, std::string_view column) const;
    // A text as it is, a number as SQLite prints it, "" for NULL.
    std::string Text(std::size_t row, std::string_view column) const;
    // A number (an integer or a real); none for NULL and for a text.
    std::optional<double> Number(std::size_t row, std::string_view column) const;
};

// A day of the `days` table.
struct SeasonDay {
    std::string date;  // 2026-12-19
    std::string file;  // the runner file's name
    int races = 0;
    int runners = 0;
    friend bool operator==(const SeasonDay&, const SeasonDay&) = default;
};

// A day's notes as the database keeps them: the runners' marks and memos, the races' memos.
struct SeasonDayNotes {
    std::vector<RunnerNote> runners;
    std::vector<RaceNote> races;
};

// Where a day's file was found when the day was written: 種類 (KYA, KYB, JO, TY, OZ, BA) and
// the file.
struct IndexedFile {
    std::string date;
    std::string kind;
    DayFile file;
};

// A day as the day list shows it: its venues (plain codes, ascending), races and runners,
// the types of its files ("KYB JO TY OZ BA") and where its runner file is (the archive that
// holds it, or the file); the last two empty for a day kept without its files' places.
struct SeasonDaySummary {
    std::string date;
    std::vector<int> venues;
    int races = 0;
    int runners = 0;
    std::string types;
    std::string place;
    friend bool operator==(const SeasonDaySummary&, const SeasonDaySummary&) = default;
};

// The races whose runners a range is read with; an empty field takes every race.
struct SeasonRaceFilter {
    std::vector<int> venues = {};  // plain codes
    std::string surface = {};      // "芝", "ダート" or "障害": コース up to its first "/"
    int minDistance = 0;           // metres, inclusive; 0: no bound (a race without a distance
    int maxDistance = 0;           // is then left out)
    std::string raceClass = {};    // 条件, the whole text ("３歳未勝利")
};

// A runner of a range of days as ForEachRangeRunner hands it on.
struct SeasonRangeRunner {
    std::string date;  // 2026-12-19
    int venue = 0;
    int race = 0;
    int horse = 0;
    std::string code;             // 馬コード, "" for none (and before version 3)
    std::optional<double> value;  // the asked column's number, none for NULL or a text
    // The race's コース, 距離 (0 for none) and 条件, so that a caller keeping the rows can
    // filter them again itself.
    std::string course;
    int distance = 0;
    std::string raceClass;
};

// Whether a race of that course, distance and class passes the filter.
bool PassesRaceFilter(const SeasonRaceFilter& filter, int venue, const std::string& course,
                      int distance, const std::string& raceClass);

// Reads a season database that the writer made (season/SeasonDbWriter), for reading only: the
// file is opened read-only and nothing of it is changed. The queries answer none, with the
// reason in Error(), when the file turns out damaged on the way.
class SeasonDbReader {
  public:
    SeasonDbReader() = default;
    ~SeasonDbReader();
    SeasonDbReader(const SeasonDbReader&) = delete;
    SeasonDbReader& operator=(const SeasonDbReader&) = delete;

    // False, with the reason in Error(), for a file that is not there, cannot be read, is no
    // SQLite file or a damaged one, is not a season database, or holds a newer schema than
    // this program knows.
    bool Open(const std::string& path);
    int Version() const { return version_; }
    // How long a query waits for a writer that holds the file (5 s unless set), for this
    // connection and the next; a window that must not stall asks for less.
    void SetBusyTimeout(int milliseconds);
    const BilingualText& Error() const { return error_; }

    // The days kept, in date order.
    std::optional<std::vector<SeasonDay>> Days();
    // The same with what the day list shows of each, in date order.
    std::optional<std::vector<SeasonDaySummary>> DaySummaries();
    // The venues of each day's races (plain codes, in code order), by date.
    std::optional<std::map<std::string, std::vector<int>>> DayVenues();
    // One day's runners: every column of `runners`, by venue, race and horse number.
    std::optional<SeasonRows> DayRunners(const std::string& date);
    // A horse's runs across the days, found by its name: its `runners` rows with its race's
    // 場名, 発走, レース名, グレード, 距離, コース, 条件 and 頭数 behind them, oldest first.
    std::optional<SeasonRows> HorseRuns(const std::string& horseName);
    // The same found by the horse's code ("05100023"), which namesakes do not share; no rows
    // in a file before version 3, which keeps no codes.
    std::optional<SeasonRows> HorseRunsByCode(const std::string& code);
    // The codes of the horses that ran under a name, with their runs kept, in code order;
    // empty before version 3.
    std::optional<std::vector<std::pair<std::string, int>>> HorseCodesOfName(
        const std::string& horseName);
    // The runners of the days from `from` to `to` (ISO, inclusive) in the races the filter
    // lets through, one query for them all, handed to `each` in the order of date, venue,
    // race and horse number; `valueColumn` names a column of `runners` whose value comes with
    // each ("" for none). False, with the reason in Error(), on a failure and for a column
    // the file does not have.
    bool ForEachRangeRunner(const std::string& from, const std::string& to,
                            const SeasonRaceFilter& races, const std::string& valueColumn,
                            const std::function<void(const SeasonRangeRunner&)>& each);
    // The races' classes (条件) the days hold, each once, in text order.
    std::optional<std::vector<std::string>> RaceClasses();
    // The notes kept of a day.
    std::optional<SeasonDayNotes> DayNotes(const std::string& date);
    // Where every day's files were found, by date and type (none before version 2).
    std::optional<std::vector<IndexedFile>> IndexedFiles();
    // The archives met by the passes that wrote the file, with the day files each holds.
    std::optional<std::vector<ArchiveFile>> Archives();

  private:
    bool Connect(bool immutable);
    void Close();
    // The rows of a query whose parameters are the given texts, or none on a failure.
    std::optional<SeasonRows> Select(const char* sql, const std::vector<std::string>& texts);
    bool Refuse(const BilingualText& why);
    // The reason of SQLite's last failure, damaged or otherwise.
    bool Failed();

    sqlite3* db_ = nullptr;
    std::string path_;
    int version_ = 0;
    int busyTimeout_ = 5000;
    BilingualText error_;
};
