// `kebario --export-db`: the season database of several days, read back with SQLite.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "ArchiveWriters.h"
#include "CoreTestSupport.h"
#include "ShellRun.h"
#include "season/SeasonSchema.h"
#include "store/SqliteLibrary.h"

namespace {

namespace fs = std::filesystem;

// What the sample day holds. Several checks below spell 36 and 504 out inside their SQL or
// expected text, so those have to change together with these constants.
constexpr int kSampleRaces = 36;
constexpr int kSampleRunners = 504;

// One answer of a query: its first row's columns joined by "|", rows by "\n".
std::string Query(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // Opened read-only, so a check can neither create nor alter the database. The expectation is
    // not fatal because ASSERT macros cannot be used in a function that returns a value.
    EXPECT_EQ(Sqlite()->open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    std::string out;
    if (Sqlite()->prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        // A faulty statement comes back as text, so the caller's comparison fails and shows the
        // reason. The message belongs to the connection and is copied before that is closed.
        out = std::string("error: ") + Sqlite()->errmsg(db);
    } else {
        for (int rows = 0; Sqlite()->step(statement) == SQLITE_ROW; ++rows) {
            if (rows) out += "\n";
            // Reads at most eight columns and takes a null text behind the first column for the
            // end of the row. A NULL in the middle therefore hides the columns after it, while a
            // NULL in the first column reads as empty text.
            for (int c = 0; c < 8; ++c) {
                const unsigned char* text = Sqlite()->column_text(statement, c);
                if (!text && c > 0) break;
                out +=
                    (c ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "");
            }
        }
        // Finalized before the connection closes, since an open statement would keep it alive.
        Sqlite()->finalize(statement);
    }
    Sqlite()->close_v2(db);
    return out;
}

class ExportDbTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test's body from running, so no test calls through a
        // missing library.
        ASSERT_TRUE(Sqlite()) << "libsqlite3 cannot be loaded";
        fs::create_directories(dir_.Path("config"));
    }

    std::string Env() const {
        return "XDG_CONFIG_HOME='" + dir_.Path("config") + "' XDG_DATA_HOME='" + dir_.Path("data") +
               "' XDG_CACHE_HOME='" + dir_.Path("cache") + "' ";
    }

    Result Run(const std::string& args) {
        return RunShell(Env() + KEBARIO_EXE " " + args, dir_.Path("stderr.txt"));
    }

    // The sample day's files under each date ("261219"), in the folder `name`.
    std::string Days(const std::string& name, const std::vector<std::string>& dates) {
        const std::string folder = dir_.Path(name);
        fs::create_directories(folder);
        // Every date links to the same sample files and differs only in the file names, so each
        // day has the same races and runners, and its date can come only from the name.
        for (const std::string& date : dates)
            for (const char* type : {"KYB", "JO", "TY", "OZ", "BA"})
                fs::create_symlink(std::string(KEBARIO_SAMPLES_DIR) + "/" + type + "261219.txt",
                                   folder + "/" + type + date + ".txt");
        return folder;
    }

    TempDir dir_;
};

// The results the fan imported go to the results table; an incremental pass that leaves the
// day's files as they were still takes the results and marks imported since.
TEST_F(ExportDbTest, TheResultsAndLaterNotesOfAnUnchangedDay) {
    const std::string folder = Days("days", {"261219"});
    const std::string runner = folder + "/KYB261219.txt";
    auto importResults = [&](const std::string& rows) {
        return Run("--import-results " +
                   dir_.File("res.csv", "日付,場,R,馬番,着順,単勝,複勝\n" + rows) + " " + runner);
    };
    Result taken = importResults(
        "2026-12-19,05,1,1,1,330,170\n2026-12-19,05,1,2,取消,,\n2026-12-19,05,1,3,2,,210\n");
    ASSERT_EQ(taken.status, 0) << taken.err;
    const std::string db = dir_.Path("season.sqlite");
    Result r = Run("--export-db " + db + " " + folder);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(
        Query(db,
              "SELECT 馬番, ifnull(着順, ''), ifnull(状態, ''), ifnull(単勝, ''), ifnull(複勝, '') "
              "FROM results ORDER BY 馬番"),
        "1|1||330|170\n2||取消||\n3|2|||210");

    taken = importResults("2026-12-19,05,1,3,1,500,200\n");
    ASSERT_EQ(taken.status, 0) << taken.err;
    taken = Run("--import-marks " + dir_.File("notes.csv",
                                              "日付,開催場所,レース番号,馬番,馬名,印,メモ\n"
                                              "2026-12-19,05:東京,01R,3,ロイヤルファイア,◎,\n"));
    ASSERT_EQ(taken.status, 0) << taken.err;
    taken = Run("--import-figures " +
                dir_.File("fig.csv", "日付,場,R,馬番,速\n2026-12-19,05,1,3,55.5\n") + " " + runner);
    ASSERT_EQ(taken.status, 0) << taken.err;
    r = Run("--export-db " + db + " --incremental " + folder);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Query(db, "SELECT 馬番, 着順, 単勝 FROM results"), "3|1|500");
    EXPECT_EQ(Query(db, "SELECT 馬番, 印 FROM notes"), "3|◎");
    EXPECT_EQ(Query(db, "SELECT 日付, 場コード, レース, 馬番, 指数, 値 FROM figures"),
              "2026-12-19|5|1|3|速|55.5");
    // The start as an ISO time beside the programme's own texts.
    EXPECT_EQ(Query(db, "SELECT 発走, 発走時刻 FROM races WHERE 場コード = 5 AND レース = 11"),
              "15:25|2026-12-19T15:25");
}

