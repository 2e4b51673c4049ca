/*
 * Counts how groups of runners fared, and handles the words and the CSV around that count.
 * ComputeScorecard takes each day from the first index holding it and streams the runners, ordered
 * by day and race, into a Tally. The Tally gathers one race at a time and counts it in Finish,
 * because a rank needs the whole field. Results, marks and own figures come from the store and are
 * looked up by Key. With a ScorecardMemo the runners and the store's days stay in memory between
 * counts, and the query's filter is applied here instead of in SQL.
 */
#include "season/Scorecard.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <unordered_map>

#include "data/HorseNotes.h"
#include "data/Marks.h"
#include "data/Nfkc.h"
#include "data/Results.h"
#include "data/UserStore.h"
#include "data/Venues.h"
#include "items/Columns.h"
#include "items/ItemTable.h"
#include "season/SeasonSchema.h"

namespace {

constexpr int kRankGroups = 5;  // 1..5, then 6- and なし

// Packs a runner's place within a day into one number, eight bits a part: venue 5, race 11, horse
// 7 give 0x050B07. The date is not in it, so a map with these keys serves one day only, and parts
// above 255 would run together.
std::uint32_t Key(int venue, int race, int horse) {
    return static_cast<std::uint32_t>(venue & 0xFF) << 16 |
           static_cast<std::uint32_t>(race & 0xFF) << 8 | static_cast<std::uint32_t>(horse & 0xFF);
}

// GroupOf returns positions in this list, so the order here and the numbers there must change
// together. `kinds` matters for Watch only.
std::vector<ScorecardGroup> EmptyGroups(const ScorecardGrouping& grouping,
                                        const std::vector<WatchKind>& kinds) {
    std::vector<ScorecardGroup> groups;
    switch (grouping.by) {
        case ScorecardBy::Mark:
            // Mark m lands at position m - 1, and 無印 follows at kMarkCount - 1.
            for (int m = 1; m < kMarkCount; ++m)
                groups.push_back({.label = MarkSymbol(static_cast<Mark>(m))});
            groups.push_back({.label = "無印"});
            break;
        case ScorecardBy::Rank:
            // Ranks 1 to 5 take positions 0 to 4, "6-" takes 5 and なし takes 6.
            for (int r = 1; r <= kRankGroups; ++r) groups.push_back({.label = std::to_string(r)});
            groups.push_back({.label = std::to_string(kRankGroups + 1) + "-"});
            groups.push_back({.label = "なし"});
            break;
        case ScorecardBy::Watch:
            for (const WatchKind& kind : kinds) groups.push_back({.label = kind.name});
            groups.push_back({.label = "注目馬以外"});
            break;
    }
    return groups;
}

// What the store holds of a day, as read from it.
struct StoreDayRead {
    std::vector<RunnerResult> results;
    std::vector<RunnerNote> notes;
    std::vector<FigureOfDay> figures;
};

}  // namespace

// A kept runner, small: a season of a thousand days holds half a million of them. Texts are
// kept once each and named by their place.
struct KeptRunner {
    std::uint32_t date, code, course, raceClass;
    std::int16_t venue, race, horse;
    std::int32_t distance;
    double value;  // NaN for none
};

// Rows with their texts pooled: place n in a row means texts[n], and `places` leads from the text
// back to n. Texts are only appended, so a place once given stays good.
struct KeptRunners {
    std::vector<KeptRunner> rows;  // in key order
    std::vector<std::string> texts;
    std::unordered_map<std::string, std::uint32_t> places;
    // Adds a text at its first use. The number is the size of `texts` before the push, so the
    // first text gets 0, the next new one 1, and a repeat gets its old number.
    std::uint32_t Place(const std::string& text) {
        auto [at, fresh] = places.try_emplace(text, static_cast<std::uint32_t>(texts.size()));
        if (fresh) texts.push_back(text);
        return at->second;
    }
};

struct ScorecardMemo::Kept {
    // By index and ranked column ("" for none): the runners of all its days.
    std::map<std::pair<std::size_t, std::string>, KeptRunners> runners;
    // By date, each day with its results, notes and figures, whatever grouping first asked for it.
    std::map<std::string, StoreDayRead> days;
};

