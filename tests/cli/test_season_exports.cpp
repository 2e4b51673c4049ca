// --races, --table --all and --odds --all over several days (folders, archives, files), and
// the runners that repeat a key, as processes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ArchiveWriters.h"
#include "CoreTestSupport.h"
#include "ShellRun.h"

namespace {

namespace fs = std::filesystem;

std::string ReadSample(const std::string& type) {
    std::ifstream in(std::string(KEBARIO_SAMPLES_DIR) + "/" + type + "261219.txt",
                     std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream ss(text);
    for (std::string line; std::getline(ss, line);) lines.push_back(line);
    return lines;
}

class SeasonExportTest : public ::testing::Test {
  protected:
    void SetUp() override { fs::create_directories(dir_.Path("config")); }

    Result Run(const std::string& args) {
        return RunShell("XDG_CONFIG_HOME='" + dir_.Path("config") + "' XDG_DATA_HOME='" +
                            dir_.Path("data") + "' XDG_CACHE_HOME='" + dir_.Path("cache") +
                            "' " KEBARIO_EXE " " + args,
                        dir_.Path("stderr.txt"));
    }

    // The sample day's files under the date ("261219") in the folder, `types` of them.
    std::string Day(const std::string& folder, const std::string& date,
                    const std::vector<const char*>& types = {"KYB", "JO", "TY", "OZ", "BA"}) {
        fs::create_directories(dir_.Path(folder));
        for (const char* type : types)
            fs::create_symlink(std::string(KEBARIO_SAMPLES_DIR) + "/" + type + "261219.txt",
                               dir_.Path(folder + "/" + type + date + ".txt"));
        return dir_.Path(folder + "/KYB" + date + ".txt");
    }

    TempDir dir_;
};

// A command over a season gives what the same command gives for each day alone, one header
// first, the days in date order, each display row led by its date. The days come from a folder
// (one in a sub-folder), an archive and a runner file named alone, given out of order.
TEST_F(SeasonExportTest, ASeasonIsEachDayUnderOneHeader) {
    std::vector<std::string> alone;  // each day's runner file, in date order
    alone.push_back(Day("season/2026/12", "261219"));
    std::vector<ZipMember> members;
    for (const char* type : {"KYB", "JO", "TY", "OZ", "BA"})
        members.push_back({std::string(type) + "261226.txt", ReadSample(type), true});
    fs::create_directories(dir_.Path("dl"));
    const std::string zip = dir_.File("dl/DAY261226.zip", ZipArchive(members));
    alone.push_back(Day("season", "261220"));
    alone.push_back(zip);
    alone.push_back(Day("one", "270103"));
    const std::string words = alone[3] + " " + zip + " " + dir_.Path("season");

    struct Case {
        const char* command;
        const char* lead;  // before each row of a day among several: the date and this
    } cases[] = {
        {"--races", "\t"},
        {"--races --tidy --codes", nullptr},
        {"--table --all --columns 0,1,5,2 --sort 5d --marks", ","},
        {"--table --all --tidy --codes --columns all", nullptr},
        {"--odds --all", ","},
        {"--odds --all --tidy", nullptr},
    };
    const std::string dates[] = {"2026-12-19", "2026-12-20", "2026-12-26", "2027-01-03"};
    for (const Case& c : cases) {
        const bool header = std::string(c.command) != "--races";
        std::string expected;
        for (std::size_t d = 0; d < alone.size(); ++d) {
            Result one = Run(std::string(c.command) + " " + alone[d]);
            ASSERT_EQ(one.status, 0) << c.command << " " << alone[d] << ": " << one.err;
            std::vector<std::string> lines = Lines(one.out);
            ASSERT_GT(lines.size(), 2u) << c.command;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const bool heading = header && i == 0;
                if (heading && d > 0) continue;
                const std::string lead = !c.lead ? "" : heading ? "日付," : dates[d] + c.lead;
                expected += lead + lines[i] + "\n";
            }
        }
        Result season = Run(std::string(c.command) + " " + words);
        EXPECT_EQ(season.status, 0) << c.command << ": " << season.err;
        EXPECT_EQ(season.out, expected) << c.command;
    }
    // A folder of one day is a season of one day: its rows carry the date.
    Result folder = Run("--table --all --columns 0 " + dir_.Path("one"));
    EXPECT_EQ(Lines(folder.out).at(1).substr(0, 11), "2027-01-03,");
}

// A lone archive of several days is a season; one of one day is the day as always.
TEST_F(SeasonExportTest, AnArchiveOfSeveralDays) {
    std::vector<ZipMember> two, one;
    for (const char* type : {"KYB", "BA"}) {
        for (const char* date : {"261227", "261219"})
            two.push_back({std::string(type) + date + ".txt", ReadSample(type), true});
        one.push_back({std::string(type) + "261219.txt", ReadSample(type), true});
    }
    Result season = Run("--races --tidy " + dir_.File("two.zip", ZipArchive(two)));
    ASSERT_EQ(season.status, 0) << season.err;
    const std::vector<std::string> lines = Lines(season.out);
    ASSERT_EQ(lines.size(), 1u + 2 * 36);
    EXPECT_EQ(lines[1].substr(0, 11), "2026-12-19,");
    EXPECT_EQ(lines[37].substr(0, 11), "2026-12-27,");
    EXPECT_EQ(Run("--races " + dir_.File("one.zip", ZipArchive(one))).out,
              Run("--races " + Day("plain", "261219", {"KYB", "BA"})).out);
}

// What cannot be read is said and gives status 1; the other days are written whole.
TEST_F(SeasonExportTest, DaysThatCannotBeReadAreSaidAndSkipped) {
    const std::string good = Day("a", "261219");
    Day("b", "261220", {"KYB", "BA"});  // no odds file
    dir_.File("b/BAD261223.zip", "PK\x03\x04 not an archive");
    const std::string all = Run("--table --all --tidy --columns 0,1 " + good).out;

    Result table = Run("--table --all --tidy --columns 0,1 " + good + " " + dir_.Path("b") + " " +
                       dir_.Path("KYB261222.txt"));
    EXPECT_EQ(table.status, 1);
    EXPECT_EQ(Lines(table.out).size(), 1 + 2 * (Lines(all).size() - 1)) << table.err;
    EXPECT_NE(table.err.find("cannot read the runner file"), std::string::npos) << table.err;
    EXPECT_NE(table.err.find("1 of 3 days not written"), std::string::npos) << table.err;
    EXPECT_NE(table.err.find("BAD261223.zip"), std::string::npos) << table.err;

    Result odds = Run("--odds --all --tidy " + good + " " + Day("c", "261220", {"KYB", "BA"}));
    EXPECT_EQ(odds.status, 1);
    EXPECT_EQ(odds.out, Run("--odds --all --tidy " + good).out);
    EXPECT_NE(odds.err.find("2026-12-20: no odds file OZ261220.txt"), std::string::npos)
        << odds.err;
    Result lone = Run("--odds --all " + dir_.Path("c/KYB261220.txt"));
    EXPECT_EQ(lone.status, 1);
    EXPECT_EQ(lone.out, "");

    // The same date twice: the first word's day is taken, the other said.
    Result twice = Run("--races " + good + " " + Day("d", "261219"));
    EXPECT_EQ(twice.status, 1);
    EXPECT_EQ(Lines(twice.out).size(), 36u);
    EXPECT_NE(twice.err.find("another day of the same date came first"), std::string::npos);

    Result none = Run("--races " + dir_.Path("config"));
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("no runner file found"), std::string::npos) << none.err;
    Result set = Run("--table --all --column-set 無い " + dir_.Path("a"));
    EXPECT_EQ(set.status, 2);
    EXPECT_EQ(Lines(set.err).size(), 2u) << set.err;  // said once, not for each day
}

}  // namespace

