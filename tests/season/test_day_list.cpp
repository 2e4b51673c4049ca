// The day list's rules: its rows from a walk of the folders, newest first, completed from an
// index that holds the days as found; the dates a typed text names; the day before and after.
#include <gtest/gtest.h>
#include <utime.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "data/Sjis.h"
#include "season/DayList.h"
#include "season/SeasonDbReader.h"
#include "season/SeasonDbWriter.h"
#include "season/SeasonIndex.h"
#include "store/SqliteLibrary.h"

namespace {

namespace fs = std::filesystem;

// The sample day's files linked under each date (yymmdd); the OZ file only on the first.
std::string SampleDays(TempDir& dir, const std::vector<std::string>& dates) {
    const std::string folder = dir.Path("days");
    fs::create_directories(folder);
    for (const std::string& date : dates)
        for (const char* type : {"KYB", "JO", "TY", "OZ", "BA"}) {
            if (std::string(type) == "OZ" && date != dates.front()) continue;
            // Every link leads to the same 261219 sample, whatever date its name carries. The days
            // therefore hold equal contents and differ by name, which is why a row dated
            // 2026-12-26 shows that the date comes from the file name.
            fs::create_symlink(std::string(KEBARIO_SAMPLES_DIR) + "/" + type + "261219.txt",
                               folder + "/" + type + date + ".txt");
        }
    return folder;
}

TEST(DayListTest, RowsAreTheWalksDaysNewestFirstCompletedFromTheIndex) {
    ASSERT_TRUE(Sqlite());
    TempDir dir;
    const std::string folder = SampleDays(dir, {"261219", "261220", "261226"});
    // The scan lists its days oldest first and the rows turn that round: scan.days[0] is
    // 2026-12-19, which is rows[2]. The indices further down depend on this.
    const ArchiveScan scan = ScanArchive({folder});
    std::vector<DayListRow> rows = DayListRows(scan);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].date, "2026-12-26");
    EXPECT_EQ(rows[0].weekday, "土");
    EXPECT_EQ(rows[0].types, "KYB JO TY BA");
    EXPECT_EQ(rows[2].date, "2026-12-19");
    EXPECT_EQ(rows[2].types, "KYB JO TY OZ BA");
    EXPECT_FALSE(rows[0].indexed);

    // An index of the first two days as found; then the second day's runner file changes.
    const std::string path = dir.Path("season.sqlite");
    {
        // The inner block ends the writer's life before the folder changes and before the reader
        // opens the same file.
        SeasonDbWriter writer;
        ASSERT_TRUE(writer.Open(path)) << writer.Error().english;
        for (const ArchiveDay& day : {scan.days[0], scan.days[1]}) {
            DocFixture doc;
            doc.doc.OnNewDocument();
            ASSERT_TRUE(LoadArchiveDay(doc.doc, day));
            // The day as the scan found it goes along as the last argument, so that the index can
            // later be held against a new scan.
            ASSERT_TRUE(
                writer.WriteDay(doc.doc, fs::path(day.Runner()->path).filename(), nullptr, &day))
                << writer.Error().english;
        }
    }
    // The link has to go first, because copy_file without options fails when its target exists.
    // The copy has the same bytes as the sample, so the day must count as changed by something
    // other than its contents.
    fs::remove(folder + "/KYB261220.txt");
    fs::copy_file(std::string(KEBARIO_SAMPLES_DIR) + "/KYB261219.txt", folder + "/KYB261220.txt");
    // A second scan is needed here: the first one still describes the link, and would match what
    // the index holds.
    const ArchiveScan later = ScanArchive({folder});
    rows = DayListRows(later);
    // One day gets counts and the others stay at zero, which gives the empty text for rows[1]
    // below.
    PutNoteCounts(rows, {{"2026-12-19", {1, 0, 1, 0}}});
    SeasonDbReader index;
    ASSERT_TRUE(index.Open(path)) << index.Error().english;
    ASSERT_TRUE(CompleteFromIndex(rows, later, index));
    EXPECT_FALSE(rows[0].indexed);  // not in the index yet
    EXPECT_FALSE(rows[1].indexed);  // changed since it was written
    ASSERT_TRUE(rows[2].indexed);
    EXPECT_EQ(rows[2].venues, (std::vector<int>{5, 6, 9}));
    EXPECT_EQ(VenuesText(rows[2].venues), "05:東京 06:中山 09:阪神");
    EXPECT_EQ(rows[2].races, 36);
    EXPECT_EQ(rows[2].runners, 504);
    EXPECT_EQ(NotesText(rows[2].notes), "印 ﾒﾓ");
    EXPECT_EQ(NotesText(rows[1].notes), "");
}