// Constructor and destructor stand here because the header only declares Kept, and unique_ptr
// needs the full type to delete it.
ScorecardMemo::ScorecardMemo() : kept(std::make_unique<Kept>()) {}
ScorecardMemo::~ScorecardMemo() = default;
void ScorecardMemo::Forget() {
    // Drops runners and store days together, so the next count reads both again. References into
    // the old contents end here.
    kept = std::make_unique<Kept>();
}

namespace {

// What the store holds of one day, found by the runner's place.
struct StoreDay {
    std::vector<RunnerResult> results;
    // Points into `results` above, so that vector must not change once this map is filled.
    std::unordered_map<std::uint32_t, const RunnerResult*> resultOf;
    std::unordered_map<std::uint32_t, Mark> markOf;
    std::unordered_map<std::uint32_t, double> figureOf;
};

struct RaceRunner {
    int horse = 0;
    std::string code;
    std::optional<double> value;
};

// Adds runners to the card's groups. Call StartDay for a day, Add for its runners with those of a
// race in a row, and Finish after the last one. The store, the query and the card are held by
// reference and must outlive it.
class Tally {
  public:
    Tally(UserStore& store, const ScorecardQuery& query, Scorecard& card, ScorecardMemo::Kept* kept)
        : store_(store), query_(query), card_(card), kept_(kept) {
        if (query.grouping.by == ScorecardBy::Watch) {
            // Kinds without a name get no group, so horses watched under them count as 注目馬以外.
            for (const WatchKind& kind : store.WatchKinds())
                if (!kind.name.empty()) kinds_.push_back(kind);
            std::map<int, std::size_t> groupOfKind;
            for (std::size_t g = 0; g < kinds_.size(); ++g) groupOfKind[kinds_[g].id] = g;
            // A horse listed more than once keeps the group of its last entry that has one.
            for (const WatchedHorse& horse : store.WatchList())
                if (auto g = groupOfKind.find(horse.kind); g != groupOfKind.end())
                    groupOfCode_[horse.code] = g->second;
        }
        // The groups exist before a runner is seen, so a card without days still has them.
        card_.groups = EmptyGroups(query.grouping, kinds_);
        touched_.assign(card_.groups.size(), false);
    }

    // A new day: what the store holds of it.
    void StartDay(const std::string& date) {
        // The gathered race needs the old day's results and marks, so it is counted before day_ is
        // emptied.
        Finish();
        day_ = {};
        const bool marks = query_.grouping.by == ScorecardBy::Mark;
        // An item below 0 means an own figure is ranked, and that lives in the store, not in the
        // index.
        const bool figures = query_.grouping.by == ScorecardBy::Rank && query_.grouping.item < 0;
        // Kept for a window, the store's day is read once, all of it; else only what is used.
        StoreDayRead read;
        const StoreDayRead* from = &read;
        if (kept_) {
            auto [at, fresh] = kept_->days.try_emplace(date);
            if (fresh)
                at->second = {store_.ResultsOf(date), store_.RunnerNotesOf(date),
                              store_.FiguresOf(date)};
            from = &at->second;
        } else {
            read.results = store_.ResultsOf(date);
            if (marks) read.notes = store_.RunnerNotesOf(date);
            if (figures) read.figures = store_.FiguresOf(date);
        }
        // Copied because resultOf keeps addresses, and `read` ends with this method.
        day_.results = from->results;
        for (const RunnerResult& r : day_.results)
            day_.resultOf[Key(r.key.venue, r.key.race, r.key.horse)] = &r;
        // Runners without a mark stay out of the map; GroupOf takes a missing entry as 無印.
        if (marks)
            for (const RunnerNote& note : from->notes)
                if (note.mark != Mark::None)
                    day_.markOf[Key(note.key.venue, note.key.race, note.key.horse)] = note.mark;
        if (figures)
            for (const FigureOfDay& figure : from->figures)
                if (figure.name == query_.grouping.figure)
                    for (const FigureValue& v : figure.values)
                        day_.figureOf[Key(v.key.venue, v.key.race, v.key.horse)] = v.value;
    }

