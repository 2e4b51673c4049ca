#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SettingsStore;

// What the window keeps of the fan's archive in the settings, section "Archive": the archive
// folders, the days opened last, the race last shown on each day, and whether a start without
// a file opens the last day again. Paths are the file system's bytes.

// The folders in the order the fan gave them ("Folders" and "Folder1" ...).
std::vector<std::string> LoadArchiveFolders(SettingsStore& settings);
void SaveArchiveFolders(SettingsStore& settings, const std::vector<std::string>& folders);
// The folders stored, or else the folder of the last runner file when there is one (a path
// that names no runner file gives none).
std::vector<std::string> ArchiveFoldersOrDefault(SettingsStore& settings,
                                                 std::string_view lastRunnerPath);

// A day opened: its date and its runner file.
struct RecentDay {
    std::string date;  // 2026-12-19
    std::string runnerPath;
    friend bool operator==(const RecentDay&, const RecentDay&) = default;
};
constexpr int kRecentDayCount = 8;
// Newest first ("RecentDay1", "RecentFile1" ...).
std::vector<RecentDay> LoadRecentDays(SettingsStore& settings);
// Puts the day first; an earlier entry of its date goes, and the ninth.
void NoteRecentDay(SettingsStore& settings, const RecentDay& day);
// The folders of the recent days, newest first, each once: where the runner file is, or the
// archive holding it (a file dialog's places).
struct RecentFolder {
    std::string date;
    std::string folder;
};
std::vector<RecentFolder> RecentDayFolders(SettingsStore& settings);

// The race shown last on a day, as the race-choice lists name it (UTF-8: "05:東京", "11R").
struct DayRace {
    std::string venue;
    std::string race;
    friend bool operator==(const DayRace&, const DayRace&) = default;
};
// The days of the last few hundred races shown are kept ("DayRaces", newest first).
constexpr int kDayRaceCount = 200;
std::optional<DayRace> LastRaceOf(SettingsStore& settings, std::string_view date);
void NoteLastRace(SettingsStore& settings, std::string_view date, const DayRace& race);

// On by default ("ReopenAtStart").
bool ReopensAtStart(SettingsStore& settings);
void SetReopensAtStart(SettingsStore& settings, bool reopen);