TEST_F(ExportDbTest, DaysRacesRunnersOddsAndNotes) {
    const std::string folder = Days("days", {"261219", "261220"});
    Result taken =
        Run("--import-marks " + dir_.File("notes.csv",
                                          "日付,開催場所,レース番号,馬番,馬名,馬コード,印,メモ\n"
                                          "2026-12-19,05:東京,01R,1,ヨルキング,24100000,◎,先行\n"
                                          "2026-12-19,05:東京,01R,,,,,スローペース\n"));
    ASSERT_EQ(taken.status, 0) << taken.err;
    const std::string db = dir_.Path("season.sqlite");
    Result r = Run("--export-db " + db + " " + folder);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");  // not a terminal: no progress line
    EXPECT_EQ(Query(db, "PRAGMA user_version"), std::to_string(kSeasonSchemaVersion));
    EXPECT_EQ(Query(db, "SELECT * FROM days ORDER BY 日付"),
              "2026-12-19|KYB261219.txt|36|504\n2026-12-20|KYB261220.txt|36|504");
    EXPECT_EQ(Query(db, "SELECT count(*), count(DISTINCT 日付) FROM races"), "72|2");
    EXPECT_EQ(Query(db, "SELECT count(*) FROM runners"), std::to_string(2 * kSampleRunners));
    // The keys and the values of the tidy form: a trimmed name, numbers, a code and its text.
    EXPECT_EQ(Query(db,
                    "SELECT 馬名, \"IDM(KYA)\", 脚質コード, \"脚質コード(コード)\" FROM runners "
                    "WHERE 日付 = '2026-12-19' AND 場コード = 5 AND レース = 1 AND 馬番 = 1"),
              "ヨルキング|44.2|自在|6");
    EXPECT_EQ(Query(db,
                    "SELECT 発走, 距離, コース, 頭数 FROM races WHERE 日付 = '2026-12-20' AND "
                    "場コード = 5 AND レース = 11"),
              "15:25|2300|芝/内周/左周|12");
    EXPECT_EQ(Query(db,
                    "SELECT 券種, オッズ FROM odds WHERE 日付 = '2026-12-19' AND 場コード = 5 "
                    "AND レース = 11 AND 馬番 = 1 AND 相手馬番 = 0 ORDER BY 券種"),
              "単勝|33.3\n複勝|" +
                  Query(db,
                        "SELECT オッズ FROM odds WHERE 日付 = '2026-12-19' AND 場コード = 5 "
                        "AND レース = 11 AND 券種 = '複勝' AND 馬番 = 1"));
    EXPECT_EQ(Query(db, "SELECT 馬名, 印, メモ, 馬コード FROM notes"),
              "ヨルキング|◎|先行|24100000");
    // The horse's code: eight digits, which namesakes do not share; found through its index.
    EXPECT_EQ(
        Query(db,
              "SELECT 場コード, レース, 馬番, 馬コード FROM runners WHERE 日付 = '2026-12-19' "
              "AND 馬名 = 'ヨルキング' ORDER BY 場コード"),
        "5|1|1|24100000\n9|5|11|24100401");
    EXPECT_EQ(
        Query(db, "SELECT count(*) FROM runners WHERE 馬コード IS NULL OR length(馬コード) != 8"),
        "0");
    EXPECT_NE(Query(db, "EXPLAIN QUERY PLAN SELECT * FROM runners WHERE 馬コード = '24100000'")
                  .find("runners_code"),
              std::string::npos);
    EXPECT_EQ(Query(db, "SELECT レース, メモ FROM race_notes"), "1|スローペース");
    // A query across days: the mean 総合指数 by venue.
    EXPECT_EQ(Query(db,
                    "SELECT 場名, count(*) FROM runners JOIN races USING (日付, 場コード, "
                    "レース) WHERE \"総合指数(KYA)\" > 0 GROUP BY 場名 ORDER BY 場名")
                  .size(),
              std::string("中山|336\n東京|336\n阪神|336").size());
}

TEST_F(ExportDbTest, ADayExportedAgainReplacesItsRows) {
    const std::string db = dir_.Path("season.sqlite");
    ASSERT_EQ(Run("--export-db " + db + " " + Days("two", {"261219", "261220"})).status, 0);
    // The same date again, now a day of one venue's two races.
    TempDir other;
    DayFiles files;
    files.date = "261220";
    // Two races of six runners, which gives the 2 and 12 expected below.
    files.runners = RunnerLines("05", {"265301", "265302"}, 6);
    const std::string runners = WriteDay(other, files);
    Result again = Run("--export-db " + db + " " + runners);
    ASSERT_EQ(again.status, 0) << again.err;
    // Only the date exported again changes; the other day keeps its 36 races.
    EXPECT_EQ(Query(db, "SELECT 日付, count(*) FROM races GROUP BY 日付"),
              "2026-12-19|36\n2026-12-20|2");
    EXPECT_EQ(Query(db, "SELECT 日付, count(*) FROM runners GROUP BY 日付"),
              "2026-12-19|504\n2026-12-20|12");
    // The new day was given no odds, so a count of 0 shows that the odds of the earlier export
    // went with its other rows.
    EXPECT_EQ(Query(db, "SELECT count(*) FROM odds WHERE 日付 = '2026-12-20'"), "0");
    EXPECT_EQ(Query(db, "SELECT レース数, 頭数 FROM days WHERE 日付 = '2026-12-20'"), "2|12");
}

