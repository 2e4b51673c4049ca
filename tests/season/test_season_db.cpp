// The season database: days written by the writer and read back by the reader, and the files
// the reader refuses without changing a byte of them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "data/UserStore.h"
#include "season/SeasonDbReader.h"
#include "season/SeasonDbWriter.h"
#include "season/SeasonSchema.h"
#include "settings/DataFileNames.h"
#include "store/SqliteLibrary.h"

namespace {

namespace fs = std::filesystem;

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Execute(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(
        Sqlite()->open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
        SQLITE_OK);
    EXPECT_EQ(Sqlite()->exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << Sqlite()->errmsg(db);
    Sqlite()->close_v2(db);
}

class SeasonDbTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(Sqlite()) << "libsqlite3 cannot be loaded"; }

    // The sample day under `date` (yymmdd), loaded and written with the notes the store holds.
    void WriteSampleDay(SeasonDbWriter& writer, const std::string& date) {
        for (const char* type : {"KYB", "JO", "TY", "OZ", "BA"}) {
            const std::string link = dir_.Path(std::string(type) + date + ".txt");
            if (!fs::exists(link))
                fs::create_symlink(std::string(KEBARIO_SAMPLES_DIR) + "/" + type + "261219.txt",
                                   link);
        }
        DocFixture day;
        day.doc.OnNewDocument();
        day.doc.SetUserStore(&notes_);
        ASSERT_TRUE(LoadDayFromRunnerFile(day.doc, dir_.Path("KYB" + date + ".txt")));
        ASSERT_TRUE(writer.WriteDay(day.doc, "KYB" + date + ".txt", nullptr))
            << writer.Error().english;
    }

    // A season of two days, the first with a mark, a memo and a race memo.
    std::string WriteSeason() {
        notes_.runners[{"2026-12-19", 5, 1, 1}] = {
            {"2026-12-19", 5, 1, 1}, "ヨルキング", Mark::Honmei, "出遅れ", "24100000"};
        notes_.races[{"2026-12-19", 5, 1}] = {{"2026-12-19", 5, 1}, "スローペース"};
        const std::string path = dir_.Path("season.sqlite");
        SeasonDbWriter writer;
        EXPECT_TRUE(writer.Open(path)) << writer.Error().english;
        WriteSampleDay(writer, "261219");
        WriteSampleDay(writer, "261220");
        return path;
    }

    TempDir dir_;
    MemoryUserStore notes_;
};