    // Gathers a runner, first counting the race before when venue or race changes. A race whose
    // runners came in two parts would be ranked in halves and counted twice.
    void Add(const SeasonRangeRunner& runner) {
        if (runner.venue != venue_ || runner.race != race_) {
            Finish();
            venue_ = runner.venue;
            race_ = runner.race;
        }
        std::optional<double> value = runner.value;
        if (query_.grouping.by == ScorecardBy::Rank && query_.grouping.item < 0) {
            const auto v = day_.figureOf.find(Key(runner.venue, runner.race, runner.horse));
            value = v == day_.figureOf.end() ? std::nullopt : std::optional<double>(v->second);
        }
        runners_.push_back({runner.horse, runner.code, value});
    }

    // The race gathered so far, counted.
    void Finish() {
        // StartDay, Add and ComputeScorecard may call this one after another; a race already
        // counted is empty and adds nothing.
        if (runners_.empty()) return;
        std::vector<double> values;
        if (query_.grouping.by == ScorecardBy::Rank) {
            // The whole field goes in, also runners that turn out scratched or without a result
            // below, so ranks are those among all the runners gathered.
            for (const RaceRunner& r : runners_)
                if (r.value) values.push_back(*r.value);
            std::sort(values.begin(), values.end(), std::greater<>());
        }
        std::fill(touched_.begin(), touched_.end(), false);
        for (const RaceRunner& r : runners_) {
            const auto found = day_.resultOf.find(Key(venue_, race_, r.horse));
            if (found == day_.resultOf.end()) {
                ++card_.withoutResult;
                continue;
            }
            const RunnerResult& result = *found->second;
            if (Scratched(result.status)) {
                ++card_.scratched;
                continue;
            }
            const std::size_t g = GroupOf(r, values);
            ScorecardGroup& group = card_.groups[g];
            touched_[g] = true;
            // Counted before the finish is looked at, so a runner that started but was not placed
            // still weighs on the rates.
            ++group.runs;
            if (result.status != FinishStatus::Placed) continue;  // 中止, 失格: lost
            group.wins += result.finish == 1;
            group.seconds += result.finish == 2;
            group.thirds += result.finish == 3;
            // A missing payout adds 0 yen while the run stays, which lowers the return.
            group.winPayout += result.winPayout.value_or(0);
            group.placePayout += result.placePayout.value_or(0);
        }
        // A group gets one race however many runners it had there: three 無印 runners add 3 runs and
        // 1 race.
        for (std::size_t g = 0; g < touched_.size(); ++g) card_.groups[g].races += touched_[g];
        runners_.clear();
    }

  private:
    // The position of a runner's group in card_.groups, as EmptyGroups laid them out. `sorted`
    // holds the race's values from high to low and is used for Rank only.
    std::size_t GroupOf(const RaceRunner& r, const std::vector<double>& sorted) const {
        switch (query_.grouping.by) {
            case ScorecardBy::Mark: {
                const auto mark = day_.markOf.find(Key(venue_, race_, r.horse));
                return mark == day_.markOf.end() ? kMarkCount - 1
                                                 : static_cast<std::size_t>(mark->second) - 1;
            }
            case ScorecardBy::Rank: {
                if (!r.value) return kRankGroups + 1;
                // Ties share the better rank: one more than the values above.
                const auto above =
                    std::lower_bound(sorted.begin(), sorted.end(), *r.value, std::greater<>()) -
                    sorted.begin();
                // With 80, 75, 75 and 60, both 75s have one value above them and take position 1
                // (rank 2), and 60 has three above and takes position 3 (rank 4). Five or more
                // above all give position 5, "6-".
                return std::min<std::size_t>(static_cast<std::size_t>(above), kRankGroups);
            }
            case ScorecardBy::Watch: {
                // A runner without a code cannot be matched and goes to the last group, as does a
                // code that is not on the list.
                const auto kind = r.code.empty() ? groupOfCode_.end() : groupOfCode_.find(r.code);
                return kind == groupOfCode_.end() ? kinds_.size() : kind->second;
            }
        }
        return 0;
    }