namespace {

// A runner whose key (date, venue, race, horse number) an earlier runner took is said with
// the count and the first keys, and the run ends with status 1, in the tidy table and the
// season database alike; the display form shows the rows as the file has them.
TEST_F(SeasonExportTest, RepeatedKeysAreSaid) {
    std::string kyb = ReadSample("KYB");
    const std::size_t end = kyb.find('\n') + 1;
    kyb.insert(end, kyb.substr(0, end));  // 05 01R's horse 1 twice
    fs::create_directories(dir_.Path("twice"));
    const std::string day = dir_.File("twice/KYB261219.txt", kyb);
    const char* said =
        "1 runner repeats the key (date, venue, race, horse number) of a runner "
        "before (2026-12-19 05 1R 1)";

    Result tidy = Run("--table --all --tidy --columns 0,1 " + day);
    EXPECT_EQ(tidy.status, 1);
    EXPECT_NE(tidy.err.find(said), std::string::npos) << tidy.err;
    EXPECT_EQ(Lines(tidy.out).size(), 1u + 505);  // every row is kept
    Result race = Run("--table 05 01R --tidy " + day);
    EXPECT_EQ(race.status, 1);
    EXPECT_NE(race.err.find(said), std::string::npos) << race.err;
    Result display = Run("--table --all " + day);
    EXPECT_EQ(display.status, 0);
    EXPECT_EQ(display.err, "");

    const std::string db = dir_.Path("twice.sqlite");
    Result exported = Run("--export-db " + db + " " + day);
    EXPECT_EQ(exported.status, 1);
    EXPECT_NE(exported.err.find(said), std::string::npos) << exported.err;
    EXPECT_NE(exported.err.find("the database keeps the last runner of each key"),
              std::string::npos);
    // Written again, the day's repeats count once.
    Result again = Run("--export-db " + db + " " + day + " " + day);
    EXPECT_NE(again.err.find(said), std::string::npos) << again.err;
}

// The generator's stress day repeats horse numbers within a race (50,400 runners, 648 keys):
// the count and the first five keys, in both forms.
TEST_F(SeasonExportTest, TheStressDaysRepeatedKeys) {
    const std::string out = dir_.Path("stress");
    ASSERT_EQ(
        RunShell(std::string(KEBARIO_GEN) + " --days 100 --out '" + out + "' >/dev/null").status,
        0);
    const std::string said =
        "49752 runners repeat the key (date, venue, race, horse number) of a runner before "
        "(the first 5: 2026-12-19 05 1R 1, 2026-12-19 05 1R 2, 2026-12-19 05 1R 3, "
        "2026-12-19 05 1R 4, 2026-12-19 05 1R 5)";
    Result exported = Run("--export-db " + dir_.Path("s.sqlite") + " " + out + "/KYB261219.txt");
    EXPECT_EQ(exported.status, 1);
    EXPECT_NE(exported.err.find(said), std::string::npos) << exported.err;
    Result tidy = Run("--table --all --tidy --columns 0,1 " + out + "/KYB261219.txt");
    EXPECT_EQ(tidy.status, 1);
    EXPECT_NE(tidy.err.find(said), std::string::npos) << tidy.err;
    EXPECT_EQ(Lines(tidy.out).size(), 1u + 50400);
}

}  // namespace