TEST_F(SeasonDbTest, TheReaderReadsTheDaysARunnersDayAHorsesRunsAndTheNotes) {
    const std::string path = WriteSeason();
    SeasonDbReader reader;
    ASSERT_TRUE(reader.Open(path)) << reader.Error().english;
    EXPECT_EQ(reader.Version(), kSeasonSchemaVersion);

    const auto days = reader.Days();
    ASSERT_TRUE(days);
    EXPECT_EQ(*days, (std::vector<SeasonDay>{{"2026-12-19", "KYB261219.txt", 36, 504},
                                             {"2026-12-20", "KYB261220.txt", 36, 504}}));
    // The day list's venues, in code order.
    EXPECT_EQ(reader.DayVenues(), (std::map<std::string, std::vector<int>>{
                                      {"2026-12-19", {5, 6, 9}}, {"2026-12-20", {5, 6, 9}}}));

    const auto runners = reader.DayRunners("2026-12-20");
    ASSERT_TRUE(runners);
    ASSERT_EQ(runners->rows.size(), 504u);
    // The first row is Tokyo's first race, horse 1, with the tidy form's values.
    EXPECT_EQ(runners->Text(0, "日付"), "2026-12-20");
    EXPECT_EQ(runners->Number(0, "場コード"), 5);
    EXPECT_EQ(runners->Number(0, "レース"), 1);
    EXPECT_EQ(runners->Number(0, "馬番"), 1);
    EXPECT_EQ(runners->Text(0, "馬名"), "ヨルキング");
    EXPECT_EQ(runners->Number(0, "IDM(KYA)"), 44.2);
    EXPECT_EQ(runners->Text(0, "脚質ｺｰﾄﾞ"), "自在");
    EXPECT_EQ(runners->Number(0, "脚質ｺｰﾄﾞ(コード)"), 6);
    EXPECT_EQ(runners->Column("no such column"), -1);
    EXPECT_EQ(runners->Text(0, "no such column"), "");
    EXPECT_EQ(runners->Number(0, "馬名"), std::nullopt);  // a text is no number
    EXPECT_TRUE(reader.DayRunners("2027-01-01")->rows.empty());

    // Two horses of the sample share the name: each day's two runs, oldest first, each with
    // its race behind it.
    const auto runs = reader.HorseRuns("ヨルキング");
    ASSERT_TRUE(runs);
    ASSERT_EQ(runs->rows.size(), 4u);
    const char* expected[][4] = {{"2026-12-19", "5", "1", "東京"},
                                 {"2026-12-19", "9", "5", "阪神"},
                                 {"2026-12-20", "5", "1", "東京"},
                                 {"2026-12-20", "9", "5", "阪神"}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(runs->Text(i, "日付"), expected[i][0]) << i;
        EXPECT_EQ(runs->Text(i, "場コード"), expected[i][1]) << i;
        EXPECT_EQ(runs->Text(i, "レース"), expected[i][2]) << i;
        EXPECT_EQ(runs->Text(i, "場名"), expected[i][3]) << i;
    }
    EXPECT_EQ(runs->Number(0, "距離"), 2000);
    EXPECT_EQ(runs->Text(0, "コース"), "芝/外周/左周");
    EXPECT_EQ(runs->Number(0, "頭数"), 11);
    EXPECT_TRUE(reader.HorseRuns("ナイウマ")->rows.empty());
    EXPECT_EQ(runs->Text(0, "馬コード"), "24100000");
    EXPECT_EQ(runs->Text(1, "馬コード"), "24100401");

    // By their codes the two are told apart: each one's run of each day, the same columns.
    const struct {
        const char* code;
        const char* venue;
        const char* race;
    } namesakes[] = {{"24100000", "東京", "1"}, {"24100401", "阪神", "5"}};
    for (const auto& horse : namesakes) {
        const auto byCode = reader.HorseRunsByCode(horse.code);
        ASSERT_TRUE(byCode) << horse.code;
        EXPECT_EQ(byCode->columns, runs->columns);
        ASSERT_EQ(byCode->rows.size(), 2u) << horse.code;
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(byCode->Text(i, "日付"), i ? "2026-12-20" : "2026-12-19") << horse.code;
            EXPECT_EQ(byCode->Text(i, "場名"), horse.venue) << horse.code;
            EXPECT_EQ(byCode->Text(i, "レース"), horse.race) << horse.code;
            EXPECT_EQ(byCode->Text(i, "馬名"), "ヨルキング") << horse.code;
        }
    }
    // A code is a text of eight digits: the number without its zeros names no horse.
    EXPECT_TRUE(reader.HorseRunsByCode("99999999")->rows.empty());
    EXPECT_TRUE(reader.HorseRunsByCode("")->rows.empty());

    const auto notes = reader.DayNotes("2026-12-19");
    ASSERT_TRUE(notes);
    ASSERT_EQ(notes->runners.size(), 1u);
    EXPECT_EQ(
        notes->runners[0],
        (RunnerNote{{"2026-12-19", 5, 1, 1}, "ヨルキング", Mark::Honmei, "出遅れ", "24100000"}));
    ASSERT_EQ(notes->races.size(), 1u);
    EXPECT_EQ(notes->races[0], (RaceNote{{"2026-12-19", 5, 1}, "スローペース"}));
    const auto none = reader.DayNotes("2026-12-20");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->runners.empty() && none->races.empty());
}

