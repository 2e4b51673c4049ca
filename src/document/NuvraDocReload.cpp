// Reading a file of the open day again, where the user is looking at it.
#include <algorithm>
#include <utility>

#include "document/NuvraDoc.h"
#include "race/RaceChoice.h"

void CNuvraDoc::SwapRecords(int type, RaceDay& other) {
    switch (type) {
        case kKya:
            std::swap(day_.runners, other.runners);
            std::swap(day_.runnerExtraTexts, other.runnerExtraTexts);
            std::swap(day_.venueNames, other.venueNames);
            lastRegisteredVenue_ = kNoVenue;
            break;
        case kJo:
            std::swap(day_.infos, other.infos);
            break;
        case kTy:
            std::swap(day_.lateInfos, other.lateInfos);
            break;
        case kOz:
            std::swap(day_.baseOdds, other.baseOdds);
            break;
        case kBa:
            std::swap(day_.programs, other.programs);
            break;
        default:
            break;
    }
    racesIndexed_ = false;
}

std::size_t CNuvraDoc::RecordCount(int type) const {
    switch (type) {
        case kKya:
            return day_.runners.size();
        case kJo:
            return day_.infos.size();
        case kTy:
            return day_.lateInfos.size();
        case kOz:
            return day_.baseOdds.size();
        case kBa:
            return day_.programs.size();
        default:
            return 0;
    }
}

DataReload CNuvraDoc::ReloadDataFile(int type) {
    DataReload result;
    if (type < 0 || type >= kFileTypeCount || type == kZea || !day_.fileEnabled[type]) {
        result.cause = FileErrorCause::FileNotFound;
        return result;
    }
    const std::string path = day_.dataPaths.ForType(static_cast<FileType>(type));
    // The records read before wait aside: a reading that fails gives them back.
    const std::size_t before = RecordCount(type);
    RaceDay held;
    SwapRecords(type, held);
    result.cause = ReadFileOfType(path, type);
    // A file emptied for a moment, or cut to nothing by a writer that has not begun, would
    // take the day's data away: what was there stays.
    result.noRecords = result.cause == FileErrorCause::None && before > 0 && RecordCount(type) == 0;
    if (result.cause != FileErrorCause::None || result.noRecords) {
        SwapRecords(type, held);
        return result;
    }
    result.read = true;
    if (type == kKya) {
        day_.runnerDataLoaded = true;
        TakeRunnerFileDate(path, true);
    }
    if (type == kBa) TakeProgramYear();

    const std::string venue = selectedVenueText_;
    const std::string race = selectedRaceText_;
    const std::vector<SortDescription> sorts = sortHistory_;
    const bool venueThere =
        !venue.empty() && std::any_of(day_.venueNames.begin(), day_.venueNames.end(),
                                      [&](const auto& entry) { return entry.second == venue; });
    if (!venueThere) {
        // As a load: the first venue, at its first race.
        const std::vector<std::string> venues = VenueListOrder(day_.venueNames);
        if (!venues.empty()) selectedVenueText_ = venues.front();
    }
    BuildRaceLabels();
    result.sameRace = venueThere && raceLabels_.count(race) > 0;
    if (!result.sameRace) {
        const std::vector<std::string> races = RaceListOrder(raceLabels_);
        if (!races.empty()) selectedRaceText_ = races.front();
    }
    readingAgain_ = true;
    if (CollectRace(false)) {
        if (result.sameRace) {
            bool redraw = false;
            for (const SortDescription& sort : sorts) SortRows(sort, redraw);
            sortHistory_ = sorts;
        }
    }
    UpdateAllViews();
    readingAgain_ = false;
    return result;
}
