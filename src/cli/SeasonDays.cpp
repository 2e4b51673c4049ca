#include "cli/SeasonDays.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "cli/CommandLine.h"
#include "cli/HeadlessDay.h"
#include "cli/StandardOutput.h"
#include "data/DataArchive.h"
#include "data/FileNames.h"
#include "data/Marks.h"
#include "items/ColumnCatalog.h"

SeasonDays::SeasonDays(const std::vector<std::string>& words) {
    std::vector<std::string> roots;
    for (const std::string& word : words) {
        struct stat st {};
        const bool exists = ::stat(word.c_str(), &st) == 0;
        if (exists &&
            (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && IsArchiveName(FileName(word)))))
            roots.push_back(word);
        else
            days_.push_back({RaceDateOfRunnerFile(word), word, nullptr});
    }
    if (!roots.empty()) scan_ = ScanArchive(roots);
    for (const ArchiveDay& day : scan_.days) days_.push_back({day.date, {}, &day});
    // A lone archive of one day (or of none: its fault is said as it always was) is that day.
    const bool loneArchive = words.size() == 1 && roots.size() == 1 &&
                             !std::filesystem::is_directory(roots.front()) &&
                             scan_.days.size() <= 1;
    season_ = words.size() > 1 || (!roots.empty() && !loneArchive);
    std::stable_sort(days_.begin(), days_.end(),
                     [](const Day& a, const Day& b) { return a.date < b.date; });
    // The same date from two words: the first is taken, the other said and passed over.
    std::set<std::string> dates;
    std::vector<Day> kept;
    for (Day& day : days_) {
        if (!day.date.empty() && !dates.insert(day.date).second)
            repeated_.push_back(day.Name());
        else
            kept.push_back(std::move(day));
    }
    days_ = std::move(kept);
}

std::string SeasonDays::Day::Name() const {
    const std::string file = FileName(found ? found->Runner()->path : runnerFile);
    return date.empty() ? file : date + " " + file;
}

int SeasonDays::Visit(const CommandLine& line, const std::function<void(HeadlessDay&)>& prepare,
                      const std::function<bool(HeadlessDay&)>& each) const {
    CommandLine dayLine = line;
    if (line.columnSet) {
        // Looked up once: a name that is not there would fail every day alike.
        QtSettingsStore store{true};
        const std::vector<NamedColumnSet> sets = LoadColumnSets(store);
        const NamedColumnSet* set = FindColumnSet(sets, *line.columnSet);
        if (!set)
            return FailUsage({"その名前の列セットはありません: " + *line.columnSet,
                              "no column set of that name: " + *line.columnSet});
        dayLine.columns = ParseColumnString(set->stored);
        dayLine.columnSet.reset();
    }
    int failed = 0;
    bool unread = false;  // a runner file that could not be read
    for (const Day& entry : days_) {
        if (StandardOutputFailed()) break;  // nobody reads the rest
        dayLine.runnerFile = entry.runnerFile;
        auto day = std::make_unique<HeadlessDay>();
        prepare(*day);
        day->notifier.NameDay(entry.date);
        const bool loaded = day->Load(dayLine, std::nullopt, entry.found);
        unread = unread || !loaded;
        if (!loaded || !each(*day)) ++failed;
    }
    const bool passedOver = SayPassedOver(scan_);
    for (const std::string& name : repeated_)
        SayBilingual({name + ": 同じ日付の日がもう一つあるので飛ばしました",
                      name + ": skipped, another day of the same date came first"});
    // A single day's fault is said as it always was.
    if (!season_) return unread ? kUsageError : failed ? 1 : 0;
    if (failed) {
        const std::string of = std::to_string(days_.size()), notRead = std::to_string(failed);
        SayBilingual({of + " 日のうち " + notRead + " 日を書けませんでした",
                      notRead + " of " + of + " days not written"});
    }
    if (days_.empty() && !passedOver)
        SayBilingual({"競争馬ﾃﾞｰﾀﾌｧｲﾙがありません", "no runner file found"});
    return failed || passedOver || !repeated_.empty() || days_.empty() ? 1 : 0;
}