// What the reader refuses, each with its reason, leaving the file exactly as it was.
TEST_F(SeasonDbTest, TheReaderRefusesWhatIsNoSeasonOfItsVersion) {
    const std::string season = WriteSeason();
    const std::string whole = Bytes(season);
    struct Case {
        const char* name;
        std::function<std::string()> make;  // the file's path
        const char* reason;                 // in the English text
        bool wal = false;  // a season database: SQLite reads it with a -shm file beside it
    };
    const std::vector<Case> cases = {
        {"missing", [&] { return dir_.Path("none.sqlite"); }, "no such file"},
        {"folder",
         [&] {
             fs::create_directories(dir_.Path("folder.sqlite"));
             return dir_.Path("folder.sqlite");
         },
         "not a file"},
        {"text", [&] { return dir_.File("text.sqlite", "not a database\n"); },
         "damaged or not a season database"},
        {"empty", [&] { return dir_.File("empty.sqlite", ""); },
         "damaged or not a season database"},
        {"cut", [&] { return dir_.File("cut.sqlite", whole.substr(0, whole.size() / 2)); },
         "damaged or not a season database"},
        {"another program's",
         [&] {
             const std::string path = dir_.Path("other.sqlite");
             Execute(path, "CREATE TABLE days (x); PRAGMA user_version = 1;");
             return path;
         },
         "is not a season database"},
        {"no version",
         [&] {
             const std::string path = dir_.Path("blank.sqlite");
             Execute(path, "CREATE TABLE t (x);");
             return path;
         },
         "is not a season database"},
        {"newer",
         [&] {
             const std::string path = dir_.Path("newer.sqlite");
             fs::copy_file(season, path);
             Execute(path, "PRAGMA user_version = 7;");
             return path;
         },
         "newer version (7)", true},
    };
    for (const Case& c : cases) {
        const std::string path = c.make();
        const bool existed = fs::is_regular_file(path);
        const std::string before = existed ? Bytes(path) : std::string();
        SeasonDbReader reader;
        EXPECT_FALSE(reader.Open(path)) << c.name;
        EXPECT_NE(reader.Error().english.find(c.reason), std::string::npos)
            << c.name << ": " << reader.Error().english;
        EXPECT_NE(reader.Error().japanese.find(path), std::string::npos) << c.name;
        EXPECT_FALSE(reader.Days()) << c.name;
        if (existed) {
            EXPECT_EQ(Bytes(path), before) << c.name;
        }
        if (!c.wal) {
            EXPECT_FALSE(fs::exists(path + "-wal") || fs::exists(path + "-shm")) << c.name;
        }
    }
}

// A file of version 2, made with that version's statements: the reader reads it without
// codes, and the writer brings it to version 3 keeping its rows.
TEST_F(SeasonDbTest, AFileOfVersion2IsReadAndTakesTheCodes) {
    const std::string steps = SeasonSchemaSteps(0);
    const std::string second = "PRAGMA user_version = 2;\n";
    const std::string path = dir_.Path("old.sqlite");
    Execute(path, "BEGIN;" + steps.substr(0, steps.find(second) + second.size()) +
                      "INSERT INTO days VALUES ('2026-12-01', 'KYB261201.txt', 1, 1);"
                      "INSERT INTO runners (日付, 場コード, レース, 馬番, 馬名) VALUES "
                      "('2026-12-01', 5, 1, 1, 'ヨルキング');"
                      "INSERT INTO notes VALUES ('2026-12-01', 5, 1, 1, 'ヨルキング', '◎', '');"
                      "COMMIT;");
    {
        SeasonDbReader reader;
        ASSERT_TRUE(reader.Open(path)) << reader.Error().english;
        EXPECT_EQ(reader.Version(), 2);
        const auto runs = reader.HorseRunsByCode("24100000");
        ASSERT_TRUE(runs);
        EXPECT_TRUE(runs->rows.empty());
        EXPECT_EQ(runs->Column("馬名"), 4);
        const auto notes = reader.DayNotes("2026-12-01");
        ASSERT_TRUE(notes);
        ASSERT_EQ(notes->runners.size(), 1u);
        EXPECT_EQ(notes->runners[0].horseCode, "");
        EXPECT_EQ(notes->runners[0].mark, Mark::Honmei);
    }
    {
        SeasonDbWriter writer;
        ASSERT_TRUE(writer.Open(path)) << writer.Error().english;
        WriteSampleDay(writer, "261219");
    }
    SeasonDbReader reader;
    ASSERT_TRUE(reader.Open(path)) << reader.Error().english;
    EXPECT_EQ(reader.Version(), kSeasonSchemaVersion);
    EXPECT_EQ(reader.Days()->size(), 2u);
    // The old run by its name, with no code; the new ones by name and by code.
    const auto byName = reader.HorseRuns("ヨルキング");
    ASSERT_EQ(byName->rows.size(), 3u);
    EXPECT_EQ(byName->Text(0, "日付"), "2026-12-01");
    EXPECT_EQ(byName->Value(0, "馬コード"), SeasonValue());
    const auto byCode = reader.HorseRunsByCode("24100401");
    ASSERT_EQ(byCode->rows.size(), 1u);
    EXPECT_EQ(byCode->Text(0, "場名"), "阪神");
    EXPECT_EQ(reader.DayNotes("2026-12-01")->runners.size(), 1u);
}