// A season written by the version before: its tables as that version made them, with a day.
// Exporting into it takes it to version 3 and keeps that day; 馬コード comes last, as in a
// new file.
TEST_F(ExportDbTest, AFileOfVersion2IsMigratedKeepingItsRows) {
    const std::string db = dir_.Path("old.sqlite");
    const std::string steps = SeasonSchemaSteps(0);
    const std::string second = "PRAGMA user_version = 2;\n";
    sqlite3* handle = nullptr;
    ASSERT_EQ(
        Sqlite()->open_v2(db.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
        SQLITE_OK);
    const std::string make = "BEGIN;" + steps.substr(0, steps.find(second) + second.size()) +
                             "INSERT INTO days VALUES ('2026-12-01', 'KYB261201.txt', 1, 1);"
                             "INSERT INTO races (日付, 場コード, レース, 頭数) VALUES "
                             "('2026-12-01', 5, 1, 1);"
                             "INSERT INTO runners (日付, 場コード, レース, 馬番, 馬名) VALUES "
                             "('2026-12-01', 5, 1, 1, 'ヨルキング');"
                             "INSERT INTO notes VALUES ('2026-12-01', 5, 1, 1, 'ヨルキング', "
                             "'◎', '逃げ');"
                             "COMMIT;";
    EXPECT_EQ(Sqlite()->exec(handle, make.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << Sqlite()->errmsg(handle);
    Sqlite()->close_v2(handle);
    ASSERT_EQ(Query(db, "PRAGMA user_version"), "2");
    const std::string lastBefore =
        Query(db, "SELECT name FROM pragma_table_info('runners') ORDER BY cid DESC LIMIT 1");

    Result r = Run("--export-db " + db + " " + Days("days", {"261219"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Query(db, "PRAGMA user_version"), std::to_string(kSeasonSchemaVersion));
    EXPECT_EQ(Query(db, "SELECT 日付, count(*) FROM runners GROUP BY 日付"),
              "2026-12-01|1\n2026-12-19|" + std::to_string(kSampleRunners));
    EXPECT_EQ(Query(db, "SELECT 馬名, 馬コード IS NULL FROM runners WHERE 日付 = '2026-12-01'"),
              "ヨルキング|1");
    EXPECT_EQ(Query(db, "SELECT 馬名, 印, メモ, 馬コード IS NULL FROM notes"),
              "ヨルキング|◎|逃げ|1");
    EXPECT_EQ(Query(db,
                    "SELECT 馬コード FROM runners WHERE 日付 = '2026-12-19' AND 場コード = 9 "
                    "AND レース = 5 AND 馬番 = 11"),
              "24100401");
    for (const char* table : {"runners", "notes"})
        EXPECT_EQ(
            Query(db, std::string("SELECT name FROM pragma_table_info('") + table +
                          "') ORDER BY cid DESC LIMIT 2"),
            std::string("馬コード\n") + (table == std::string("runners") ? lastBefore : "メモ"))
            << table;
    EXPECT_EQ(Query(db, "SELECT count(*) FROM sqlite_schema WHERE name = 'runners_code'"), "1");
}

// A file of version 5 takes the names and texts of a new export: the tidy CSV's.
TEST_F(ExportDbTest, AFileOfVersion5TakesTheNfkcNamesAndTexts) {
    const std::string db = dir_.Path("v5.sqlite");
    const std::string steps = SeasonSchemaSteps(0);
    const std::string fifth = "PRAGMA user_version = 5;\n";
    sqlite3* handle = nullptr;
    ASSERT_EQ(
        Sqlite()->open_v2(db.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
        SQLITE_OK);
    const std::string make =
        "BEGIN;" + steps.substr(0, steps.find(fifth) + fifth.size()) +
        "INSERT INTO days VALUES ('2026-12-01', '／ＫＹＢ261201.txt', 1, 1);"
        "INSERT INTO races (日付, 場コード, レース, 頭数, 条件, レース名) VALUES "
        "('2026-12-01', 5, 1, 1, '３歳未勝利', 'ﾃｽﾄ①');"
        "INSERT INTO runners (日付, 場コード, レース, 馬番, 馬名, 脚質ｺｰﾄﾞ, \"脚質ｺｰﾄﾞ(コード)\", "
        "\"総合指数(ＴＹ)\") VALUES ('2026-12-01', 5, 1, 1, 'ﾖﾙｷﾝｸﾞ', 'ﾌﾞﾘﾝｶｰ', 3, 57.5);"
        "INSERT INTO odds VALUES ('2026-12-01', 5, 1, '単勝', 1, 0, 3.3);"
        "INSERT INTO notes VALUES ('2026-12-01', 5, 1, 1, 'ﾖﾙｷﾝｸﾞ', '◎', 'ｽﾛｰ１', NULL);"
        "INSERT INTO race_notes VALUES ('2026-12-01', 5, 1, 'Ａ');"
        "INSERT INTO figures VALUES ('2026-12-01', 5, 1, 1, 'ｽﾋﾟｰﾄﾞ', 1), "
        "('2026-12-01', 5, 1, 1, 'スピード', 2);"
        "COMMIT;";
    ASSERT_EQ(Sqlite()->exec(handle, make.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << Sqlite()->errmsg(handle);
    Sqlite()->close_v2(handle);

    Result r = Run("--export-db " + db + " --incremental " + Days("days", {"261219"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Query(db, "PRAGMA user_version"), "6");
    const std::string old = "WHERE 日付 = '2026-12-01'";
    EXPECT_EQ(Query(db, "SELECT 条件, レース名 FROM races " + old), "3歳未勝利|テスト1");
    EXPECT_EQ(Query(db,
                    "SELECT 馬名, 脚質コード, \"脚質コード(コード)\", \"総合指数(TY)\" "
                    "FROM runners " +
                        old),
              "ヨルキング|ブリンカー|3|57.5");
    EXPECT_EQ(Query(db, "SELECT 券種, オッズ FROM odds " + old), "単勝|3.3");
    EXPECT_EQ(Query(db, "SELECT 馬名, 印, メモ FROM notes " + old), "ヨルキング|◎|スロー1");
    EXPECT_EQ(Query(db, "SELECT メモ FROM race_notes " + old), "A");
    EXPECT_EQ(Query(db, "SELECT 指数, count(*) FROM figures " + old + " GROUP BY 指数"),
              "スピード|1");
    // A path is the file system's, not a text to clean.
    EXPECT_EQ(Query(db, "SELECT ファイル FROM days " + old), "／ＫＹＢ261201.txt");
    // The new day's rows are those of a new file, under the same names.
    const std::string fresh = dir_.Path("fresh.sqlite");
    ASSERT_EQ(Run("--export-db " + fresh + " " + Days("days2", {"261219"})).status, 0);
    const std::string day = " WHERE 日付 = '2026-12-19' ORDER BY 1, 2, 3, 4";
    for (const char* table : {"runners", "races"}) {
        const std::string sql = std::string("SELECT * FROM ") + table + day;
        EXPECT_EQ(Query(db, sql), Query(fresh, sql)) << table;
        const std::string columns =
            std::string("SELECT group_concat(name) FROM pragma_table_info('") + table + "')";
        EXPECT_EQ(Query(db, columns), Query(fresh, columns)) << table;
    }
    EXPECT_NE(Query(fresh, "SELECT count(*) FROM races WHERE 条件 LIKE '3歳%'"), "0");
}

TEST_F(ExportDbTest, FailingDaysAreReportedAndSkipped) {
    const std::string folder = Days("days", {"261219"});
    fs::copy_file(KEBARIO_SAMPLES_DIR "/KYB261219.txt", dir_.Path("KYBnodate.txt"));
    const std::string db = dir_.Path("season.sqlite");
    Result r = Run("--export-db " + db + " " + dir_.Path("missing/KYB261221.txt") + " " +
                   dir_.Path("KYBnodate.txt") + " " + folder + " --progress");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot read the runner file"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("KYBnodate.txt: the runner file's name holds no date"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("2 of 3 days not written"), std::string::npos) << r.err;
    // --progress: a line per day even though standard error is no terminal.
    for (const char* line : {"1/3 2026-12-21 KYB261221.txt\n", "2/3 KYBnodate.txt\n",
                             "3/3 2026-12-19 KYB261219.txt\n"})
        EXPECT_NE(r.err.find(line), std::string::npos) << line << r.err;
    EXPECT_EQ(Query(db, "SELECT 日付, レース数 FROM days"), "2026-12-19|36");

    // A file that is no database is left alone.
    const std::string notDb = dir_.File("text.sqlite", "not a database, just text\n");
    Result refused = Run("--export-db " + notDb + " " + folder);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("text.sqlite"), std::string::npos) << refused.err;
    Result usage = Run("--export-db " + db);
    EXPECT_EQ(usage.status, 2);
}

// Two exports into one new file at once: the second waits for the first to make the tables
// and then writes its day too.
TEST_F(ExportDbTest, TwoExportsIntoOneNewFileAtOnceBothWriteTheirDays) {
    const std::string first = Days("first", {"261219"});
    const std::string second = Days("second", {"261220"});
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const std::string db = dir_.Path("season" + std::to_string(round) + ".sqlite");
        const std::string e = dir_.Path("e" + std::to_string(round));
        const Result r =
            RunShell("(" + Env() + KEBARIO_EXE " --export-db " + db + " " + first + " 2>" + e +
                     "1; echo $? >" + e + "s1) & (" + Env() + KEBARIO_EXE " --export-db " + db +
                     " " + second + " 2>" + e + "2; echo $? >" + e + "s2) & wait");
        ASSERT_EQ(r.status, 0);
        for (const char* k : {"1", "2"}) {
            std::ifstream status(e + "s" + k), err(e + k);
            std::stringstream said;
            said << err.rdbuf();
            int code = -1;
            status >> code;
            EXPECT_EQ(code, 0) << said.str();
        }
        EXPECT_EQ(Query(db, "SELECT 日付 FROM days ORDER BY 日付"), "2026-12-19\n2026-12-20");
    }
}

// A name that no database can take is refused at once, with the reason, and nothing is made
// beside it: a pipe is not waited on.
TEST_F(ExportDbTest, ANameNoDatabaseCanTakeIsSaidForWhatItIs) {
    const std::string day = std::string(KEBARIO_SAMPLES_DIR) + "/KYB261219.txt";
    fs::create_directories(dir_.Path("folder"));
    ASSERT_EQ(::mkfifo(dir_.Path("pipe").c_str(), 0644), 0);
    fs::create_symlink("folder", dir_.Path("to-folder"));
    fs::create_symlink("gone/season.sqlite", dir_.Path("dangling"));
    fs::create_directories(dir_.Path("read-only"));
    fs::permissions(dir_.Path("read-only"), fs::perms::owner_read | fs::perms::owner_exec);
    struct Case {
        std::string name, english;
    } cases[] = {
        {"folder", "cannot open " + dir_.Path("folder") + ": it is a folder"},
        {"to-folder", "cannot open " + dir_.Path("to-folder") + ": it is a folder"},
        {"pipe", "cannot open " + dir_.Path("pipe") + ": it is a named pipe (FIFO)"},
        {"dangling",
         dir_.Path("dangling") + " is a symbolic link to gone/season.sqlite, which does not exist"},
        {"missing/season.sqlite",
         "cannot open " + dir_.Path("missing/season.sqlite") + ": the folder does not exist"},
        // The owner of everything can write a read-only folder.
        {"read-only/season.sqlite",
         ::geteuid() == 0
             ? ""
             : "cannot open " + dir_.Path("read-only/season.sqlite") + ": permission denied"},
    };
    const auto before = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(dir_.Root()))
            names.push_back(entry.path().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    for (const Case& c : cases) {
        if (c.english.empty()) continue;
        const std::vector<std::string> there = before();
        const Result r = RunShell(
            Env() + "timeout 30 " KEBARIO_EXE " --export-db " + dir_.Path(c.name) + " " + day,
            dir_.Path("stderr.txt"));
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_NE(r.err.find(c.english), std::string::npos) << c.name << "\n" << r.err;
        std::vector<std::string> now = before();
        std::erase(now, dir_.Path("stderr.txt"));
        std::vector<std::string> was = there;
        std::erase(was, dir_.Path("stderr.txt"));
        EXPECT_EQ(now, was) << c.name;
    }
    fs::permissions(dir_.Path("read-only"), fs::perms::owner_all);
}

// A full disk is said as such; a file the export made is not left behind, one that was there
// keeps its days.
TEST_F(ExportDbTest, AFullDiskIsSaidAndLeavesNoNewFile) {
    const std::string folder = Days("days", {"261219"});
    const std::string later = Days("later", {"261220"});
    const std::string db = dir_.Path("season.sqlite");
    Result r;
    auto onFullDisk = [&](const std::string& days, long limit = 16384) {
        const int status =
            WithFileSizeLimit(limit, [&] { return Run("--export-db " + db + " " + days).status; });
        std::ifstream in(dir_.Path("stderr.txt"));
        std::stringstream said;
        said << in.rdbuf();
        r = {status, {}, said.str()};
    };
    onFullDisk(folder);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("the disk is full"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("ﾃﾞｨｽｸがいっぱいです"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("is not a season database"), std::string::npos) << r.err;
    for (const char* end : {"", "-wal", "-shm"}) EXPECT_FALSE(fs::exists(db + end)) << end;
    // The disk full later, inside the day's rows (SQLite then rolls the day back itself).
    for (long limit : {65536L, 131072L, 262144L}) {
        onFullDisk(folder, limit);
        EXPECT_EQ(r.status, 1) << limit;
        EXPECT_NE(r.err.find("the disk is full"), std::string::npos) << limit << r.err;
        for (const fs::directory_entry& left : fs::directory_iterator(dir_.Root()))
            EXPECT_EQ(left.path().filename().string().find("season.sqlite"), std::string::npos)
                << limit << " " << left.path();
    }

    ASSERT_EQ(Run("--export-db " + db + " " + folder).status, 0);
    onFullDisk(later);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("the disk is full"), std::string::npos) << r.err;
    ASSERT_TRUE(fs::exists(db));
    EXPECT_EQ(Query(db, "SELECT 日付 FROM days"), "2026-12-19");
}

// Folders are walked with their sub-folders; a day takes its files wherever they are, and a
// pass with --incremental writes only what changed and takes out what is gone.
TEST_F(ExportDbTest, SubFoldersAndAnIncrementalPass) {
    const std::string root = dir_.Path("archive");
    auto copy = [&](const std::string& type, const std::string& date, const std::string& to) {
        fs::create_directories(root + "/" + to);
        fs::copy_file(
            std::string(KEBARIO_SAMPLES_DIR) + "/" + (type == "KYA" ? "KYB" : type) + "261219.txt",
            root + "/" + to + "/" + type + date + ".txt");
    };
    copy("KYB", "261219", "2026/12");
    copy("KYA", "261219", "2026/12");  // the KYB of the same day is taken
    for (const char* type : {"JO", "TY", "OZ", "BA"}) copy(type, "261219", "other");
    for (const char* type : {"KYB", "JO", "TY", "OZ", "BA"}) copy(type, "261220", "");
    const std::string db = dir_.Path("season.sqlite");
    Result first = Run("--export-db " + db + " --progress " + root);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.err.find("1/2 2026-12-19 KYB261219.txt\n"), std::string::npos) << first.err;
    EXPECT_EQ(Query(db, "SELECT 日付, ファイル, レース数, 頭数 FROM days ORDER BY 日付"),
              "2026-12-19|KYB261219.txt|36|504\n2026-12-20|KYB261220.txt|36|504");
    EXPECT_EQ(Query(db, "SELECT count(*) FROM odds WHERE 日付 = '2026-12-19'"),
              Query(db, "SELECT count(*) FROM odds WHERE 日付 = '2026-12-20'"));
    EXPECT_EQ(Query(db,
                    "SELECT 種類, 場所 FROM day_files WHERE 日付 = '2026-12-19' AND 種類 "
                    "IN ('KYB', 'JO') ORDER BY 種類"),
              "JO|" + root + "/other/JO261219.txt\nKYB|" + root + "/2026/12/KYB261219.txt");

    Result same = Run("--export-db " + db + " --incremental --progress " + root);
    ASSERT_EQ(same.status, 0) << same.err;
    EXPECT_NE(same.err.find("days written 0, unchanged 2, taken out 0"), std::string::npos)
        << same.err;

    // The 19th's TY is written again, the 20th is gone.
    const std::string ty = root + "/other/TY261219.txt";
    fs::last_write_time(ty, fs::last_write_time(ty) + std::chrono::seconds(60));
    for (const char* type : {"KYB", "JO", "TY", "OZ", "BA"})
        fs::remove(root + "/" + type + "261220.txt");
    Result changed = Run("--export-db " + db + " --incremental --progress " + root);
    ASSERT_EQ(changed.status, 0) << changed.err;
    EXPECT_NE(changed.err.find("days written 1, unchanged 0, taken out 1"), std::string::npos)
        << changed.err;
    EXPECT_EQ(Query(db, "SELECT 日付 FROM days"), "2026-12-19");
    EXPECT_EQ(Query(db, "SELECT count(*) FROM runners WHERE 日付 = '2026-12-20'"), "0");

    // A folder that is not there (a word that names nothing is taken for a runner file, as
    // ever) takes nothing out.
    fs::rename(root, root + "-moved");
    Result missing = Run("--export-db " + db + " --incremental " + root);
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("cannot read the runner file " + root), std::string::npos)
        << missing.err;
    EXPECT_EQ(Query(db, "SELECT 日付 FROM days"), "2026-12-19");
}

// --days: the days of the folders as CSV, with what the runner file says of them.
TEST_F(ExportDbTest, DaysListsTheDaysFound) {
    const std::string folder = Days("days", {"261219", "261220"});
    fs::create_directories(folder + "/sub");
    fs::create_symlink(std::string(KEBARIO_SAMPLES_DIR) + "/KYB261219.txt",
                       folder + "/sub/KYA261226.txt");
    Result r = Run("--days " + folder);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "日付,曜日,開催場所,レース数,頭数,種類,場所\n"
              "2026-12-19,土,05:東京 06:中山 09:阪神,36,504,KYB JO TY OZ BA," +
                  folder +
                  "/KYB261219.txt\n"
                  "2026-12-20,日,05:東京 06:中山 09:阪神,36,504,KYB JO TY OZ BA," +
                  folder +
                  "/KYB261220.txt\n"
                  "2026-12-26,土,05:東京 06:中山 09:阪神,36,504,KYA," +
                  folder + "/sub/KYA261226.txt\n");
    EXPECT_EQ(Run("--days").status, 2);
    // A file that is no day's, archive or index is said, not passed over as holding nothing;
    // the days of the other words are listed all the same.
    const std::string notes = dir_.File("notes.txt", "memo\n");
    Result stray = Run("--days " + notes + " " + folder);
    EXPECT_EQ(stray.status, 1);
    EXPECT_NE(stray.err.find("not a day's data file, an archive or an index: " + notes),
              std::string::npos)
        << stray.err;
    EXPECT_EQ(stray.out, r.out);
    // The same days from an index that --export-db wrote: the same lines, no file read.
    const std::string db = dir_.Path("index.sqlite");
    ASSERT_EQ(Run("--export-db " + db + " " + folder).status, 0);
    Result indexed = Run("--days " + db);
    ASSERT_EQ(indexed.status, 0) << indexed.err;
    EXPECT_EQ(indexed.out, r.out);
}

// The empty file that holds a new database's name while --export-db builds it (or after it was
// killed) is an index that is not there yet, said as such: not a runner file, and nothing is
// written into the user's own index for it.
TEST_F(ExportDbTest, TheEmptyFileOfAnExportUnderWayIsSaidAsSuch) {
    const std::string db = dir_.File("season.sqlite", "");
    for (const std::string command : {"--days ", "--history 12345678 "}) {
        const Result r = Run(command + db);
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_NE(r.err.find(db + " is damaged or not a season database: it is empty (one that "
                                  "--export-db is writing"),
                  std::string::npos)
            << command << r.err;
        EXPECT_EQ(r.err.find("not a runner file"), std::string::npos) << command << r.err;
    }
    EXPECT_FALSE(fs::exists(dir_.Path("cache"))) << "the user's index was written";
}

// A day downloaded as an archive is written as the plain day is, and an incremental pass
// does not open the unchanged archive again.
TEST_F(ExportDbTest, ADayInAnArchive) {
    std::vector<ZipMember> members;
    for (const char* type : {"KYB", "JO", "TY", "OZ", "BA"}) {
        std::ifstream in(std::string(KEBARIO_SAMPLES_DIR) + "/" + type + "261219.txt",
                         std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        members.push_back({std::string(type) + "261220.txt", bytes.str(), true});
    }
    fs::create_directories(dir_.Path("dl"));
    const std::string zip = dir_.File("dl/DAY261220.zip", ZipArchive(members));
    const std::string plain = Days("plain", {"261220"});
    const std::string db = dir_.Path("season.sqlite"), other = dir_.Path("plain.sqlite");
    Result r = Run("--export-db " + db + " --incremental " + dir_.Path("dl"));
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(Run("--export-db " + other + " " + plain).status, 0);
    // The same rows as from the plain files.
    for (const char* sql : {"SELECT count(*), total(距離) FROM races",
                            "SELECT count(*), total(\"IDM(TY)\") FROM runners",
                            "SELECT count(*), total(オッズ) FROM odds"})
        EXPECT_EQ(Query(db, sql), Query(other, sql)) << sql;
    EXPECT_NE(Query(db, "SELECT count(*) FROM odds"), "0");
    EXPECT_EQ(Query(db, "SELECT 書庫, count(*) FROM day_files GROUP BY 書庫"), zip + "|5");
    Result days = Run("--days " + db);
    EXPECT_NE(days.out.find("2026-12-20,日,05:東京 06:中山 09:阪神,36,504,KYB JO TY OZ BA," + zip),
              std::string::npos)
        << days.out;
    // A pass over the archive unchanged reads the file and leaves every byte of it.
    const auto bytes = [&] {
        std::ifstream in(db, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    };
    const std::string before = bytes();
    Result again = Run("--export-db " + db + " --incremental --progress " + dir_.Path("dl"));
    EXPECT_NE(again.err.find("days written 0, unchanged 1"), std::string::npos) << again.err;
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(Query(db, "SELECT count(*) FROM archive_files WHERE 書庫 = '" + zip + "'"), "5");
}

// --history: a horse's runs by its code, newest first, with the day's mark; a name two horses
// share lists them; folders go through the user's index in the cache folder.
TEST_F(ExportDbTest, HistoryOfAHorse) {
    const std::string folder = Days("days", {"261219", "261220"});
    ASSERT_EQ(Run("--import-marks " + dir_.File("notes.csv",
                                                "日付,開催場所,レース番号,馬番,馬名,印,メモ\n"
                                                "2026-12-19,05:東京,01R,1,ヨルキング,◎,先行\n"))
                  .status,
              0);
    const std::string db = dir_.Path("season.sqlite");
    ASSERT_EQ(Run("--export-db " + db + " " + folder).status, 0);
    Result runs = Run("--history 24100000 " + db);
    ASSERT_EQ(runs.status, 0) << runs.err;
    const std::vector<std::string> lines = [&] {
        std::vector<std::string> out;
        std::stringstream in(runs.out);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }();
    ASSERT_EQ(lines.size(), 3u) << runs.out;
    EXPECT_TRUE(lines[0].starts_with("日付,開催場所,レース番号,馬番,馬名,")) << lines[0];
    EXPECT_TRUE(lines[1].starts_with("2026-12-20,05:東京,01R,1,ヨルキング,")) << lines[1];
    EXPECT_TRUE(lines[2].starts_with("2026-12-19,05:東京,01R,1,ヨルキング,")) << lines[2];
    EXPECT_NE(lines[2].find(",◎,先行"), std::string::npos) << lines[2];
    EXPECT_EQ(lines[1].find("◎"), std::string::npos) << lines[1];
    Result tidy = Run("--history 24100000 --tidy " + db);
    EXPECT_TRUE(tidy.out.starts_with("日付,場コード,場名,レース,馬番,馬名,馬コード,")) << tidy.out;
    EXPECT_NE(tidy.out.find("\n2026-12-20,05,東京,1,1,ヨルキング,24100000,"), std::string::npos)
        << tidy.out;

    Result shared = Run("--history ヨルキング " + db);
    EXPECT_EQ(shared.status, 1);
    EXPECT_EQ(shared.out, "馬コード,馬名,出走数\n24100000,ヨルキング,2\n24100401,ヨルキング,2\n");
    EXPECT_NE(shared.err.find("2 horses are called"), std::string::npos) << shared.err;
    EXPECT_EQ(Run("--history ナイウマ " + db).status, 1);
    EXPECT_EQ(Run("--history 24100000").status, 2);

    // A folder: the user's index is made in the cache folder and read.
    Result viaFolder = Run("--history 24100401 " + folder);
    ASSERT_EQ(viaFolder.status, 0) << viaFolder.err;
    EXPECT_NE(viaFolder.out.find("2026-12-20,09:阪神,05R,11,ヨルキング"), std::string::npos)
        << viaFolder.out;
    EXPECT_TRUE(fs::exists(dir_.Path("cache/Tarnowe/ケバリオ/season.sqlite")));
}

// --history where the files got the code wrong: every run is listed in the usual columns and
// the faults are told on standard error, in both languages, with status 0.
TEST_F(ExportDbTest, HistoryTellsACodeUnderTwoNamesAndTwiceInARace) {
    const std::string db = dir_.Path("season.sqlite");
    ASSERT_EQ(Run("--export-db " + db + " " + Days("days", {"261219", "261220"})).status, 0);
    sqlite3* handle = nullptr;
    ASSERT_EQ(Sqlite()->open_v2(db.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(Sqlite()->exec(handle,
                             "UPDATE runners SET 馬名 = 'ヨルクイーン' WHERE 日付 = '2026-12-20' "
                             "AND 馬コード = '24100000';"
                             "UPDATE runners SET 馬コード = '24100000' WHERE 日付 = '2026-12-20' "
                             "AND 場コード = 5 AND レース = 1 AND 馬番 = 2;",
                             nullptr, nullptr, nullptr),
              SQLITE_OK);
    Sqlite()->close_v2(handle);

    Result runs = Run("--history 24100000 " + db);
    ASSERT_EQ(runs.status, 0) << runs.err;
    std::vector<std::string> lines;
    std::stringstream in(runs.out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 4u) << runs.out;
    EXPECT_TRUE(lines[0].starts_with("日付,開催場所,レース番号,馬番,馬名,レース名,")) << lines[0];
    EXPECT_TRUE(lines[1].starts_with("2026-12-20,05:東京,01R,1,ヨルクイーン,")) << lines[1];
    EXPECT_TRUE(lines[2].starts_with("2026-12-20,05:東京,01R,2,")) << lines[2];
    EXPECT_TRUE(lines[3].starts_with("2026-12-19,05:東京,01R,1,ヨルキング,")) << lines[3];
    for (const char* said : {"この馬コードは 3 つの馬名で走っています: ヨルキング, ",
                             "this horse code ran under 3 names: ヨルキング, ",
                             "同じレースにこの馬コードの馬が複数います: 2026-12-20 05:東京 01R "
                             "(馬番 1, 2)",
                             "this horse code stands on several runners of one race: 2026-12-20 "
                             "05:東京 01R (horses 1, 2)"})
        EXPECT_NE(runs.err.find(said), std::string::npos) << runs.err;
}

// Exports `folder` into `db` and sends `signal` once the sixth day has started; the wait status.
int ExportAndSignal(const TempDir& dir, const std::string& db, const std::string& folder,
                    int signal, const std::function<void()>& meanwhile = nullptr) {
    int err[2];
    if (::pipe(err) != 0) return -1;
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        ::dup2(err[1], STDERR_FILENO);
        ::close(err[0]);
        ::setenv("XDG_CONFIG_HOME", dir.Path("config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", dir.Path("data").c_str(), 1);
        ::execl(KEBARIO_EXE, KEBARIO_EXE, "--export-db", db.c_str(), "--progress", folder.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(err[1]);
    // Wait for the sixth day to start, then send the signal.
    std::string seen;
    char buf[256];
    while (seen.find("\n6/56 ") == std::string::npos) {
        const ssize_t n = ::read(err[0], buf, sizeof buf);
        if (n <= 0) break;
        seen.append(buf, static_cast<std::size_t>(n));
    }
    ::kill(child, signal);
    // Done while the export is stopped (SIGSTOP), before it goes on.
    if (meanwhile) {
        meanwhile();
        ::kill(child, SIGCONT);
    }
    while (::read(err[0], buf, sizeof buf) > 0) {
    }
    ::close(err[0]);
    int status = 0;
    return ::waitpid(child, &status, 0) == child ? status : -1;
}

// Every day the file holds is whole, and nothing of another day is; the number of days.
int ExpectWholeDays(const std::string& db) {
    const int days = std::stoi(Query(db, "SELECT count(*) FROM days"));
    EXPECT_EQ(Query(db, "SELECT count(*) FROM days WHERE レース数 <> 36 OR 頭数 <> 504"), "0");
    EXPECT_EQ(Query(db, "SELECT count(DISTINCT 日付), count(*) FROM races"),
              std::to_string(days) + "|" + std::to_string(days * kSampleRaces));
    EXPECT_EQ(Query(db, "SELECT count(DISTINCT 日付), count(*) FROM runners"),
              std::to_string(days) + "|" + std::to_string(days * kSampleRunners));
    EXPECT_EQ(Query(db, "SELECT count(*) FROM odds WHERE 日付 NOT IN (SELECT 日付 FROM days)"),
              "0");
    return days;
}

std::vector<std::string> FiftySixDates() {
    std::vector<std::string> dates;
    for (int day = 1; day <= 28; ++day)
        for (const char* month : {"01", "02"})
            dates.push_back("26" + std::string(month) + (day < 10 ? "0" : "") +
                            std::to_string(day));
    return dates;
}

// A full disk in the middle of many days counts every day that is not in the file: those after
// it, and all of them when the new file is not kept.
TEST_F(ExportDbTest, AFullDiskCountsEveryDayNotWritten) {
    const std::string folder = Days("days", FiftySixDates());
    const std::string db = dir_.Path("season.sqlite");
    const auto fullDisk = [&](long limit) {
        const int status = WithFileSizeLimit(
            limit, [&] { return Run("--export-db " + db + " " + folder).status; });
        std::ifstream in(dir_.Path("stderr.txt"));
        std::stringstream said;
        said << in.rdbuf();
        EXPECT_EQ(status, 1) << said.str();
        EXPECT_NE(said.str().find("the disk is full"), std::string::npos) << said.str();
        return said.str();
    };
    std::string said = fullDisk(2 << 20);
    EXPECT_NE(said.find("56 of 56 days not written"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(db));

    ASSERT_EQ(Run("--export-db " + db + " " + Days("earlier", {"261219"})).status, 0);
    said = fullDisk(static_cast<long>(fs::file_size(db)) + (2 << 20));
    const int kept = ExpectWholeDays(db) - 1;
    EXPECT_GE(kept, 1);
    EXPECT_LT(kept, 56);
    EXPECT_NE(said.find(std::to_string(56 - kept) + " of 56 days not written"), std::string::npos)
        << kept << " " << said;
}

// SIGINT in the middle: the days written are whole, the day under way is not there at all.
TEST_F(ExportDbTest, AnInterruptLeavesWholeDaysOnly) {
    const std::string folder = Days("days", FiftySixDates());
    const std::string db = dir_.Path("season.sqlite");
    const int status = ExportAndSignal(dir_, db, folder, SIGINT);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130);
    const int days = ExpectWholeDays(db);
    EXPECT_GE(days, 5);
    EXPECT_LT(days, 56);
}

// A new file is built under another name and takes its own whole: a run killed in the middle
// leaves nothing under the name (at most the empty file that held it), and the next run into
// it writes every day and takes away what the killed run left. A file that was there keeps the
// days written before the kill, each whole, when interrupted or killed.
TEST_F(ExportDbTest, AKilledOrInterruptedExportLeavesNoHalfFile) {
    const std::string folder = Days("days", FiftySixDates());
    const std::string earlier = Days("earlier", {"261219"});
    struct Case {
        const char* name;
        bool existing;  // a database with one day before the export
        int signal;
    };
    const std::vector<Case> cases = {
        {"new file, killed", false, SIGKILL},
        {"existing file, killed", true, SIGKILL},
        {"existing file, interrupted", true, SIGINT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string db = dir_.Path(std::string(c.name) + ".sqlite");
        if (c.existing) {
            ASSERT_EQ(Run("--export-db '" + db + "' " + earlier).status, 0);
        }
        const int status = ExportAndSignal(dir_, db, folder, c.signal);
        if (c.signal == SIGKILL) {
            ASSERT_TRUE(WIFSIGNALED(status));
        } else {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 130);
        }
        if (c.existing) {
            // The day before is kept, and whole days of the export may have joined it.
            EXPECT_GE(ExpectWholeDays(db), 1);
            EXPECT_EQ(Query(db, "SELECT count(*) FROM days WHERE 日付 = '2026-12-19'"), "1");
            continue;
        }
        EXPECT_TRUE(!fs::exists(db) || fs::file_size(db) == 0);
        ASSERT_EQ(Run("--export-db '" + db + "' " + folder).status, 0);
        EXPECT_EQ(ExpectWholeDays(db), 56);
        for (const auto& entry : fs::directory_iterator(dir_.Root()))
            EXPECT_EQ(entry.path().filename().string().find(".part-"), std::string::npos)
                << entry.path();
    }
}

// A database that another program puts under the name while a new file is built there is
// neither replaced by the rename nor removed: the export fails and leaves nothing of its own.
TEST_F(ExportDbTest, AFileReplacedWhileBuildingIsLeftAsItIs) {
    const std::string folder = Days("days", FiftySixDates());
    const std::string other = dir_.Path("other.sqlite");
    ASSERT_EQ(Run("--export-db " + other + " " + Days("earlier", {"261219"})).status, 0);
    const std::string bytes = [&] {
        std::ifstream in(other, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    const std::string db = dir_.Path("season.sqlite");
    const int status = ExportAndSignal(dir_, db, folder, SIGSTOP, [&] { fs::rename(other, db); });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream in(db, std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == bytes);
    for (const auto& entry : fs::directory_iterator(dir_.Root()))
        EXPECT_EQ(entry.path().filename().string().find(".part-"), std::string::npos)
            << entry.path();
}

}  // namespace
