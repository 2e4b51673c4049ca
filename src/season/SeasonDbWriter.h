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
struct FigureOfDay;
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
    // cannot be opened or is neither empty (no bytes, or an SQLite file without tables) nor a
    // season database of this version or an older one: such a file is only read before it is
    // refused, and keeps every byte. A file that this call made is removed again when it fails.
    // wholeFile: a file made new (or found empty) is built under a temporary name beside it,
    // with fewer writes and no syncs, and takes its name in Finish, whole; until then it stays
    // empty, and a crash leaves only the temporary file. Otherwise each day is in the file
    // once written.
    bool Open(const std::string& path, bool wholeFile = false);
    // Whether the file did not exist before Open made it.
    bool MadeFile() const { return made_; }
    // Whether the file is built under its temporary name, to take its name in Finish.
    bool BuildsWhole() const { return !building_.empty(); }
    // Whether the last failure was a full disk (or a file-size limit).
    bool DiskFull() const { return diskFull_; }
    // Closes the file and removes what this writer made: the file under its temporary name, and
    // the file it names with its -wal and -shm files when this writer made it.
    void RemoveMadeFile();
    // Closes the file; one built under a temporary name takes its name here. False, with
    // Error(), when it could not (nothing of it is left then). The destructor does the same.
    bool Finish();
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
    // The file as found: what it is, read for reading only. False, with Error(), when it is
    // not to be written.
    bool CheckExisting(const std::string& path);
    // Inside the write transaction: the version and id read again (another program may have
    // made the file meanwhile), the schema made or brought up to date.
    bool MakeSchema(const std::string& path);
    void Close();
    // The reason the file cannot be opened, from what stands at its name or from why it could
    // not be made (an errno, or 0).
    void CannotOpen(const std::string& path, int makeError);
    // Takes the file when it is empty (made here, or found so): waits for another run that
    // builds it, then holds it so that the next run waits for this one.
    bool ClaimEmpty(const std::string& path);
    void Release();
    // Whether the name still holds the empty file this writer claimed (or nothing at all).
    bool NameIsClaimed() const;
    // The temporary files of earlier runs into this name that did not end.
    void RemoveLeftParts(const std::string& path);
    // Drops the indexes beside the tables' keys, to be made again by Finish after the rows.
    bool PutOffIndexes();
    bool DiskFullError();
    bool Exec(const char* sql);
    // Ends the open transaction after a failure; false, the failure's reason kept.
    bool RollBack();
    // The reason, with SQLite's own words after it when the file is open.
    bool Fail(const BilingualText& what);
    bool Prepare(sqlite3_stmt*& statement, const std::string& sql);
    bool Step(sqlite3_stmt* statement, bool clear = true);
    // A race's runners, `rows` of them: the race's keys are bound once.
    bool RunnersStatement(sqlite3_stmt*& statement, int rows);
    // A race's odds for its number of horses, the quinella's kind the kinds' `quinella`th: the
    // keys and kinds are bound once, the horse numbers are in the statement, and each row
    // binds only its odds.
    bool OddsStatement(sqlite3_stmt*& statement, int horses, int quinella);
    bool WriteRace(CNuvraDoc& doc, const std::string& date);
    bool WriteNotes(const CNuvraDoc& doc, const std::string& date);
    bool WriteNoteRows(const std::string& date, const std::vector<const RunnerNote*>& runners,
                       const std::vector<const RaceNote*>& races,
                       const std::vector<RunnerResult>& results,
                       const std::vector<FigureOfDay>& figures);
    bool WriteFiles(const ArchiveDay& found, const std::string& date);

    sqlite3* db_ = nullptr;
    std::string path_;
    bool made_ = false;
    bool diskFull_ = false;
    int errno_ = 0;                   // after the last statement
    int claim_ = -1;                  // the empty file, locked while it is built elsewhere
    std::string building_;            // its temporary name
    std::vector<std::string> later_;  // the indexes to make at the end
    BilingualText error_;
    std::map<std::string, RunnerKeyCheck> keys_;  // by date
    std::vector<sqlite3_stmt*> statements_;       // finalized on close
    sqlite3_stmt* day_ = nullptr;
    sqlite3_stmt* race_ = nullptr;
    // The runners and the odds of a race are written by one statement, one for each number of
    // rows (of horses, for the odds).
    std::map<int, sqlite3_stmt*> runnerRows_;
    std::map<int, sqlite3_stmt*> oddsRows_;
    sqlite3_stmt* note_ = nullptr;
    sqlite3_stmt* raceNote_ = nullptr;
    sqlite3_stmt* dayFile_ = nullptr;
    sqlite3_stmt* result_ = nullptr;
    sqlite3_stmt* figure_ = nullptr;
    std::vector<sqlite3_stmt*> deletes_;      // one a table of kSeasonDayTables
    std::vector<sqlite3_stmt*> noteDeletes_;  // those of notes, race_notes and results
};