// A file whose header is whole but whose runners' pages are not: the query says so.
TEST_F(SeasonDbTest, DamageFoundByAQueryIsReported) {
    const std::string path = WriteSeason();
    std::string bytes = Bytes(path);
    ASSERT_GT(bytes.size(), 100u * 4096);
    // Past the schema's pages, every page but the first of each table is runners' rows.
    for (std::size_t at = 20 * 4096; at < bytes.size(); at += 4096) bytes.replace(at, 64, 64, 'x');
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    SeasonDbReader reader;
    ASSERT_TRUE(reader.Open(path)) << reader.Error().english;
    EXPECT_FALSE(reader.DayRunners("2026-12-20"));
    EXPECT_NE(reader.Error().english.find("is damaged"), std::string::npos)
        << reader.Error().english;
    EXPECT_EQ(Bytes(path), bytes);
}

// The writer reads a file's header before SQLite opens it: a file that is no database keeps
// every byte and gets no journal beside it.
TEST_F(SeasonDbTest, TheWriterLeavesAFileThatIsNoDatabaseAlone) {
    const std::string path = dir_.File("notes.txt", "SQLite format 2, or so it says\n");
    SeasonDbWriter writer;
    EXPECT_FALSE(writer.Open(path));
    EXPECT_NE(writer.Error().english.find("is not a season database"), std::string::npos)
        << writer.Error().english;
    EXPECT_EQ(Bytes(path), "SQLite format 2, or so it says\n");
    EXPECT_FALSE(fs::exists(path + "-wal") || fs::exists(path + "-shm"));
}

