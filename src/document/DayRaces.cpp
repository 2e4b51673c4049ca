/*
 * Builds the day's races in post-time order from the document's records and answers questions on
 * them: the race before or after one, the horses whose name holds a text, and the marks and memos
 * race by race. ListRaces does the groundwork: it collects races in the order of the runner
 * records, adds post times, sorts, then points each runner record to its race's new place.
 * FindHorses and DayMarks start from that list, made anew on each call; NeighbourPostRace walks a
 * list its caller already has.
 */
#include "document/DayRaces.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "data/KeyedCsv.h"
#include "data/Records.h"
#include "data/Sjis.h"
#include "document/NuvraDoc.h"
#include "race/RaceChoice.h"

namespace {

// Searched texts are compared folded: hiragana as katakana, Latin letters as capitals.
std::u32string Folded(std::string_view utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        // A character cut off at the end is dropped, which also keeps the loop below within the
        // text.
        if (i + length > utf8.size()) break;
        char32_t c = length == 1 ? b : b & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        // Both kana blocks run in the same order, 0x60 apart: あ (U+3042) becomes ア (U+30A2).
        // Full-width Latin letters stay as they are.
        if (c >= U'ぁ' && c <= U'ゖ') c += U'ァ' - U'ぁ';
        if (c >= U'a' && c <= U'z') c -= U'a' - U'A';
        out.push_back(c);
        i += length;
    }
    return out;
}

std::string PostTimeOf(const RaceProgram& program) {
    const std::string_view when = program.dateTimeText.view();
    // Hour and minute stand at offsets 8 to 11: "202605021535" gives "15:35". A shorter text, or
    // one without four digits there, gives an empty time, which ListRaces sorts last.
    if (when.size() < 12) return {};
    for (char c : when.substr(8, 4))
        if (c < '0' || c > '9') return {};
    return std::string(when.substr(8, 2)) + ":" + std::string(when.substr(10, 2));
}

// The races of the day with the position of each runner record's race.
struct RaceList {
    std::vector<DayRaceEntry> races;      // post-time order
    std::vector<std::size_t> runnerRace;  // per runner record: its race in races
};

RaceList ListRaces(const CNuvraDoc& doc) {
    const RaceDay& day = doc.Day();
    // Each race once, by its venue and label, as the lists hold it.
    std::map<std::pair<int, std::string>, std::size_t> byLabel;
    RaceList list;
    std::vector<std::int32_t> codes;
    list.runnerRace.reserve(day.runners.size());
    for (const RunnerRecord& r : day.runners) {
        // A runner's venue code has one digit more than the plain code used as key here: 51 is
        // venue 5.
        const int venue = r.venueCode / 10;
        // The size before the push is the position a new race will get; a known race gives back
        // its own.
        auto [it, added] = byLabel.try_emplace({venue, RaceLabel(r.raceCode)}, list.races.size());
        if (added) {
            DayRaceEntry entry;
            auto name = day.venueNames.find(venue);
            entry.venueText = name == day.venueNames.end() ? std::string() : name->second;
            entry.raceLabel = it->first.second;
            entry.venue = venue;
            entry.race = static_cast<int>(r.raceCode % 100);
            list.races.push_back(std::move(entry));
            codes.push_back(r.raceCode);
        }
        list.runnerRace.push_back(it->second);
    }
    // The race's programme as the race description finds it: the last record of its code.
    std::map<std::pair<int, std::int32_t>, const RaceProgram*> programs;
    for (const RaceProgram& p : day.programs) programs[{p.venueCode, p.raceCode}] = &p;
    // codes is in step with races only until the sort, so the post times are filled in before it.
    for (std::size_t i = 0; i < list.races.size(); ++i)
        if (auto p = programs.find({list.races[i].venue, codes[i]}); p != programs.end())
            list.races[i].postTime = PostTimeOf(*p->second);
    std::vector<std::size_t> order(list.races.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const DayRaceEntry& x = list.races[a];
        const DayRaceEntry& y = list.races[b];
        // Races with a post time go before those without. Times compare rightly as text because
        // both parts have two digits: "09:50" comes before "10:05".
        if (x.postTime.empty() != y.postTime.empty()) return y.postTime.empty();
        if (x.postTime != y.postTime) return x.postTime < y.postTime;
        if (x.venueText != y.venueText) return ListTextLess(x.venueText, y.venueText);
        return RaceLabelKey(x.raceLabel) < RaceLabelKey(y.raceLabel);
    });
    // The reverse of order: for order 2, 0, 1 it holds 1, 2, 0, so a runner of old race 2 ends up
    // at place 0.
    std::vector<std::size_t> placeOf(order.size());
    std::vector<DayRaceEntry> sorted;
    sorted.reserve(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        placeOf[order[i]] = i;
        sorted.push_back(std::move(list.races[order[i]]));
    }
    list.races = std::move(sorted);
    for (std::size_t& at : list.runnerRace) at = placeOf[at];
    return list;
}

}  // namespace

