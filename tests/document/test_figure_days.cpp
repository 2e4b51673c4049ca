// The days' runners the fan's figures are matched against: from the document's day, and from
// runner files found in folders by their names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ArchiveWriters.h"
#include "CoreTestSupport.h"
#include "data/Sjis.h"
#include "document/FigureDays.h"

namespace {

// Runners of race `race` (a race code such as "265311") at venue `venue`, named as given.
std::string Runners(const char* venue, const char* race, const std::vector<std::string>& names,
                    std::size_t width = kRunnerWidth) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Horse numbers count from 1 and need two digits: index 8 gives "09", index 9 gives "10".
        // A list of up to 99 names keeps the key at ten bytes.
        const std::string number = (i < 9 ? "0" : "") + std::to_string(i + 1);
        std::string line(width, ' ');
        line.replace(0, 10, std::string(venue) + race + number);
        // Replaces as many blanks as the name has bytes, so the line keeps its width as long as
        // the name fits behind byte 18.
        line.replace(18, names[i].size(), names[i]);
        out += line + "\r\n";
    }
    return out;
}

// The key is venue, race number and horse number as integers: "05", "265311", "01" becomes {5, 11,
// 1}. The name comes out as UTF-8 without the full-width blanks around it, while the blank inside
// "HORSE 2" stays.
TEST(FigureDays, TheDocumentsDayKeyedAsTheNotes) {
    DocFixture f;
    TempDir dir;
    const std::string path = dir.File(
        "KYA261219.txt", Runners("05", "265311", {Sjis("\u3000アオゾラ\u3000\u3000"), "HORSE 2"}) +
                             Runners("06", "265601", {"X"}));
    ASSERT_TRUE(f.doc.ReadDataFile(path, kKya));
    const DayRunners day = DayRunnersOf(f.doc);
    EXPECT_EQ(day.runners,
              (std::map<std::tuple<int, int, int>, std::string>{
                  {{5, 11, 1}, "アオゾラ"}, {{5, 11, 2}, "HORSE 2"}, {{6, 1, 1}, "X"}}));
}

TEST(FigureDays, FindsRunnerFilesByTheirNamesAndReadsEachDayOnce) {
    TempDir dir;
    const std::string folder = dir.Path("season");
    std::filesystem::create_directories(folder + "/sub");
    auto put = [&](const std::string& name, const std::string& content) {
        // Binary mode keeps the "\r\n" as written. The stream is a temporary, so the file is
        // closed and complete when the statement ends.
        std::ofstream(folder + "/" + name, std::ios::binary) << content;
    };
    put("KYA261219.txt", Runners("05", "265311", {"A1", "A2"}));
    // A KYB file has the wider line; its runners must be found at the same places as those of a
    // KYA file.
    put("KYB261220.txt", Runners("06", "265601", {"B1"}, kExtendedRunnerWidth));
    put("JO261221.txt", Runners("05", "265311", {"NOT A RUNNER FILE"}));
    // Named like a runner file but without a date: found in a folder, it is neither a day nor
    // listed among the undated.
    put("KYAnotes.txt", "");
    put("sub/KYA261222.txt", Runners("05", "265311", {"IN A SUBFOLDER"}));
    // Two files of one day: the first that reads is taken.
    const std::string empty = dir.File("KYA261227.txt", "");
    // Never created. It stands before the other file of the same day in the list, so it is tried
    // first.
    const std::string missing = dir.Path("KYA261223.txt");
    const std::string other = dir.File("KYA261223b.txt", Runners("09", "265912", {"C1"}));
    const std::string undated = dir.File("runners.txt", Runners("05", "265311", {"U"}));

    RecordingNotifier notifier;
    FigureDays days({folder, missing, other, undated, empty}, notifier);
    // The dates come from the names, sorted and without doubles. The missing file's day is listed,
    // since nothing has been opened yet.
    EXPECT_EQ(days.Dates(),
              (std::vector<std::string>{"2026-12-19", "2026-12-20", "2026-12-23", "2026-12-27"}));
    // A file named directly is reported when its name has no date, unlike KYAnotes.txt in the
    // folder.
    EXPECT_EQ(days.Undated(), std::vector{undated});

    const DayRunners* first = days.RunnersOf("2026-12-19");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->runners.size(), 2u);
    EXPECT_EQ(first->runners.at({5, 11, 2}), "A2");
    const DayRunners* extended = days.RunnersOf("2026-12-20");
    ASSERT_NE(extended, nullptr);
    EXPECT_EQ(extended->runners.at({6, 1, 1}), "B1");
    // Still silent after two days were read: a file is opened when its day is first asked for, so
    // the missing one has not been noticed.
    EXPECT_TRUE(notifier.messages.empty());
    const DayRunners* fallback = days.RunnersOf("2026-12-23");
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->runners.at({9, 12, 1}), "C1");
    EXPECT_EQ(notifier.messages.size(), 1u);  // the missing file was told
    // An empty runner file is a day without runners.
    ASSERT_NE(days.RunnersOf("2026-12-27"), nullptr);
    EXPECT_TRUE(days.RunnersOf("2026-12-27")->runners.empty());
    // The 21st has just a JO file and the 22nd lies in a subfolder, which is not searched. An
    // unknown day gives null, unlike the empty day above.
    EXPECT_EQ(days.RunnersOf("2026-12-21"), nullptr);
    EXPECT_EQ(days.RunnersOf("2026-12-22"), nullptr);

    // Kept: the file is not read again.
    std::filesystem::remove(folder + "/KYA261219.txt");
    // The same pointer as before, with the file deleted: the day was answered from memory, and
    // Lookup goes through the same store.
    EXPECT_EQ(days.RunnersOf("2026-12-19"), first);
    EXPECT_EQ(days.Lookup()("2026-12-19"), first);
    // A day added is taken as it is, and counts among the dates.
    days.Add("2026-12-26", DayRunners{{{{1, 1, 1}, "Z"}}});
    EXPECT_EQ(days.Lookup()("2026-12-26")->runners.at({1, 1, 1}), "Z");
    // The added 26th is sorted in before the 27th, so the last date stays and the count rises from
    // four to five.
    EXPECT_EQ(days.Dates().back(), "2026-12-27");
    EXPECT_EQ(days.Dates().size(), 5u);
}

