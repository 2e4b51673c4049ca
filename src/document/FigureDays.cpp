/*
 * Runner files are sorted by the race date in their names when the object is built, and a day's
 * file is opened only when its date is first asked for. That reading goes through a temporary
 * document, whose records become a map of horse names by venue, race and horse number. The result,
 * or its absence, is kept, so later questions open no file.
 */
#include "document/FigureDays.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "data/DataArchive.h"
#include "data/FileNames.h"
#include "data/KeyedCsv.h"
#include "data/Marks.h"
#include "data/SettingsStore.h"
#include "data/Sjis.h"
#include "document/NuvraDoc.h"

namespace {

// The name as the notes keep it, and without leading blanks too, as a CSV cell is read.
std::string TrimmedName(std::string_view sjis) {
    return std::string(keyed_csv::Trimmed(Utf8FromSjis(sjis)));
}

std::string_view FileNameOf(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool IsRunnerFileName(std::string_view name) {
    // The order of the tests matters: substr(9) throws on a name under nine characters, so the
    // prefix and date tests come first.
    return (name.starts_with("KYA") || name.starts_with("KYB")) &&
           !RaceDateOfRunnerFile(name).empty() && IsDataFileTail(name.substr(9));
}

std::optional<DayRunners> ReadRunners(const std::string& path, Notifier& notifier) {
    MemorySettingsStore settings;  // the user's settings are not this reading's
    // The document saves its settings when destroyed, which here reaches only the memory store.
    CNuvraDoc doc(settings, notifier);
    doc.Day().kyaVariant = FileNameOf(path).starts_with("KYB") ? 2 : 1;
    if (!doc.ReadDataFile(path, kKya)) return std::nullopt;
    return DayRunnersOf(doc);
}

}  // namespace

DayRunners DayRunnersOf(const CNuvraDoc& doc) {
    DayRunners day;
    // A venue code of 50, race code ending in 11 and horse number of 120 give the key (5, 11, 12).
    // For a repeated key emplace keeps the first runner.
    for (const RunnerRecord& r : doc.Day().runners)
        day.runners.emplace(
            std::tuple(r.venueCode / 10, static_cast<int>(r.raceCode % 100), r.horseNumber / 10),
            TrimmedName(r.horseName.view()));
    return day;
}

FigureDays::FigureDays(const std::vector<std::string>& paths, Notifier& notifier)
    : notifier_(notifier) {
    namespace fs = std::filesystem;
    for (const std::string& path : paths) {
        std::error_code error;
        // An archive holds its days as a folder does.
        if (IsArchiveName(path) && FileExists(path)) {
            std::vector<std::string> found;
            for (const ArchiveMember& member : ListArchive(path).members)
                if (IsRunnerFileName(FileNameOf(member.name)))
                    found.push_back(path + "/" + member.name);
            std::sort(found.begin(), found.end());
            for (const std::string& file : found)
                files_[RaceDateOfRunnerFile(file)].push_back(file);
            continue;
        }
        // A path that does not exist also lands here and is filed by its name alone; its absence
        // shows only when the day is read.
        if (!fs::is_directory(path, error)) {
            const std::string date = RaceDateOfRunnerFile(path);
            if (date.empty())
                undated_.push_back(path);
            else
                files_[date].push_back(path);
            continue;
        }
        std::vector<std::string> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(path, error))
            if (entry.is_regular_file(error) && IsRunnerFileName(entry.path().filename().string()))
                found.push_back(entry.path().string());
        // Directory order is unspecified, and RunnersOf tries files in list order. Sorted, a
        // folder's KYA file comes before its KYB file of the same date.
        std::sort(found.begin(), found.end());
        for (const std::string& file : found) files_[RaceDateOfRunnerFile(file)].push_back(file);
    }
}

void FigureDays::Add(const std::string& isoDate, DayRunners runners) {
    // Replaces even a failed reading, and changes what a pointer from RunnersOf for this date
    // points to.
    read_[isoDate] = std::move(runners);
}

const DayRunners* FigureDays::RunnersOf(const std::string& isoDate) {
    // The empty entry goes in before any reading, so a date that fails is not tried or reported
    // again.
    auto [it, added] = read_.try_emplace(isoDate);
    if (added) {
        const auto files = files_.find(isoDate);
        if (files != files_.end())
            for (const std::string& file : files->second)
                if ((it->second = ReadRunners(file, notifier_))) break;
    }
    return it->second ? &*it->second : nullptr;
}

DayRunnersLookup FigureDays::Lookup() {
    return [this](const std::string& isoDate) { return RunnersOf(isoDate); };
}

std::vector<std::string> FigureDays::Dates() const {
    std::vector<std::string> dates;
    for (const auto& [date, files] : files_) dates.push_back(date);
    // Dates asked for in vain have an empty entry in read_ and are left out.
    for (const auto& [date, runners] : read_)
        if (runners && !files_.count(date)) dates.push_back(date);
    std::sort(dates.begin(), dates.end());
    return dates;
}