std::string TrimmedHorseName(std::string_view sjis) {
    // Trimmed after conversion, because in Shift-JIS the bytes of a full-width space (81 40) can
    // also be the end of one character followed by "@".
    std::string name = Utf8FromSjis(sjis);
    for (;;) {
        if (!name.empty() && name.back() == ' ')
            name.pop_back();
        else if (name.size() >= 3 && name.compare(name.size() - 3, 3, "\u3000") == 0)
            name.resize(name.size() - 3);
        else
            break;
    }
    return name;
}

std::vector<DayRaceEntry> DayRacesByPostTime(const CNuvraDoc& doc) {
    return ListRaces(doc).races;
}

std::optional<std::size_t> NeighbourPostRace(const std::vector<DayRaceEntry>& races,
                                             std::string_view venueText, std::string_view raceLabel,
                                             int step) {
    for (std::size_t i = 0; i < races.size(); ++i) {
        if (races[i].venueText != venueText || races[i].raceLabel != raceLabel) continue;
        // Only the sign of step counts, and the list does not wrap: the last race has no next one.
        if (step > 0 && i + 1 < races.size()) return i + 1;
        if (step < 0 && i > 0) return i - 1;
        return std::nullopt;
    }
    return std::nullopt;
}

std::vector<HorseMatch> FindHorses(const CNuvraDoc& doc, std::string_view part) {
    std::vector<HorseMatch> found;
    const std::u32string wanted = Folded(keyed_csv::Trimmed(part));
    // An empty text would be found in every name.
    if (wanted.empty()) return found;
    const RaceList list = ListRaces(doc);
    const RaceDay& day = doc.Day();
    std::vector<std::pair<std::size_t, std::size_t>> hits;  // race position, runner record
    for (std::size_t i = 0; i < day.runners.size(); ++i)
        if (Folded(TrimmedHorseName(day.runners[i].horseName.view())).find(wanted) !=
            std::u32string::npos)
            hits.emplace_back(list.runnerRace[i], i);
    // Race by race in post-time order; a corrected file's repeated line counts once.
    auto number = [&](const std::pair<std::size_t, std::size_t>& hit) {
        return std::pair(hit.first, day.runners[hit.second].horseNumber);
    };
    // Brings repeated lines of a horse side by side for the check below; being stable, it leaves
    // the file's first record in front, and that one is kept.
    std::stable_sort(hits.begin(), hits.end(),
                     [&](const auto& a, const auto& b) { return number(a) < number(b); });
    for (std::size_t k = 0; k < hits.size(); ++k) {
        if (k > 0 && number(hits[k - 1]) == number(hits[k])) continue;
        const RunnerRecord& r = day.runners[hits[k].second];
        found.push_back(
            {list.races[hits[k].first], r.horseNumber / 10, TrimmedHorseName(r.horseName.view())});
    }
    return found;
}

std::vector<RaceMarks> DayMarks(const CNuvraDoc& doc) {
    const RaceList list = ListRaces(doc);
    std::vector<RaceMarks> races;
    races.reserve(list.races.size());
    std::map<std::pair<int, int>, std::size_t> byKey;
    for (const DayRaceEntry& race : list.races) {
        // Notes know a race by venue and number, not by label. Should two entries share both, the
        // first by post time gets the notes.
        byKey.try_emplace({race.venue, race.race}, races.size());
        races.push_back({race, {}, {}});
    }
    // The file's name at each number, for the notes.
    std::map<std::tuple<int, int, int>, std::string> names;
    for (const RunnerRecord& r : doc.Day().runners)
        names[{r.venueCode / 10, static_cast<int>(r.raceCode % 100), r.horseNumber / 10}] =
            TrimmedHorseName(r.horseName.view());
    for (const auto& [key, note] : doc.RunnerNotes()) {
        if (note.mark == Mark::None) continue;
        auto it = byKey.find({key.venue, key.race});
        // A note on a race that the day's records lack is left out.
        if (it == byKey.end()) continue;
        // The name in the file goes before the one kept in the note, which serves when the file
        // has no such horse number.
        auto name = names.find({key.venue, key.race, key.horse});
        races[it->second].horses.push_back(
            {note.mark, key.horse, name == names.end() ? note.horseName : name->second});
    }
    // Sorted by mark in the order of the enumerators' values, then by horse number.
    for (RaceMarks& race : races)
        std::sort(race.horses.begin(), race.horses.end(),
                  [](const MarkedHorse& a, const MarkedHorse& b) {
                      return std::tie(a.mark, a.horse) < std::tie(b.mark, b.horse);
                  });
    for (const auto& [key, note] : doc.RaceNotes()) {
        auto it = byKey.find({key.venue, key.race});
        if (it != byKey.end()) races[it->second].memo = note.memo;
    }
    return races;
}
