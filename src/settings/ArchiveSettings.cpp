/*
 * Stores the archive folders, the recent days, the last race of each day and the reopen switch as
 * plain texts and numbers in one settings section. Lists take one of two shapes: numbered keys,
 * or, for the races, a single text with a line per day. The two Note functions load their list,
 * drop the entry of the same date, put the new one first, cut the list to its limit and write it
 * back, so the order of entries is their age. No list is cached between calls; the store holds the
 * only state.
 */
#include "settings/ArchiveSettings.h"

#include <sys/stat.h>

#include "data/DataArchive.h"
#include "data/FileNames.h"
#include "data/SettingsStore.h"

namespace {

constexpr const char* kSection = "Archive";

// Keys count from 1 while the loops count from 0: index 0 of "Folder" gives "Folder1".
std::string Numbered(const char* name, std::size_t i) {
    return name + std::to_string(i + 1);
}

// stat follows symbolic links, so a link to a folder passes; an empty path or a failed stat counts
// as no folder.
bool IsFolder(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "DayRaces": a line a day, "2026-12-19|05:東京|11R".
struct DayRaceLine {
    std::string date;
    DayRace race;
};

// Keeps the order of the lines and skips one with fewer than two bars. In the sample line the bars
// stand at bytes 10 and 20, since 05:東京 takes nine bytes in UTF-8; the venue is then the nine
// bytes from 11. A third bar would stay in the race text.
std::vector<DayRaceLine> ParseDayRaces(std::string_view text) {
    std::vector<DayRaceLine> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::size_t a = line.find('|');
        const std::size_t b = a == std::string_view::npos ? a : line.find('|', a + 1);
        if (b == std::string_view::npos) continue;
        lines.push_back(
            {std::string(line.substr(0, a)),
             {std::string(line.substr(a + 1, b - a - 1)), std::string(line.substr(b + 1))}});
    }
    return lines;
}

// NoteLastRace tests its fields with this before joining them: a bar or a line break inside one
// would shift the fields or split the line when ParseDayRaces reads it back.
bool Plain(std::string_view text) {
    return text.find_first_of("|\n") == std::string_view::npos;
}

}  // namespace

std::vector<std::string> LoadArchiveFolders(SettingsStore& settings) {
    std::vector<std::string> folders;
    const int count = settings.GetInt(kSection, "Folders", 0);
    // The cap of 100 bounds the reads when the stored count is too large; a count of zero or less
    // reads nothing. Empty entries are skipped, so the result can be shorter than the count.
    for (int i = 0; i < count && i < 100; ++i) {
        std::string folder = settings.GetText(kSection, Numbered("Folder", i), "");
        if (!folder.empty()) folders.push_back(std::move(folder));
    }
    return folders;
}

void SaveArchiveFolders(SettingsStore& settings, const std::vector<std::string>& folders) {
    // Read before the new count overwrites it, because the last loop needs it: going from five
    // folders to three empties Folder4 and Folder5.
    const int before = settings.GetInt(kSection, "Folders", 0);
    settings.SetInt(kSection, "Folders", static_cast<int>(folders.size()));
    for (std::size_t i = 0; i < folders.size(); ++i)
        settings.SetText(kSection, Numbered("Folder", i), folders[i]);
    // Those past the end are emptied: a hand-raised count must not bring them back.
    for (std::size_t i = folders.size(); static_cast<int>(i) < before && i < 100; ++i)
        settings.SetText(kSection, Numbered("Folder", i), "");
}

std::vector<std::string> ArchiveFoldersOrDefault(SettingsStore& settings,
                                                 std::string_view lastRunnerPath) {
    std::vector<std::string> folders = LoadArchiveFolders(settings);
    // Stored folders win. The default made below is only returned, not written to the settings.
    if (!folders.empty() || DateFromRunnerPath(lastRunnerPath).empty()) return folders;
    const std::size_t slash = lastRunnerPath.rfind('/');
    if (slash == std::string_view::npos) return folders;
    // A slash at position 0 is kept, so "/KYB261219.txt" gives "/" and not an empty text. For a
    // file inside an archive the cut leaves the archive's own path, which IsFolder refuses when it
    // is a plain file.
    const std::string folder(lastRunnerPath.substr(0, slash == 0 ? 1 : slash));
    if (IsFolder(folder)) folders.push_back(folder);
    return folders;
}

