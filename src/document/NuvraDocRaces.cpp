#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

#include "data/FieldConvert.h"
#include "data/Sjis.h"
#include "document/NuvraDoc.h"
#include "race/RaceChoice.h"

namespace {

// The venue code that records of the selected venue carry: ten times the number in the
// first two characters of the venue text, as a 16-bit value like the records' field.
std::int16_t VenueComparisonValue(const std::string& venueText) {
    const std::int32_t code = ParseInteger(std::string_view(venueText).substr(0, 2));
    return static_cast<std::int16_t>(code * 10);
}

const WatchedHorse* FindWatched(const std::map<std::string, WatchedHorse>& watched,
                                std::int32_t code) {
    const std::string text = HorseCodeText(code);
    if (text.empty()) return nullptr;
    auto it = watched.find(text);
    return it == watched.end() ? nullptr : &it->second;
}

// Brackets by runner count: up to 7 one each; 8..15 and 16..23 fill the last brackets with
// one row more; 24 or more get none.
void NumberBrackets(std::vector<RunnerEntry>& rows) {
    const int n = static_cast<int>(rows.size());
    const int q = n / 8, r = n % 8;
    if (q == 0) {
        for (int i = 0; i < n; ++i) rows[i].bracketNumber = static_cast<std::int16_t>(i + 1);
        return;
    }
    if (q >= 3) return;
    int row = 0;
    for (int bracket = 1; bracket <= 8; ++bracket) {
        const int count = bracket <= 8 - r ? q : q + 1;
        for (int k = 0; k < count; ++k)
            rows[row++].bracketNumber = static_cast<std::int16_t>(bracket);
    }
}

// The runs of records of one venue and race label; they stand together in a file.
template <typename Records, typename Run>
void MakeRuns(const Records& records, std::vector<Run>& runs) {
    runs.clear();
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& r = records[i];
        const auto key = static_cast<std::int16_t>(RaceLabelKey(r.raceCode));
        if (!runs.empty() && runs.back().end == i && runs.back().venue == r.venueCode &&
            runs.back().labelKey == key) {
            ++runs.back().end;
            continue;
        }
        runs.push_back(Run{r.venueCode, key, r.raceCode, static_cast<std::uint32_t>(i),
                           static_cast<std::uint32_t>(i + 1)});
    }
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
        if (a.venue != b.venue) return a.venue < b.venue;
        if (a.labelKey != b.labelKey) return a.labelKey < b.labelKey;
        return a.begin < b.begin;
    });
}

struct TitleWords {
    std::string year = ToSjis(std::string_view("年"));
    std::string meeting = ToSjis(std::string_view("回 "));
    std::string day = ToSjis(std::string_view("日"));
};

}  // namespace

void CNuvraDoc::ReadVenueChoice(const std::optional<std::string>& selected) {
    if (selected) selectedVenueText_ = *selected;
}

void CNuvraDoc::ReadRaceChoice(const std::optional<std::string>& selected) {
    if (selected) selectedRaceText_ = *selected;
}

void CNuvraDoc::IndexRaces() {
    if (racesIndexed_) return;
    MakeRuns(day_.runners, runnerRuns_);
    MakeRuns(day_.infos, infoRuns_);
    MakeRuns(day_.lateInfos, lateInfoRuns_);
    racesIndexed_ = true;
}

std::pair<const CNuvraDoc::RaceRun*, const CNuvraDoc::RaceRun*> CNuvraDoc::VenueRuns(
    const RaceRuns& runs, std::int16_t venue) {
    const RaceRun* first = runs.data();
    const RaceRun* last = first + runs.size();
    first = std::lower_bound(first, last, venue,
                             [](const RaceRun& r, std::int16_t v) { return r.venue < v; });
    last = std::upper_bound(first, last, venue,
                            [](std::int16_t v, const RaceRun& r) { return v < r.venue; });
    return {first, last};
}

std::pair<const CNuvraDoc::RaceRun*, const CNuvraDoc::RaceRun*> CNuvraDoc::RaceRunsOf(
    const RaceRuns& runs, std::int16_t venue, int labelKey) {
    auto [first, last] = VenueRuns(runs, venue);
    if (labelKey < 0) return {last, last};
    first = std::lower_bound(first, last, labelKey,
                             [](const RaceRun& r, int key) { return r.labelKey < key; });
    last = std::upper_bound(first, last, labelKey,
                            [](int key, const RaceRun& r) { return key < r.labelKey; });
    return {first, last};
}

