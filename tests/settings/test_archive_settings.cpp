// What the window keeps of the archive: the folders, the recent days, the race last shown on
// each day and the start's choice.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "data/SettingsStore.h"
#include "settings/ArchiveSettings.h"

namespace {

TEST(ArchiveSettingsTest, FoldersInTheirOrderAndTheRunnerFilesFolderWithoutThem) {
    MemorySettingsStore settings;
    TempDir dir;
    std::filesystem::create_directories(dir.Path("nuvra"));
    const std::string runner = dir.Path("nuvra/KYB261219.txt");
    EXPECT_TRUE(LoadArchiveFolders(settings).empty());
    EXPECT_EQ(ArchiveFoldersOrDefault(settings, runner),
              std::vector<std::string>{dir.Path("nuvra")});
    // Neither a placeholder text nor a runner file in a folder that is gone gives a folder.
    EXPECT_TRUE(ArchiveFoldersOrDefault(settings, "ﾌｧｲﾙを指定してください").empty());
    EXPECT_TRUE(ArchiveFoldersOrDefault(settings, dir.Path("gone/KYB261219.txt")).empty());

    const std::vector<std::string> three = {"/b", "/a/\xFF\xFE", "/c"};  // bytes kept
    SaveArchiveFolders(settings, three);
    EXPECT_EQ(LoadArchiveFolders(settings), three);
    EXPECT_EQ(ArchiveFoldersOrDefault(settings, runner), three);
    SaveArchiveFolders(settings, {"/c"});
    EXPECT_EQ(LoadArchiveFolders(settings), std::vector<std::string>{"/c"});
    EXPECT_EQ(settings.GetText("Archive", "Folder3", "?"), "");  // no stale entry left
    SaveArchiveFolders(settings, {});
    EXPECT_TRUE(LoadArchiveFolders(settings).empty());
}

TEST(ArchiveSettingsTest, RecentDaysNewestFirstOnceADayAndEightAtMost) {
    MemorySettingsStore settings;
    for (int d = 10; d < 20; ++d)
        NoteRecentDay(settings,
                      {"2026-12-" + std::to_string(d), "/n/KYB2612" + std::to_string(d) + ".txt"});
    std::vector<RecentDay> days = LoadRecentDays(settings);
    ASSERT_EQ(days.size(), 8u);
    EXPECT_EQ(days.front(), (RecentDay{"2026-12-19", "/n/KYB261219.txt"}));
    EXPECT_EQ(days.back().date, "2026-12-12");
    // A day opened again moves to the top, from another file if so.
    NoteRecentDay(settings, {"2026-12-15", "/other/KYA261215.txt"});
    days = LoadRecentDays(settings);
    ASSERT_EQ(days.size(), 8u);
    EXPECT_EQ(days[0], (RecentDay{"2026-12-15", "/other/KYA261215.txt"}));
    EXPECT_EQ(days[1].date, "2026-12-19");
    EXPECT_EQ(days.back().date, "2026-12-12");
    NoteRecentDay(settings, {"", "/n/KYB.txt"});  // an undated day is not kept
    EXPECT_EQ(LoadRecentDays(settings), days);
}

// A file dialog's places: each recent day's folder once, newest first; an archive's folder for
// a day read from the archive.
TEST(ArchiveSettingsTest, TheRecentDaysFoldersOnceEachNewestFirst) {
    TempDir dir;
    const std::string zip = dir.File("JRD261226.zip", "PK");
    MemorySettingsStore settings;
    NoteRecentDay(settings, {"2026-12-12", "/a/KYB261212.txt"});
    NoteRecentDay(settings, {"2026-12-13", "/b/\x8B\xA3/KYB261213.txt"});
    NoteRecentDay(settings, {"2026-12-19", "/a/KYB261219.txt"});
    NoteRecentDay(settings, {"2026-12-26", zip + "/KYB261226.txt"});
    const std::vector<RecentFolder> folders = RecentDayFolders(settings);
    ASSERT_EQ(folders.size(), 3u);
    EXPECT_EQ(folders[0].folder, dir.Root());
    EXPECT_EQ(folders[0].date, "2026-12-26");
    EXPECT_EQ(folders[1].folder, "/a");
    EXPECT_EQ(folders[1].date, "2026-12-19");
    EXPECT_EQ(folders[2].folder, "/b/\x8B\xA3");
}

TEST(ArchiveSettingsTest, TheRaceLastShownOnEachDay) {
    MemorySettingsStore settings;
    EXPECT_EQ(LastRaceOf(settings, "2026-12-19"), std::nullopt);
    NoteLastRace(settings, "2026-12-19", {"05:東京", "11R"});
    NoteLastRace(settings, "2026-12-20", {"06:中山", "01R"});
    NoteLastRace(settings, "2026-12-19", {"09:阪神", "12R"});
    EXPECT_EQ(LastRaceOf(settings, "2026-12-19"), (DayRace{"09:阪神", "12R"}));
    EXPECT_EQ(LastRaceOf(settings, "2026-12-20"), (DayRace{"06:中山", "01R"}));
    EXPECT_EQ(settings.GetText("Archive", "DayRaces", ""),
              "2026-12-19|09:阪神|12R\n2026-12-20|06:中山|01R");
    // A text that would break the line is not kept; an unknown venue's empty text is.
    NoteLastRace(settings, "2026-12-21", {"0|5", "11R"});
    EXPECT_EQ(LastRaceOf(settings, "2026-12-21"), std::nullopt);
    NoteLastRace(settings, "2026-12-21", {"", "01R"});
    EXPECT_EQ(LastRaceOf(settings, "2026-12-21"), (DayRace{"", "01R"}));
    // The oldest days go beyond the count.
    for (int i = 0; i < kDayRaceCount; ++i)
        NoteLastRace(settings, "2027-" + std::to_string(1000 + i), {"05:東京", "01R"});
    EXPECT_EQ(LastRaceOf(settings, "2026-12-19"), std::nullopt);
    EXPECT_TRUE(LastRaceOf(settings, "2027-1000"));
}

TEST(ArchiveSettingsTest, ReopeningAtStartIsOnUntilTurnedOff) {
    MemorySettingsStore settings;
    EXPECT_TRUE(ReopensAtStart(settings));
    SetReopensAtStart(settings, false);
    EXPECT_FALSE(ReopensAtStart(settings));
    SetReopensAtStart(settings, true);
    EXPECT_TRUE(ReopensAtStart(settings));
}

}  // namespace