std::vector<RecentDay> LoadRecentDays(SettingsStore& settings) {
    std::vector<RecentDay> days;
    for (std::size_t i = 0; i < kRecentDayCount; ++i) {
        RecentDay day{settings.GetText(kSection, Numbered("RecentDay", i), ""),
                      settings.GetText(kSection, Numbered("RecentFile", i), "")};
        // The first incomplete pair ends the list, so entries have to be stored without gaps.
        if (day.date.empty() || day.runnerPath.empty()) break;
        days.push_back(std::move(day));
    }
    return days;
}

void NoteRecentDay(SettingsStore& settings, const RecentDay& day) {
    if (day.date.empty() || day.runnerPath.empty()) return;
    std::vector<RecentDay> days = LoadRecentDays(settings);
    // Removing the date before the insert keeps one entry per date, with the newest runner path.
    std::erase_if(days, [&](const RecentDay& d) { return d.date == day.date; });
    days.insert(days.begin(), day);
    if (days.size() > kRecentDayCount) days.resize(kRecentDayCount);
    // Writes every slot, not just the filled ones: the emptied slots end the list for
    // LoadRecentDays.
    for (std::size_t i = 0; i < kRecentDayCount; ++i) {
        settings.SetText(kSection, Numbered("RecentDay", i), i < days.size() ? days[i].date : "");
        settings.SetText(kSection, Numbered("RecentFile", i),
                         i < days.size() ? days[i].runnerPath : "");
    }
}

std::optional<DayRace> LastRaceOf(SettingsStore& settings, std::string_view date) {
    // The parsed lines own their strings, so they stay valid after the settings text they were cut
    // from is gone.
    for (const DayRaceLine& line : ParseDayRaces(settings.GetText(kSection, "DayRaces", "")))
        if (line.date == date) return line.race;
    return std::nullopt;
}

void NoteLastRace(SettingsStore& settings, std::string_view date, const DayRace& race) {
    if (date.empty() || !Plain(date) || !Plain(race.venue) || !Plain(race.race)) return;
    const std::string before = settings.GetText(kSection, "DayRaces", "");
    std::vector<DayRaceLine> lines = ParseDayRaces(before);
    // Showing the newest race again changes nothing, so the store is not written.
    if (!lines.empty() && lines.front().date == date && lines.front().race == race) return;
    std::erase_if(lines, [&](const DayRaceLine& line) { return line.date == date; });
    lines.insert(lines.begin(), {std::string(date), race});
    if (lines.size() > kDayRaceCount) lines.resize(kDayRaceCount);
    std::string text;
    for (const DayRaceLine& line : lines)
        text +=
            (text.empty() ? "" : "\n") + line.date + "|" + line.race.venue + "|" + line.race.race;
    settings.SetText(kSection, "DayRaces", text);
}

bool ReopensAtStart(SettingsStore& settings) {
    return settings.GetInt(kSection, "ReopenAtStart", 1) != 0;
}

void SetReopensAtStart(SettingsStore& settings, bool reopen) {
    settings.SetInt(kSection, "ReopenAtStart", reopen ? 1 : 0);
}

std::vector<RecentFolder> RecentDayFolders(SettingsStore& settings) {
    std::vector<RecentFolder> folders;
    for (const RecentDay& day : LoadRecentDays(settings)) {
        std::string file = day.runnerPath;
        // For "/a/day.zip/KYB261219.txt" the archive "/a/day.zip" takes the file's place, so the
        // folder becomes "/a" and not the archive itself.
        if (const std::optional<ArchivePath> split = SplitArchivePath(file)) file = split->archive;
        const std::size_t slash = file.rfind('/');
        if (slash == std::string::npos) continue;
        std::string folder = slash == 0 ? std::string("/") : file.substr(0, slash);
        bool known = false;
        // The days come newest first, so a folder used on several days keeps its newest date.
        for (const RecentFolder& f : folders) known = known || f.folder == folder;
        if (!known) folders.push_back({day.date, std::move(folder)});
    }
    return folders;
}
