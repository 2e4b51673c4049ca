#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/BilingualText.h"
#include "document/RunnerKeys.h"
#include "store/SqliteLibrary.h"

class CNuvraDoc;
class UserStore;
struct RaceNote;
struct RunnerNote;
struct RunnerResult;
struct ArchiveDay;
struct ArchiveFile;

// Writes loaded days into the season database (season/SeasonSchema): each day's races and
// runners, its base odds, the fan's notes and his results. Each day is written in one transaction
// that first deletes what the file holds of that date, so a day written again replaces its rows and
// an interrupted export leaves no half day.
class SeasonDbWriter {
  public:
    ~SeasonDbWriter();
    // Opens or makes the file and its tables. False, with the reason in Error(), when the file
    // cannot be opened, is no SQLite file (its header is read first, and such a file is left
    // as it is) or holds another schema.
    bool Open(const std::string& path);
    // Writes the loaded day (all its races; the notes the document holds), and where its files
    // were found when `found` is given. `interrupted` is asked between races: when it answers
    // true the day is rolled back and false returned.
    bool WriteDay(CNuvraDoc& doc, const std::string& fileName, bool (*interrupted)(),
                  const ArchiveDay* found = nullptr);
    // Takes a day out whole (its files are gone).
    bool RemoveDay(const std::string& date);
    // The fan's notes and results of days already written, read again from the store (they
    // change without the day's files changing), all in one transaction.
    bool RefreshNotes(UserStore& store, const std::vector<std::string>& dates);
    // Keeps the archives met and the day files each holds, replacing what was kept of them;
    // onlyThese: the archives kept before and not among these are forgotten.
    bool PutArchives(const std::vector<ArchiveFile>& archives, bool onlyThese);
    const BilingualText& Error() const { return error_; }
    // The runners of the days written whose key an earlier runner of the day took (the table
    // keeps the last of them), in date order; a day written again counts once.
    RunnerKeyCheck RepeatedKeys() const;

  private:
    bool Exec(const char* sql);
    // The reason, with SQLite's own words after it when the file is open.
    bool Fail(const BilingualText& what);
    bool Prepare(sqlite3_stmt*& statement, const std::string& sql);
    bool Step(sqlite3_stmt* statement);
    bool WriteRace(CNuvraDoc& doc, const std::string& date);
    bool WriteNotes(const CNuvraDoc& doc, const std::string& date);
    bool WriteNoteRows(const std::string& date, const std::vector<const RunnerNote*>& runners,
                       const std::vector<const RaceNote*>& races,
                       const std::vector<RunnerResult>& results);
    bool WriteFiles(const ArchiveDay& found, const std::string& date);

    sqlite3* db_ = nullptr;
    BilingualText error_;
    std::map<std::string, RunnerKeyCheck> keys_;  // by date
    std::vector<sqlite3_stmt*> statements_;       // finalized on close
    sqlite3_stmt* day_ = nullptr;
    sqlite3_stmt* race_ = nullptr;
    sqlite3_stmt* runner_ = nullptr;
    sqlite3_stmt* odds_ = nullptr;
    sqlite3_stmt* note_ = nullptr;
    sqlite3_stmt* raceNote_ = nullptr;
    sqlite3_stmt* dayFile_ = nullptr;
    sqlite3_stmt* result_ = nullptr;
    std::vector<sqlite3_stmt*> deletes_;      // one a table of kSeasonDayTables
    std::vector<sqlite3_stmt*> noteDeletes_;  // those of notes, race_notes and results
};