    UserStore& store_;
    const ScorecardQuery& query_;
    Scorecard& card_;
    // Null when nothing is kept between counts.
    ScorecardMemo::Kept* kept_;
    std::vector<WatchKind> kinds_;                    // in use, by id
    std::map<std::string, std::size_t> groupOfCode_;  // a watched horse's group
    StoreDay day_;
    // The race being gathered. It is not reset at a new day: StartDay has emptied runners_ by
    // then, so the same venue and race number start afresh.
    int venue_ = 0;
    int race_ = 0;
    std::vector<RaceRunner> runners_;
    // For each group, whether the race being counted had a run in it.
    std::vector<bool> touched_;
};

// ISO dates sort as text in the order of time, so comparing strings is enough.
bool InRange(const std::string& date, const ScorecardQuery& query) {
    return (query.from.empty() || date >= query.from) && (query.to.empty() || date <= query.to);
}

// A decimal of digits only, at most `most`; none otherwise.
std::optional<int> Digits(std::string_view text, int most) {
    // Nine digits fit an int, so from_chars cannot overflow.
    if (text.empty() || text.size() > 9) return std::nullopt;
    int n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // from_chars accepts a minus and stops at the first character it cannot use, so sign and end
    // are checked too: "-5" and "12a" give none, "05" gives 5.
    if (ec != std::errc() || end != text.data() + text.size() || text[0] == '-' || text[0] == '+' ||
        n > most)
        return std::nullopt;
    return n;
}

// Quotes a cell only if a comma, a quote or a line break would split it, and doubles inner quotes:
// A"B becomes "A""B".
std::string CsvCell(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

}  // namespace

std::optional<int> ScorecardGroup::Tenths(std::int64_t perRun) const {
    // Without runs there is no rate, and the division below would be by 0. Doubling both sides
    // keeps the added half whole: 1 win in 16 runs gives perRun 1000, (2000 + 16) / 32 = 63, so
    // 6.3%.
    if (runs <= 0) return std::nullopt;
    return static_cast<int>((perRun * 2 + runs) / (2LL * runs));
}

// Chooses the days, sets up a Tally, then feeds it each index in turn. If one index cannot be
// read, the whole card is dropped and that index's error passed on.
std::optional<Scorecard> ComputeScorecard(const std::vector<SeasonDbReader*>& indexes,
                                          UserStore& store, const ScorecardQuery& query,
                                          BilingualText& error, ScorecardMemo* memo) {
    const ScorecardGrouping& grouping = query.grouping;
    std::string column;
    if (grouping.by == ScorecardBy::Rank) {
        if (grouping.item >= 0) {
            if (!IsRankable(grouping.item)) {
                error = {"その項目には順位がありません", "that item has no rank"};
                return std::nullopt;
            }
            // The item table's long name; the reader turns it into the column name of the index's
            // own version.
            column = kItemTable[grouping.item].longName;
        } else if (grouping.figure.empty()) {
            error = {"順位を出す項目がありません", "no item to rank"};
            return std::nullopt;
        }
    }

    // Each day from the first index that holds it.
    std::map<std::string, std::size_t> indexOfDay;
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        const auto days = indexes[i]->Days();
        if (!days) {
            error = indexes[i]->Error();
            return std::nullopt;
        }
        for (const SeasonDay& day : *days)
            if (InRange(day.date, query)) indexOfDay.emplace(day.date, i);
    }
    Scorecard card;
    const std::map<std::string, int> withResults = store.ResultCountsByDay();
    // The map is sorted by date, so card.days comes out ascending, and its front and back bound
    // the reads below.
    for (const auto& [date, index] : indexOfDay) {
        const auto counted = withResults.find(date);
        (counted != withResults.end() && counted->second > 0 ? card.days : card.daysWithoutResults)
            .push_back(date);
    }