TEST(FigureDays, MatchAFiguresCsvOverTwoDays) {
    TempDir dir;
    dir.File("KYA261219.txt", Runners("05", "265311", {Sjis("アオゾラ"), "B"}));
    dir.File("KYA261220.txt", Runners("06", "265601", {"C"}));
    RecordingNotifier notifier;
    FigureDays days({dir.Root()}, notifier);
    // The figures name a day in six digits and a race as "11" or "1", and both must meet the keys
    // of the runner files. The third line's day has no runner file: it is reported as a missing
    // day and stays out of the imported dates.
    const FigureCsvResult r = ReadFigureCsv(
        "日付,場,R,馬名,S\n261219,05,11,アオゾラ,1\n261220,06,1,C,2\n261221,06,1,C,3\n", "",
        days.Lookup());
    EXPECT_EQ(r.report.matched, 2u);
    EXPECT_EQ(r.report.missingDays, std::vector<std::string>{"2026-12-21"});
    EXPECT_EQ(r.import.dates, (std::vector<std::string>{"2026-12-19", "2026-12-20"}));
}

// An archive stands for its runner files as a folder does: each day read out of it.
TEST(FigureDays, AnArchiveHoldsItsDaysAsAFolder) {
    TempDir dir;
    // The runner files lie in folders inside the archive and are found there, though a subfolder
    // on disk is not searched. One entry is deflated, so unpacking is covered too, and the JO
    // entry must not add a day.
    const std::string zip = dir.File(
        "season.zip",
        ZipArchive({{.name = "1219/KYA261219.txt", .data = Runners("05", "265311", {"A1", "A2"})},
                    {.name = "1220/KYB261220.txt",
                     .data = Runners("06", "265601", {"B1"}, kExtendedRunnerWidth),
                     .deflated = true},
                    {.name = "1220/JO261220.txt", .data = "not a runner file\r\n"}}));
    RecordingNotifier notifier;
    FigureDays days({zip}, notifier);
    EXPECT_EQ(days.Dates(), (std::vector<std::string>{"2026-12-19", "2026-12-20"}));
    EXPECT_TRUE(days.Undated().empty());
    const DayRunners* first = days.RunnersOf("2026-12-19");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->runners.size(), 2u);
    const DayRunners* second = days.RunnersOf("2026-12-20");
    ASSERT_NE(second, nullptr);
    // Read from the deflated entry with the wider line, so both the unpacking and the line width
    // must be right for the name to match.
    EXPECT_EQ(second->runners.at({6, 1, 1}), "B1");
    EXPECT_TRUE(notifier.messages.empty());
}

}  // namespace