void CNuvraDoc::BuildRaceLabels() {
    raceLabels_.clear();
    if (selectedVenueText_.empty()) return;
    IndexRaces();
    // One label per run: the runs of a label stand together.
    const auto [first, last] = VenueRuns(runnerRuns_, VenueComparisonValue(selectedVenueText_));
    for (const RaceRun* run = first; run != last; ++run) {
        if (run != first && run[-1].labelKey == run->labelKey) continue;
        std::string label = RaceLabel(run->raceCode);
        raceLabels_.emplace(label, label);
    }
}

std::map<std::string, std::vector<const WatchedHorse*>> CNuvraDoc::WatchedByRace() {
    std::map<std::string, std::vector<const WatchedHorse*>> races;
    if (watched_.empty() || selectedVenueText_.empty()) return races;
    IndexRaces();
    const auto [first, last] = VenueRuns(runnerRuns_, VenueComparisonValue(selectedVenueText_));
    for (const RaceRun* run = first; run != last; ++run) {
        std::vector<std::pair<int, const WatchedHorse*>> found;
        for (std::uint32_t i = run->begin; i < run->end; ++i) {
            const auto& r = day_.runners[i];
            if (const WatchedHorse* w = FindWatched(watched_, r.horseCode))
                found.emplace_back(r.horseNumber, w);
        }
        if (found.empty()) continue;
        std::sort(found.begin(), found.end());
        std::vector<const WatchedHorse*>& list = races[RaceLabel(run->raceCode)];
        for (const auto& [number, horse] : found)
            if (std::find(list.begin(), list.end(), horse) == list.end()) list.push_back(horse);
    }
    return races;
}

bool CNuvraDoc::SelectRace() {
    if (!CollectRace(true)) return false;
    UpdateAllViews();
    return true;
}

bool CNuvraDoc::CollectRace(bool tellShortRace) {
    if (selectedVenueText_.empty() || selectedRaceText_.empty()) return false;
    const std::int16_t venue = VenueComparisonValue(selectedVenueText_);
    CollectRows(venue);
    if (entries_.size() >= 6) {
        NumberBrackets(entries_);
        ComposeTitle();
    } else if (tellShortRace) {
        GetNotifier().Notify("ListError", NotifyIcon::Exclamation);
    }
    SetTitle(titleText_);
    MergeInformation(venue);
    sortItems_.fill(kNoSortItem);
    sortHistory_.clear();
    ReadNotes();  // another window may have marked the race meanwhile
    return true;
}

// The rows: the runner records of the selected venue and race, in file order.
void CNuvraDoc::CollectRows(std::int16_t venue) {
    entries_.clear();
    IndexRaces();
    const auto [first, last] = RaceRunsOf(runnerRuns_, venue, RaceLabelKey(selectedRaceText_));
    // Counted first: a label that many days share has rows by the thousand.
    std::size_t rows = 0;
    for (const RaceRun* run = first; run != last; ++run) rows += run->end - run->begin;
    entries_.reserve(rows);
    for (const RaceRun* run = first; run != last; ++run)
        for (std::uint32_t i = run->begin; i < run->end; ++i) {
            const auto place = static_cast<std::uint16_t>(entries_.size());
            entries_.emplace_back(day_.runners[i]).rowInRace = place;
        }
    raceColumnValues_.clear();
}

// "26年5回 東京3日- 11R" from the first row's race code and the selected texts; only a day
// read from a runner file has a title.
void CNuvraDoc::ComposeTitle() {
    if (!day_.fileEnabled[kKya]) return;
    static const TitleWords words;
    char s[16];
    std::snprintf(s, sizeof s, "%06d", static_cast<int>(entries_.front().raceCode));
    const std::string_view venueText(selectedVenueText_);
    // The venue name: the two double-byte characters behind "05:".
    const std::string_view venueName =
        venueText.size() > 4 ? venueText.substr(venueText.size() - 4) : venueText;
    std::string title(s, 2);
    title += words.year;
    title += s[2];
    title += words.meeting;
    title += venueName;
    title += s[3];
    title += words.day;
    title += "- ";
    title += selectedRaceText_;
    titleText_ = std::move(title);
}