    Tally tally(store, query, card, memo ? memo->kept.get() : nullptr);
    // front() and back() below need at least one day.
    if (card.days.empty()) return card;
    const std::map<std::string, std::size_t> counted = [&] {
        std::map<std::string, std::size_t> days;
        for (const std::string& date : card.days) days.emplace(date, indexOfDay[date]);
        return days;
    }();
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        std::string day;
        bool counting = false;
        // Takes the runners in date order. Days between the first and the last counted one arrive
        // here too, even if they have no results or are taken from another index; `counting` keeps
        // them out.
        auto each = [&](const SeasonRangeRunner& runner) {
            if (runner.date != day) {
                day = runner.date;
                const auto c = counted.find(day);
                counting = c != counted.end() && c->second == i;
                tally.Finish();
                if (counting) tally.StartDay(day);
            }
            if (counting) tally.Add(runner);
        };
        if (!memo) {
            if (!indexes[i]->ForEachRangeRunner(card.days.front(), card.days.back(), query.races,
                                                column, each)) {
                error = indexes[i]->Error();
                return std::nullopt;
            }
        } else {
            // All the index's days read once, then filtered here at each count.
            auto [at, fresh] = memo->kept->runners.try_emplace({i, column});
            // "" sorts before every date and "9999" after those up to the year 9998, and the empty
            // filter lets every race through, so one read serves later queries with this column.
            KeptRunners& kept = at->second;
            if (fresh &&
                !indexes[i]->ForEachRangeRunner(
                    "", "9999", {}, column, [&kept](const SeasonRangeRunner& r) {
                        kept.rows.push_back(
                            {kept.Place(r.date), kept.Place(r.code), kept.Place(r.course),
                             kept.Place(r.raceClass), static_cast<std::int16_t>(r.venue),
                             static_cast<std::int16_t>(r.race), static_cast<std::int16_t>(r.horse),
                             r.distance, r.value ? *r.value : std::nan("")});
                    })) {
                // A list read in part must not stay, or the next count would find it and take it
                // as complete. The reference `kept` ends here.
                memo->kept->runners.erase(at);
                error = indexes[i]->Error();
                return std::nullopt;
            }
            // Each text's answer once: in the range (a date), passing the race filter (a
            // course and a class, with the venue and distance of the row).
            std::vector<char> inRange(kept.texts.size()), course(kept.texts.size()),
                raceClass(kept.texts.size());
            SeasonRaceFilter byText = query.races;
            byText.venues.clear();
            byText.minDistance = byText.maxDistance = 0;
            // Each text is tested in all three roles, and a row then looks up only the answer for
            // the role it has there. This spares comparing strings for every row.
            for (std::size_t t = 0; t < kept.texts.size(); ++t) {
                const std::string& text = kept.texts[t];
                inRange[t] = text >= card.days.front() && text <= card.days.back();
                // Venue, distance and class are left open, so the surface alone decides.
                course[t] = PassesRaceFilter({{}, byText.surface}, 0, text, 0, "");
                raceClass[t] = byText.raceClass.empty() || text == byText.raceClass;
            }
            SeasonRaceFilter byRow = query.races;
            byRow.surface.clear();
            byRow.raceClass.clear();
            SeasonRangeRunner runner;
            for (const KeptRunner& k : kept.rows) {
                if (!inRange[k.date] || !course[k.course] || !raceClass[k.raceClass] ||
                    !PassesRaceFilter(byRow, k.venue, {}, k.distance, {}))
                    continue;
                // Rows of a day follow each other, so the date is copied only when it changes.
                if (runner.date != kept.texts[k.date]) runner.date = kept.texts[k.date];
                runner.venue = k.venue;
                runner.race = k.race;
                runner.horse = k.horse;
                runner.code = kept.texts[k.code];
                // The NaN of a kept row becomes none again, so it does not reach the sort in
                // Finish.
                runner.value = std::isnan(k.value) ? std::nullopt : std::optional<double>(k.value);
                each(runner);
            }
        }
        // No later runner comes to close the last race of this index, so it is counted here.
        tally.Finish();
    }
    return card;
}

std::optional<ScorecardGrouping> ParseScorecardGrouping(std::string_view text) {
    if (text == "mark") return ScorecardGrouping{ScorecardBy::Mark, -1, {}};
    if (text == "watch") return ScorecardGrouping{ScorecardBy::Watch, -1, {}};
    if (!text.starts_with("rank:")) return std::nullopt;
    const std::string_view ranked = text.substr(5);
    // The name is taken as it stands; whether the store has such a figure is not looked at here.
    if (ranked.starts_with("f:")) {
        const std::string_view name = ranked.substr(2);
        if (name.empty()) return std::nullopt;
        return ScorecardGrouping{ScorecardBy::Rank, -1, std::string(name)};
    }
    int item = -1;
    // A number within the table is the item itself. One past its end is compared with the names
    // like any other text.
    if (const auto number = Digits(ranked, kItemCount - 1)) {
        item = *number;
    } else {
        for (int i = 0; i < kItemCount; ++i)
            if (ranked == kItemTable[i].longName || ranked == SeasonItemColumn(i)) item = i;
    }
    if (item < 0 || !IsRankable(item)) return std::nullopt;
    return ScorecardGrouping{ScorecardBy::Rank, item, {}};
}

