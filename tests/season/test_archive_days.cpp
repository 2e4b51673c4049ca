// The days of the archive folders, found by the files' names, and what a pass over them does
// to the index.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ArchiveWriters.h"
#include "CoreTestSupport.h"
#include "season/ArchiveDays.h"
#include "season/SeasonDbReader.h"
#include "season/SeasonIndex.h"

namespace {

namespace fs = std::filesystem;

TEST(DayFileNameTest, TypeAndDateFromTheName) {
    struct Case {
        const char* name;
        bool day;
        FileType type;
        bool kyb;
        const char* date;
    };
    const Case cases[] = {
        {"KYB261219.txt", true, kKya, true, "2026-12-19"},
        {"KYA261219.txt", true, kKya, false, "2026-12-19"},
        {"JO270109.txt", true, kJo, false, "2027-01-09"},
        {"TY261219b.txt", true, kTy, false, "2026-12-19"},  // a suffix after the date
        {"OZ261219", true, kOz, false, "2026-12-19"},
        {"BA261219.TXT", true, kBa, false, "2026-12-19"},
        {"ZEA261219.txt", false, kKya, false, ""},   // not used
        {"KYC261219.txt", false, kKya, false, ""},   // no such type
        {"KYB261319.txt", false, kKya, false, ""},   // month 13
        {"KYB26121.txt", false, kKya, false, ""},    // five digits
        {"KYB2612190.txt", false, kKya, false, ""},  // seven digits
        {"kyb261219.txt", false, kKya, false, ""},   // the prefix is upper case
        {"notes.txt", false, kKya, false, ""},
        {"KYB261219.dat", true, kKya, true, "2026-12-19"},
        // What is written beside a day: a table saved under the runner file's name, a
        // partial download, a spreadsheet's copy.
        {"KYB261219.txt.csv", false, kKya, false, ""},
        {"KYB261219.txt.part", false, kKya, false, ""},
        {"KYB261219.CSV", false, kKya, false, ""},
        {"OZ261219b.pdf", false, kKya, false, ""},
        // An editor's backup of the day, older than its time says.
        {"KYB261219.txt~", false, kKya, false, ""},
        {"JO261219~", false, kKya, false, ""},
        {"KYB261219.orig", false, kKya, false, ""},
    };
    for (const Case& c : cases) {
        const std::optional<DayFileName> kind = ParseDayFileName(c.name);
        ASSERT_EQ(kind.has_value(), c.day) << c.name;
        if (!kind) continue;
        EXPECT_EQ(kind->type, c.type) << c.name;
        EXPECT_EQ(kind->kyb, c.kyb) << c.name;
        EXPECT_EQ(kind->date, c.date) << c.name;
    }
}

class ArchiveDaysTest : public ::testing::Test {
  protected:
    // An empty file at `relative`, with its modification time `mtime`.
    std::string Put(const std::string& relative, std::int64_t mtime = 1700000000,
                    const std::string& content = "x") {
        const fs::path path = dir_.Path(relative);
        fs::create_directories(path.parent_path());
        dir_.File(relative, content);
        const utimbuf times{static_cast<time_t>(mtime), static_cast<time_t>(mtime)};
        ::utime(path.c_str(), &times);
        return path.string();
    }
    TempDir dir_;
};

TEST_F(ArchiveDaysTest, ADayIsItsDateWithItsFilesWhereverTheyAre) {
    const std::string kya = Put("2026/12/KYA261219.txt");
    const std::string kyb = Put("2026/12/KYB261219.txt");
    const std::string jo = Put("other/JO261219.txt");
    const std::string oldTy = Put("2026/12/TY261219.txt", 1700000000);
    const std::string newTy = Put("later/TY261219.txt", 1700009000);
    Put("2026/12/KYA261220.txt");
    Put("2026/12/OZ261221.txt");  // no runner file: no day
    Put("2026/12/readme.txt");
    const ArchiveScan scan = ScanArchive({dir_.Path("")});
    ASSERT_EQ(scan.days.size(), 2u);
    const ArchiveDay& day = scan.days[0];
    EXPECT_EQ(day.date, "2026-12-19");
    ASSERT_TRUE(day.Runner());
    EXPECT_EQ(day.Runner()->path, kyb);  // KYB over KYA
    EXPECT_TRUE(day.kyb);
    EXPECT_EQ(day.files[kJo]->path, jo);
    EXPECT_EQ(day.files[kTy]->path, newTy);  // the newer copy
    EXPECT_EQ(day.files[kTy]->mtime, 1700009000);
    EXPECT_FALSE(day.files[kOz]);
    EXPECT_EQ(day.TypesText(), "KYB JO TY");
    ASSERT_EQ(day.notes.size(), 1u);
    EXPECT_NE(day.notes[0].find("TY261219.txt: 2 か所"), std::string::npos) << day.notes[0];
    EXPECT_EQ(scan.days[1].date, "2026-12-20");
    EXPECT_EQ(scan.days[1].TypesText(), "KYA");
    EXPECT_EQ(scan.orphans, std::vector<std::string>{"2026-12-21"});
    EXPECT_EQ(scan.Find("2026-12-20"), &scan.days[1]);
    EXPECT_EQ(scan.Find("2026-12-22"), nullptr);
    (void)kya;
    (void)oldTy;
}

TEST_F(ArchiveDaysTest, LoopsDepthAndMissingRootsArePassedOverAndCounted) {
    Put("a/KYB261219.txt");
    fs::create_directory_symlink(dir_.Path("a"), dir_.Path("a/back"));  // a loop
    std::string deep = "a";
    for (int i = 0; i < 10; ++i) deep += "/d";
    Put(deep + "/KYB261220.txt");
    ArchiveScanOptions options;
    options.maxDepth = 4;
    const ArchiveScan scan = ScanArchive({dir_.Path("a"), dir_.Path("gone")}, options);
    ASSERT_EQ(scan.days.size(), 1u);
    EXPECT_EQ(scan.days[0].date, "2026-12-19");
    EXPECT_EQ(scan.loops, 1);
    EXPECT_EQ(scan.tooDeep, 1);
    ASSERT_EQ(scan.messages.size(), 1u);
    EXPECT_NE(scan.messages[0].japanese.find("gone: 見つかりません"), std::string::npos);
    // What was not walked is not covered: a day kept from there is not taken out.
    EXPECT_TRUE(scan.Covers(dir_.Path("a/KYB261219.txt")));
    EXPECT_FALSE(scan.Covers(dir_.Path("gone/KYB261219.txt")));
    EXPECT_FALSE(scan.Covers(dir_.Path(deep + "/KYB261220.txt")));
    EXPECT_FALSE(scan.Covers(dir_.Path("elsewhere/KYB261219.txt")));
}

TEST_F(ArchiveDaysTest, AnUnreadableFolderIsCountedAndTheRestFound) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder";
    Put("open/KYB261219.txt");
    Put("closed/KYB261220.txt");
    fs::permissions(dir_.Path("closed"), fs::perms::none);
    const ArchiveScan scan = ScanArchive({dir_.Path("")});
    fs::permissions(dir_.Path("closed"), fs::perms::owner_all);
    EXPECT_EQ(scan.unreadableFolders, 1);
    ASSERT_EQ(scan.days.size(), 1u);
    EXPECT_FALSE(scan.Covers(dir_.Path("closed/KYB261220.txt")));
}