// A folder named in Shift-JIS ("競馬" in code page 932): its day is found and keeps the bytes.
TEST(DayListTest, AFolderNamedInShiftJisKeepsItsBytes) {
    TempDir dir;
    const std::string folder = dir.Path("\x8B\xA3\x94\x6E");
    fs::create_directories(folder);
    fs::create_symlink(std::string(KEBARIO_SAMPLES_DIR) + "/KYB261219.txt",
                       folder + "/KYB261219.txt");
    // The scan starts at the parent folder, so the walk has to go down through the Shift-JIS name
    // to reach the file.
    const std::vector<DayListRow> rows = DayListRows(ScanArchive({dir.Root()}));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].runnerPath, folder + "/KYB261219.txt");
    // Conversion to UTF-8 is for showing; the stored path stays in raw bytes, since those are what
    // opens the file. Just the ending is compared, because the temporary folder in front varies.
    EXPECT_TRUE(ShownPathUtf8(rows[0].runnerPath).ends_with("/競馬/KYB261219.txt"));
}

TEST(DayListTest, TextsOfVenuesAndNotes) {
    EXPECT_EQ(VenuesText({}), "");
    // A code without a known name, like 42, is shown as its bare number.
    EXPECT_EQ(VenuesText({1, 10, 42}), "01:札幌 10:小倉 42");
    EXPECT_EQ(NotesText({0, 1, 0, 0}), "ﾒﾓ");
    // The second and third counts share one word: {0, 0, 2, 3} gives ﾒﾓ from the third and 指数 from
    // the fourth, and both together still give ﾒﾓ once.
    EXPECT_EQ(NotesText({0, 0, 2, 3}), "ﾒﾓ 指数");
    EXPECT_EQ(NotesText({3, 1, 0, 1}), "印 ﾒﾓ 指数");
}

TEST(DayListTest, ATypedTextNamesDatesByTheirBeginnings) {
    // A typed text matches when it begins the date written as 2026-12-19, 20261219, 261219 or
    // 1219. So "12" matches through the month, while "19" begins none of these forms, and "12-19"
    // fails because hyphens belong to the form with the full year.
    const struct {
        const char* typed;
        bool matches;
    } cases[] = {
        {"1219", true},     {"12", true},     {"2026-12", true}, {"2026-12-19", true},
        {"20261219", true}, {"261219", true}, {"2026", true},    {"1220", false},
        {"2026-11", false}, {"19", false},    {"", false},       {"2026-12-190", false},
        {"12-19", false},   {"x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateMatchesTyped("2026-12-19", c.typed), c.matches) << c.typed;
    EXPECT_FALSE(DateMatchesTyped("", "1"));
}

TEST(DayListTest, TheDayBeforeAndAfterAnyDate) {
    ArchiveScan scan;
    // Just the dates are filled in, in the oldest-first order that a scan has.
    for (const char* date : {"2026-12-19", "2026-12-20", "2027-01-05"})
        scan.days.push_back({date, {}, false, {}});
    const struct {
        const char* date;
        int step;
        const char* found;  // null: none
    } cases[] = {
        {"2026-12-20", 1, "2027-01-05"},  {"2026-12-20", -1, "2026-12-19"},
        {"2026-12-19", -1, nullptr},      {"2027-01-05", 1, nullptr},
        {"2026-12-25", 1, "2027-01-05"},  // between two days, not one itself
        {"2026-12-25", -1, "2026-12-20"}, {"2026-01-01", -1, nullptr},
        {"2026-01-01", 1, "2026-12-19"},  {"2028-01-01", -1, "2027-01-05"},
    };
    for (const auto& c : cases) {
        // The date need not be one of the scan's days: from 2026-12-25, step 1 finds the next
        // later day, 2027-01-05, and step -1 the nearest earlier one, 2026-12-20.
        const ArchiveDay* day = NeighbourDay(scan, c.date, c.step);
        // A null expectation is compared as a pointer. In the other branch "none" stands in for a
        // missing day, so that the check fails with a message instead of reading through null.
        if (!c.found)
            EXPECT_EQ(day, nullptr) << c.date << " " << c.step;
        else
            EXPECT_EQ(day ? day->date : "none", c.found) << c.date << " " << c.step;
    }
    EXPECT_EQ(NeighbourDay(ArchiveScan(), "2026-12-19", 1), nullptr);
}

}  // namespace