// Gives (low, high), where 0 leaves a side open: "1401-1800" becomes (1401, 1800), "-1400" (0,
// 1400), "2201-" (2201, 0) and "1600" (1600, 1600).
std::optional<std::pair<int, int>> ParseDistanceBand(std::string_view text) {
    std::string band(text);
    // The other dashes become hyphens first, so one search below finds the separator.
    for (const char* dash : {"\u2013", "\u301c", "\uff5e"})
        for (std::size_t at; (at = band.find(dash)) != std::string::npos;)
            band.replace(at, std::string_view(dash).size(), "-");
    constexpr int kMost = 99999;
    const std::size_t dash = band.find('-');
    if (dash == std::string::npos) {
        const auto metres = Digits(band, kMost);
        if (!metres || *metres == 0) return std::nullopt;
        return std::pair(*metres, *metres);
    }
    if (band.find('-', dash + 1) != std::string::npos) return std::nullopt;
    const std::string_view low = std::string_view(band).substr(0, dash);
    const std::string_view high = std::string_view(band).substr(dash + 1);
    if (low.empty() && high.empty()) return std::nullopt;
    const auto from = low.empty() ? std::optional<int>(0) : Digits(low, kMost);
    const auto to = high.empty() ? std::optional<int>(0) : Digits(high, kMost);
    // A written 0 is refused because 0 means open in the answer, and so is a band that runs
    // backwards, such as "1800-1400".
    if (!from || !to || (*to > 0 && *from > *to) || (!low.empty() && *from == 0) ||
        (!high.empty() && *to == 0))
        return std::nullopt;
    return std::pair(*from, *to);
}

std::optional<std::vector<int>> ParseVenues(std::string_view text) {
    std::vector<int> venues;
    // With `<=` the loop also sees the empty word of an empty text or after a last comma, and
    // judges it like the others.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) comma = text.size();
        const std::string_view word = text.substr(start, comma - start);
        std::optional<int> code = Digits(word, 99);
        if (!code)
            for (int c = 1; VenueName(c); ++c)
                if (word == VenueName(c)) code = c;
        if (!code || !VenueName(*code)) return std::nullopt;
        // The order given is kept and repeats are dropped: "05,5" gives 5 once.
        if (std::find(venues.begin(), venues.end(), *code) == venues.end()) venues.push_back(*code);
        start = comma + 1;
    }
    return venues;
}

std::string TenthsText(std::optional<int> tenths) {
    if (!tenths) return {};
    // 7 becomes "0.7". Meant for 0 and above, as a negative remainder would carry its own sign.
    return std::to_string(*tenths / 10) + "." + std::to_string(*tenths % 10);
}

std::string ScorecardCsv(const Scorecard& card, bool tidy) {
    std::string out =
        "区分,出走数,1着,2着,3着,勝率,連対率,複勝率,単勝回収率,複勝回収率,レース数,注記\n";
    // Without a rate the cell stays empty, with no lone percent sign.
    const auto rate = [tidy](std::optional<int> tenths) {
        return tenths && !tidy ? TenthsText(tenths) + "%" : TenthsText(tenths);
    };
    for (const ScorecardGroup& g : card.groups) {
        // Labels may be names of kinds, so they go through CsvCell; the other cells hold nothing
        // that needs quotes.
        out += CsvCell(tidy ? NfkcText(g.label) : g.label) + "," + std::to_string(g.runs) + "," +
               std::to_string(g.wins) + "," + std::to_string(g.seconds) + "," +
               std::to_string(g.thirds) + "," + rate(g.WinRate()) + "," + rate(g.TopTwoRate()) +
               "," + rate(g.TopThreeRate()) + "," + rate(g.WinReturn()) + "," +
               rate(g.PlaceReturn()) + "," + std::to_string(g.races) + "," +
               (g.runs == 0   ? "出走なし"
                : g.FewRuns() ? std::to_string(kScorecardFewRuns) + "走未満"
                              : "") +
               "\n";
    }
    return out;
}