namespace {

// The distinct horse numbers of the rows, ascending. A race has a few dozen at most: they are
// kept sorted as they come, and only a day with more is sorted as a whole.
std::vector<std::int16_t> DistinctHorses(const std::vector<RunnerEntry>& rows) {
    constexpr std::size_t kFew = 64;
    std::vector<std::int16_t> horses;
    for (const RunnerEntry& row : rows) {
        const auto it = std::lower_bound(horses.begin(), horses.end(), row.horseNumber);
        if (it != horses.end() && *it == row.horseNumber) continue;
        if (horses.size() == kFew) {
            horses.clear();
            for (const RunnerEntry& r : rows) horses.push_back(r.horseNumber);
            std::sort(horses.begin(), horses.end());
            horses.erase(std::unique(horses.begin(), horses.end()), horses.end());
            return horses;
        }
        horses.insert(it, row.horseNumber);
    }
    return horses;
}

}  // namespace

// The information (JO) and just-before (TY) records of the race, merged into the rows.
void CNuvraDoc::MergeInformation(std::int16_t venue) {
    const bool info = day_.fileEnabled[kJo] && !day_.infos.empty();
    const bool late = day_.fileEnabled[kTy] && !day_.lateInfos.empty();
    if (!info && !late) return;
    // Every record of the race overwrites all rows of its horse number, so only the last one
    // of each horse counts. Finding it first keeps the merge linear when a label matches many
    // days' races of one file.
    const std::vector<std::int16_t> horses = DistinctHorses(entries_);
    auto slotOf = [&](std::int16_t horse) {
        return std::lower_bound(horses.begin(), horses.end(), horse) - horses.begin();
    };
    // For each distinct horse, the index of the last record of the race that names it, or -1.
    IndexRaces();
    const int labelKey = RaceLabelKey(selectedRaceText_);
    auto lastRecords = [&](const auto& records, const RaceRuns& index) {
        std::vector<int> last(horses.size(), -1);
        const auto [first, end] = RaceRunsOf(index, venue, labelKey);
        for (const RaceRun* run = first; run != end; ++run) {
            for (std::uint32_t r = run->begin; r < run->end; ++r) {
                const auto k = slotOf(records[r].horseNumber);
                if (k < static_cast<std::ptrdiff_t>(horses.size()) &&
                    horses[k] == records[r].horseNumber)
                    last[k] = static_cast<int>(r);
            }
        }
        return last;
    };
    auto applyToRows = [&](const std::vector<int>& last, auto&& apply) {
        for (RunnerEntry& row : entries_)
            if (const int r = last[slotOf(row.horseNumber)]; r >= 0) apply(row, r);
    };
    if (info) {
        applyToRows(lastRecords(day_.infos, infoRuns_), [this](RunnerEntry& e, int r) {
            const InfoRecord& rec = day_.infos[r];
            e.winOddsJo = rec.winOddsJo;
            e.placeOddsJo = rec.placeOddsJo;
            e.cidTraining = rec.cidTraining;
            e.cidStable = rec.cidStable;
            e.cidRaw = rec.cidRaw;
            e.cid = rec.cid;
            e.lsIndex = rec.lsIndex;
            e.lsRating = rec.lsRating;
            e.em = rec.em;
        });
    }
    if (late) {
        applyToRows(lastRecords(day_.lateInfos, lateInfoRuns_), [this](RunnerEntry& e, int r) {
            const LateInfoRecord& rec = day_.lateInfos[r];
            e.idmTy = rec.idm;
            e.jockeyIndexTy = rec.jockeyIndex;
            e.infoIndexTy = rec.infoIndex;
            e.oddsIndexTy = rec.oddsIndex;
            e.paddockIndexTy = rec.paddockIndex;
            e.totalIndexTy = rec.totalIndex;
            e.equipmentChangeTy = rec.equipmentChange;
        });
    }
}

bool CNuvraDoc::ChooseVenue(const std::optional<std::string>& venue) {
    ReadVenueChoice(venue);
    BuildRaceLabels();
    const std::vector<std::string> races = RaceListOrder(raceLabels_);
    ReadRaceChoice(races.empty() ? std::nullopt : std::optional<std::string>(races.front()));
    return SelectRace();
}

bool CNuvraDoc::ChooseRace(const std::optional<std::string>& race) {
    if (!race || *race == selectedRaceText_) return false;
    ReadRaceChoice(race);
    return SelectRace();
}

void CNuvraDoc::VisitRaces(
    const std::function<void(const std::string& venue, const std::string& race)>& visit) {
    for (const std::string& venue : VenueListOrder(day_.venueNames)) {
        ChooseVenue(venue);
        for (const std::string& race : RaceListOrder(raceLabels_)) {
            ChooseRace(race);
            visit(venue, race);
        }
    }
}