TEST_F(ArchiveDaysTest, AnIncrementalPlanWritesWhatChangedAndTakesOutWhatIsGone) {
    Put("KYB261219.txt");
    Put("JO261219.txt");
    Put("KYB261220.txt");
    const std::string changed = Put("KYB261226.txt");
    const ArchiveScan first = ScanArchive({dir_.Path("")});
    // What the index keeps after writing those days, and a day whose files are gone since.
    std::vector<IndexedFile> kept;
    for (const ArchiveDay& day : first.days)
        for (FileType type : {kKya, kJo})
            if (day.files[type])
                kept.push_back({day.date, type == kKya ? "KYB" : "JO", *day.files[type]});
    kept.push_back({"2026-12-12", "KYB", {dir_.Path("KYB261212.txt"), 1, 1700000000, {}}});
    kept.push_back({"2026-11-01", "KYB", {"/somewhere/else/KYB261101.txt", 1, 1, {}}});
    Put("KYB261226.txt", 1700000500, "changed");
    Put("KYB261227.txt");
    fs::remove(dir_.Path("JO261219.txt"));
    const ArchiveScan second = ScanArchive({dir_.Path("")});
    const IndexPlan plan = PlanIndex(second, kept, true);
    std::vector<std::string> written;
    for (const ArchiveDay* day : plan.write) written.push_back(day->date);
    // 12-19 lost its JO, 12-26 changed, 12-27 is new; 12-20 is as it was.
    EXPECT_EQ(written, (std::vector<std::string>{"2026-12-19", "2026-12-26", "2026-12-27"}));
    EXPECT_EQ(plan.unchanged, 1);
    // The day under another folder is not this pass's to take out.
    EXPECT_EQ(plan.remove, std::vector<std::string>{"2026-12-12"});
    const IndexPlan whole = PlanIndex(second, kept, false);
    EXPECT_EQ(whole.write.size(), 4u);
    EXPECT_TRUE(whole.remove.empty());
    (void)changed;
}