// Another program's SQLite file is refused whatever its version and tables, before a byte of
// it changes and without a -wal or -shm file beside it; an empty file, a database without
// tables and a season database made before the id (known by its tables) are taken, and get
// the season's id.
TEST_F(SeasonDbTest, TheWriterTakesOnlyASeasonDatabaseOrAnEmptyFile) {
    const std::string steps = SeasonSchemaSteps(0);
    const std::string first = "PRAGMA user_version = 1;\n";
    struct Case {
        const char* name;
        std::string sql;  // what makes the file; "" for an empty file
        bool taken;
    };
    const std::vector<Case> cases = {
        {"version 0 with a table", "CREATE TABLE t (x); INSERT INTO t VALUES (1);", false},
        {"another version", "CREATE TABLE t (x); PRAGMA user_version = 9;", false},
        {"its own days table", "CREATE TABLE days (x); PRAGMA user_version = 1;", false},
        {"the season's tables under another id",
         steps.substr(0, steps.find(first) + first.size()) + "PRAGMA application_id = 7;", false},
        {"the user's store",
         "CREATE TABLE runner_notes (x); PRAGMA application_id = 1262637647;"
         "PRAGMA user_version = 1;",
         false},
        {"an empty file", "", true},
        {"a database without tables", "PRAGMA page_size = 4096; VACUUM;", true},
        {"a season of the first version without the id",
         steps.substr(0, steps.find(first) + first.size()), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir_.Path(std::string(c.name) + ".sqlite");
        if (c.sql.empty())
            dir_.File(std::string(c.name) + ".sqlite", "");
        else
            Execute(path, c.sql);
        const std::string before = Bytes(path);
        {
            SeasonDbWriter writer;
            EXPECT_EQ(writer.Open(path), c.taken) << writer.Error().english;
            if (c.taken) {
                WriteSampleDay(writer, "261219");
            } else {
                EXPECT_NE(writer.Error().english.find("is not a season database"),
                          std::string::npos)
                    << writer.Error().english;
                EXPECT_FALSE(writer.MadeFile());
            }
        }
        if (!c.taken) {
            EXPECT_EQ(Bytes(path), before);
            EXPECT_FALSE(fs::exists(path + "-wal") || fs::exists(path + "-shm"));
            SeasonDbReader reader;
            EXPECT_FALSE(reader.Open(path));
            continue;
        }
        SeasonDbReader reader;
        ASSERT_TRUE(reader.Open(path)) << reader.Error().english;
        EXPECT_EQ(reader.Version(), kSeasonSchemaVersion);
        ASSERT_TRUE(reader.Days());
        EXPECT_EQ(reader.Days()->size(), 1u);
        const std::string header = Bytes(path).substr(68, 4);
        EXPECT_EQ(header, "KBSN");
    }
}

// A file built whole stays empty under its name until Finish renames it into place, with the
// mode a new file takes; RemoveMadeFile leaves nothing of it. A name that is a link is written
// in place through the link, which stays a link.
TEST_F(SeasonDbTest, AFileBuiltWholeTakesItsNameWhenFinished) {
    const auto parts = [&] {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(dir_.Root()))
            n += entry.path().filename().string().find(".part-") != std::string::npos;
        return n;
    };
    const std::string path = dir_.Path("season.sqlite");
    {
        SeasonDbWriter writer;
        ASSERT_TRUE(writer.Open(path, true)) << writer.Error().english;
        EXPECT_TRUE(writer.MadeFile());
        WriteSampleDay(writer, "261219");
        EXPECT_EQ(fs::file_size(path), 0u);
        EXPECT_EQ(parts(), 1);
        ASSERT_TRUE(writer.Finish()) << writer.Error().english;
    }
    EXPECT_EQ(parts(), 0);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(static_cast<mode_t>(fs::status(path).permissions() & fs::perms::all), 0644 & ~mask);
    {
        SeasonDbReader reader;
        ASSERT_TRUE(reader.Open(path)) << reader.Error().english;
        EXPECT_EQ(reader.Days()->size(), 1u);
    }

    const std::string gone = dir_.Path("gone.sqlite");
    {
        SeasonDbWriter writer;
        ASSERT_TRUE(writer.Open(gone, true)) << writer.Error().english;
        WriteSampleDay(writer, "261219");
        writer.RemoveMadeFile();
    }
    EXPECT_FALSE(fs::exists(gone));
    EXPECT_EQ(parts(), 0);

    const std::string target = dir_.File("target.sqlite", "");
    const std::string link = dir_.Path("link.sqlite");
    fs::create_symlink(target, link);
    {
        SeasonDbWriter writer;
        ASSERT_TRUE(writer.Open(link, true)) << writer.Error().english;
        WriteSampleDay(writer, "261219");
        EXPECT_EQ(parts(), 0);
    }
    EXPECT_TRUE(fs::is_symlink(link));
    SeasonDbReader reader;
    ASSERT_TRUE(reader.Open(target)) << reader.Error().english;
    EXPECT_EQ(reader.Days()->size(), 1u);
}

}  // namespace