// Archives count as folders: their members are a day's files, a member that would leave the
// archive and a broken-off download are said, and the rest still counts.
TEST_F(ArchiveDaysTest, ArchivesHoldDaysAsFoldersDo) {
    fs::create_directories(dir_.Path("dl"));
    dir_.File("dl/DAY261219.zip", ZipArchive({{"KYB261219.txt", "a"},
                                              {"sub/JO261219.txt", "b", true},
                                              {"../TY261219.txt", "c"},
                                              {"readme.txt", "d"}}));
    dir_.File("dl/DAY261220.lzh",
              LzhArchive({{"KYA261220.txt", "e"}, {"data\\OZ261220.txt", "f"}}));
    dir_.File("dl/DAY261226.zip", TruncatedZip({{"KYB261226.txt", std::string(4000, 'g')},
                                                {"JO261226.txt", std::string(4000, 'h')}},
                                               4100));
    Put("dl/TY261219.txt");
    const ArchiveScan scan = ScanArchive({dir_.Path("dl")});
    ASSERT_GE(scan.days.size(), 2u);
    const ArchiveDay* first = scan.Find("2026-12-19");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Runner()->path, dir_.Path("dl/DAY261219.zip/KYB261219.txt"));
    EXPECT_EQ(first->Runner()->archive, dir_.Path("dl/DAY261219.zip"));
    EXPECT_EQ(first->files[kJo]->path, dir_.Path("dl/DAY261219.zip/sub/JO261219.txt"));
    EXPECT_EQ(first->files[kTy]->path, dir_.Path("dl/TY261219.txt"));  // not the ".." member
    const ArchiveDay* second = scan.Find("2026-12-20");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->TypesText(), "KYA OZ");
    std::string said;
    for (const BilingualText& message : scan.messages) said += message.japanese + "\n";
    EXPECT_NE(said.find("DAY261219.zip: ../TY261219.txt"), std::string::npos) << said;
    EXPECT_NE(said.find("DAY261226.zip: 書庫を最後まで読めません"), std::string::npos) << said;
    ASSERT_EQ(scan.archives.size(), 3u);
    // A damaged archive is not covered: what it held is not taken out of an index.
    EXPECT_FALSE(scan.Covers(dir_.Path("dl/DAY261226.zip/JO261226.txt")));
    EXPECT_TRUE(scan.Covers(dir_.Path("dl/DAY261219.zip/KYB261219.txt")));
    // An archive the index knows unchanged is not opened again.
    ArchiveScanOptions options;
    int asked = 0;
    options.knownArchive = [&](const std::string&, std::uint64_t,
                               std::int64_t) -> std::optional<std::vector<DayFile>> {
        ++asked;
        return std::vector<DayFile>{};
    };
    const ArchiveScan known = ScanArchive({dir_.Path("dl")}, options);
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(known.messages.empty());
    ASSERT_EQ(known.days.size(), 0u);  // the TY alone is no day
}

TEST(WeekdayTest, TheDayOfTheWeek) {
    EXPECT_EQ(WeekdayText("2026-12-19"), "土");
    EXPECT_EQ(WeekdayText("2026-12-20"), "日");
    EXPECT_EQ(WeekdayText("2027-01-03"), "日");
    EXPECT_EQ(WeekdayText("2024-02-29"), "木");
    EXPECT_EQ(WeekdayText("2026-13-01"), "");
    EXPECT_EQ(WeekdayText(""), "");
}

}  // namespace
