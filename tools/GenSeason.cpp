#include "GenSeason.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "GenArchive.h"
#include "GenDay.h"
#include "GenSeasonResults.h"

namespace gen {

namespace {

// ---------------------------------------------------------------------------------------
// The ten venues, by code. Tokyo, Nakayama and Hanshin are the single day's.

const Venue& SeasonVenue(int code) {
    static const std::vector<Venue> venues = [] {
        auto day = [](int code) {
            for (const Venue& v : Venues())
                if (v.code == code) return v;
            Fail("no such venue");
        };
        auto local = [](int code, int direction, std::vector<int> turf, std::vector<int> dirt,
                        std::vector<int> steeple, int ownBasePercent, bool eastern) {
            return Venue{.code = code,
                         .direction = direction,
                         .turf = std::move(turf),
                         .dirt = std::move(dirt),
                         .steeple = std::move(steeple),
                         .ownBasePercent = ownBasePercent,
                         .eastern = eastern,
                         .minuteOffset = 0,
                         .firstMeetingIndex = 0};
        };
        // Hokkaido draws both centres alike.
        return std::vector<Venue>{
            local(1, 1, {1200, 1500, 1800, 2000, 2600}, {1000, 1700, 2400}, {}, 50, true),
            local(2, 1, {1200, 1800, 2000, 2600}, {1000, 1700, 2400}, {}, 50, false),
            local(3, 1, {1200, 1800, 2000, 2600}, {1150, 1700, 2400}, {2750, 3350}, 75, true),
            local(4, 2, {1000, 1200, 1400, 1600, 1800, 2000, 2200, 2400}, {1200, 1800, 2500},
                  {2890, 3250}, 75, true),
            day(5),
            day(6),
            local(7, 2, {1200, 1400, 1600, 2000, 2200}, {1200, 1400, 1800, 1900}, {3000, 3300}, 75,
                  false),
            local(8, 1, {1200, 1400, 1600, 1800, 2000, 2200, 2400, 3000, 3200},
                  {1200, 1400, 1800, 1900}, {2910, 3170}, 85, false),
            day(9),
            local(10, 1, {1200, 1700, 1800, 2000, 2600}, {1000, 1700, 2400}, {2860, 3390}, 70,
                  false),
        };
    }();
    return venues[static_cast<std::size_t>(code - 1)];
}

// ---------------------------------------------------------------------------------------
// Where the racing is: blocks of eight days (four weekends) at two or three venues, the main
// courses east and west taking turns, the summer at the local ones. A new year starts a new
// block and counts its meetings from 1.

class Calendar {
  public:
    explicit Calendar(std::uint64_t seed) : rng_(seed) {}

    std::vector<VenueDay> Day(Date date) {
        if (block_.empty() || dayNo_ == 8 || date.year != year_) StartBlock(date);
        ++dayNo_;
        std::vector<VenueDay> day;
        int offset = 0;
        for (const Venue* v : block_) {
            day.push_back({.venue = v,
                           .year = date.year % 100,
                           .meeting = meetings_[static_cast<std::size_t>(v->code)],
                           .dayNo = dayNo_,
                           .minuteOffset = offset});
            offset += 10;
        }
        return day;
    }

  private:
    void StartBlock(Date date) {
        if (date.year != year_) {
            year_ = date.year;
            meetings_.fill(0);
        }
        block_.clear();
        dayNo_ = 0;
        const int m = date.month;
        if (m == 7 || m == 8) {
            block_.push_back(&SeasonVenue(rng_.Chance(50) ? 1 : 2));
            block_.push_back(&SeasonVenue(rng_.Chance(50) ? 3 : 4));
            block_.push_back(&SeasonVenue(rng_.Chance(50) ? 7 : 10));
        } else {
            block_.push_back(&SeasonVenue(eastTurn_ ? 5 : 6));
            block_.push_back(&SeasonVenue(eastTurn_ ? 9 : 8));
            eastTurn_ = !eastTurn_;
            if (rng_.Chance(60)) {
                // No racing in the snow of the north in winter, Hokkaido only around summer.
                const std::vector<int> locals = m == 12 || m <= 2 ? std::vector<int>{7, 10}
                                                : m == 6 || m == 9
                                                    ? std::vector<int>{1, 2, 3, 4, 7, 10}
                                                    : std::vector<int>{3, 4, 7, 10};
                // The local course with the fewest meetings this year, ties drawn.
                int best = 0, bestKey = 1 << 30;
                for (int code : locals) {
                    const int draw = rng_.Below(16);
                    const int key = meetings_[static_cast<std::size_t>(code)] * 16 + draw;
                    if (key < bestKey) {
                        bestKey = key;
                        best = code;
                    }
                }
                block_.push_back(&SeasonVenue(best));
            }
        }
        std::sort(block_.begin(), block_.end(),
                  [](const Venue* a, const Venue* b) { return a->code < b->code; });
        for (const Venue* v : block_)
            if (++meetings_[static_cast<std::size_t>(v->code)] > 9)
                Fail("more than nine meetings in a year");
    }

    Rng rng_;
    std::vector<const Venue*> block_;
    std::array<int, 11> meetings_{};
    int year_ = 0;
    int dayNo_ = 0;
    bool eastTurn_ = false;
};

// ---------------------------------------------------------------------------------------
// The stable: every horse of the season, with its code, name, sex, age, trainer and
// particulars for good. A horse runs again two to eight weeks after its last run or not at
// all: one that waits longer has left (a layoff, another track, retirement), and new horses
// join when a race cannot be filled.

constexpr long kNone = -1;       // no run known
constexpr int kMinGapDays = 14;  // two weeks
constexpr int kMaxGapDays = 56;  // eight weeks

struct Horse {
    long code = 0;
    std::string name;
    int sex = 0;
    int birthYear = 0;  // as the code counts it: the age is the race's year - birthYear + 1
    std::size_t trainer = 0;
    double ability = 0;
    Level cls = kMaiden;  // kMaiden (no win yet), k500, k900, k1600 or kOpen
    bool jumper = false;
    bool active = true;
    long previous = kNone;  // the day of its last run, perhaps before the archive
    long ready = 0;         // the first day it may run again
    Particulars particulars;
};

class Stable : public Cast {
  public:
    Stable(std::uint64_t seed, long firstDay) : firstDay_(firstDay) {
        Rng rng(seed);
        jockeys_ = MakePeople(rng, 100, true, SeasonVenue(5));
        trainers_ = MakePeople(rng, 220, false, SeasonVenue(5));
        // The first half of each pool is based at 美浦, the second at 栗東.
        for (std::size_t i = 0; i < jockeys_.size(); ++i) jockeys_[i].east = i < 50;
        for (std::size_t i = 0; i < trainers_.size(); ++i) trainers_[i].east = i < 110;
        for (int i = 0; i < 60; ++i) sires_.push_back(KatakanaName(rng, 3, 7));
        for (int i = 0; i < 150; ++i) owners_.push_back(OwnerName(rng));
        for (int i = 0; i < 90; ++i) breeders_.push_back(BreederName(rng));
    }

    // Horses that can no longer run within eight weeks, or are too old, leave before the day.
    void BeginDay(long day, Date date) {
        today_ = day;
        riding_.assign(jockeys_.size(), false);
        std::vector<std::size_t> still;
        for (std::size_t i : active_) {
            Horse& h = horses_[i];
            if (h.active && (today_ - h.previous > kMaxGapDays || date.year - h.birthYear + 1 > 9))
                Retire(h);
            if (h.active) still.push_back(i);
        }
        active_ = std::move(still);
    }

    const std::vector<Person>& OpenVenue(Rng& rng, const Venue& venue) override {
        venue_ = &venue;
        // Jockeys ride at one venue a day, mostly at their own centre's.
        std::vector<std::pair<int, std::size_t>> order;
        for (std::size_t i = 0; i < jockeys_.size(); ++i) {
            if (riding_[i]) continue;
            int key = rng.Below(1000);
            if (Away(jockeys_[i].east)) key += 700;
            order.emplace_back(key, i);
        }
        std::sort(order.begin(), order.end());
        venueJockeys_.clear();
        for (std::size_t k = 0; k < 26 && k < order.size(); ++k) {
            riding_[order[k].second] = true;
            venueJockeys_.push_back(jockeys_[order[k].second]);
        }
        return venueJockeys_;
    }

    // The card is a winter one; through the year the youngest crop comes in and the classes
    // for the young change: until May the 3-year-olds (4 as counted here) have races of their
    // own and the older ones race apart; from June the newcomers are the new crop, who have
    // the even-numbered maiden races until September and every young race from October.
    void Programme(Race& race) override {
        const int m = race.date.month;
        if (m <= 5) {
            if (race.category == 11) race.category = 12;
            if (race.category == 13) race.category = 14;
        } else if (m <= 9 && race.category == 11 && race.level != kNewcomer &&
                   (race.level != kMaiden || race.number % 2 == 1)) {
            race.category = 12;
        }
    }

    void BeginField(Rng& rng, const Race& race) override {
        field_.clear();
        fieldNames_.clear();
        next_ = 0;
        // The ready horses in a drawn order, mostly those of the venue's own centre first: some
        // run soon after their rest, some wait, and those never taken leave after eight weeks.
        std::vector<std::pair<long, std::size_t>> order;
        for (std::size_t i : active_) {
            const Horse& h = horses_[i];
            if (!Fits(h, race)) continue;
            long key = rng.Below(100);
            if (Away(trainers_[h.trainer].east)) key += 60;
            order.emplace_back(key, i);
        }
        std::sort(order.begin(), order.end());
        for (const auto& [key, i] : order) {
            if (static_cast<int>(field_.size()) == race.runners) break;
            if (!fieldNames_.insert(horses_[i].name).second) continue;
            field_.push_back(i);
        }
        while (static_cast<int>(field_.size()) < race.runners) field_.push_back(Join(rng, race));
    }

    void Identity(Rng&, const Race& race, Runner& r) override {
        if (next_ >= field_.size()) Fail("field smaller than its race");
        const Horse& h = horses_[field_[next_++]];
        r.name = h.name;
        r.sex = h.sex;
        r.age = race.date.year - h.birthYear + 1;
        r.horseCode = h.code;
        r.ability = h.ability;
        r.trainer = &trainers_[h.trainer];
        r.particulars = &h.particulars;
        // Weeks between the runs, "中N週": a run two weeks ago is 1.
        r.rotation =
            h.previous == kNone ? kRotationDebut : static_cast<int>((today_ - h.previous) / 7 - 1);
    }

    // One winner, chosen by the odds, goes up a class; every runner rests two to eight weeks,
    // and now and then one retires.
    void Ran(Rng& rng, const Race& race, const std::vector<Runner>& field) override {
        double total = 0;
        for (const Runner& r : field) total += 1.0 / r.winOdds;
        double pick = rng.Unit() * total;
        std::size_t winner = field.size() - 1;
        for (std::size_t k = 0; k < field.size(); ++k) {
            pick -= 1.0 / field[k].winOdds;
            if (pick < 0) {
                winner = k;
                break;
            }
        }
        RaceRun run{race.venue, race.number, race.surface, race.distance, {}, winner};
        for (const Runner& r : field)
            run.field.push_back({r.number, r.name, r.winOdds, r.placeOdds});
        runs_.push_back(std::move(run));
        for (std::size_t k = 0; k < field_.size(); ++k) {
            Horse& h = horses_[field_[k]];
            if (h.previous != kNone && h.previous >= firstDay_ && today_ - h.previous < kMinGapDays)
                Fail("a horse runs again too soon");
            h.previous = today_;
            const int weeks = 2 + rng.Weighted(std::array<int, 7>{10, 24, 24, 17, 12, 8, 5});
            h.ready = today_ + 7 * weeks;
            if (k == winner && !h.jumper && h.cls < kOpen) h.cls = static_cast<Level>(h.cls + 1);
            const int age = race.date.year - h.birthYear + 1;
            if (rng.Chance(age >= 8 ? 12 : 3)) Retire(h);
        }
    }

    long HorseCount() const { return static_cast<long>(horses_.size()); }
    // The races run since the last call, for their results.
    std::vector<RaceRun> TakeRuns() { return std::exchange(runs_, {}); }
    long ActiveCount() const { return static_cast<long>(active_.size()); }

  private:
    // Is someone of this centre away from home at today's venue? Hokkaido is nobody's home.
    bool Away(bool east) const { return venue_->ownBasePercent > 50 && east != venue_->eastern; }

    bool Fits(const Horse& h, const Race& race) const {
        if (!h.active || h.ready > today_) return false;
        if (h.jumper != (race.category == 20)) return false;
        if (race.sexRestriction == 2 && h.sex != 1) return false;
        const int age = race.date.year - h.birthYear + 1;
        switch (race.category) {
            case 11:
                if (age != 3) return false;
                break;
            case 12:
                if (age != 4) return false;
                break;
            case 14:
                if (age < 5) return false;
                break;
            default:
                if (age < 4) return false;
                break;
        }
        if (h.jumper) return true;
        switch (race.level) {
            case kNewcomer:
                return false;  // nobody waits unraced: the newcomers join on their day
            case kMaiden:
                return h.cls == kMaiden;
            case kOpen:
            case kGraded:
                return h.cls == kOpen;
            default:
                return h.cls == race.level;
        }
    }

    // A new horse for the race: a newcomer, a maiden on its first run, or one whose last run
    // is not in the archive (before it, or after a layoff or at another track).
    std::size_t Join(Rng& rng, const Race& race) {
        Horse h;
        int age = 4;
        switch (race.category) {
            case 11:
                age = 3;
                break;
            case 12:
                age = 4;
                break;
            case 14:
                age = rng.Range(5, 8);
                break;
            case 20:
                age = rng.Range(4, 8);
                break;
            default:
                age = rng.Range(4, 7);
                break;
        }
        h.birthYear = race.date.year - age + 1;
        h.sex = race.sexRestriction == 2
                    ? 1
                    : rng.Weighted(std::array<int, 3>{55, 35, race.category == 11 ? 0 : 10});
        h.jumper = race.category == 20;
        h.cls = race.level == kNewcomer ? kMaiden : race.level == kGraded ? kOpen : race.level;
        h.ability = rng.Gauss();
        const bool east =
            rng.Chance(venue_->eastern ? venue_->ownBasePercent : 100 - venue_->ownBasePercent);
        h.trainer = static_cast<std::size_t>((east ? 0 : 110) + rng.Below(110));
        h.name = NewName(rng);
        if (serial_ >= 900000) Fail("horse codes run out");
        h.code = (h.birthYear % 100) * 1000000L + 100000L + serial_++;

        Particulars& p = h.particulars;
        p.sire = rng.Pick(sires_);
        p.dam = KatakanaName(rng, 3, 7);
        do {
            p.damSire = rng.Pick(sires_);
        } while (p.damSire == p.sire);
        p.owner = rng.Pick(owners_);
        p.breeder = rng.Pick(breeders_);
        p.coat = CoatName(rng);
        p.birthplace = BirthplaceName(rng);
        p.weight = rng.Range(h.sex == 1 ? 400 : 420, h.sex == 1 ? 500 : 540);

        const bool debut =
            race.level == kNewcomer || (race.level == kMaiden && !h.jumper && rng.Chance(30));
        if (!debut) {
            long weeks = rng.Range(2, 8);
            if (today_ - 7 * weeks >= firstDay_) weeks = rng.Range(9, 40);
            h.previous = today_ - 7 * weeks;
        }
        h.ready = today_;
        horses_.push_back(std::move(h));
        const std::size_t i = horses_.size() - 1;
        active_.push_back(i);
        fieldNames_.insert(horses_[i].name);
        return i;
    }

    // A name no horse of the season has had, but for one now and then; never one of this field.
    std::string NewName(Rng& rng) {
        for (int tries = 0;; ++tries) {
            std::string name = KatakanaName(rng, 2, 9);
            if (fieldNames_.count(name)) continue;
            if (names_.insert(name).second || rng.Below(300) == 0 || tries >= 200) return name;
        }
    }

    static void Retire(Horse& h) { h.active = false; }

    const long firstDay_;
    std::vector<Person> jockeys_, trainers_, venueJockeys_;
    std::vector<std::string> sires_, owners_, breeders_;
    std::deque<Horse> horses_;  // stable addresses: runners point at their particulars
    std::vector<std::size_t> active_;
    std::set<std::string> names_;  // every name given
    std::vector<bool> riding_;
    const Venue* venue_ = nullptr;
    long today_ = 0;
    long serial_ = 0;
    std::vector<std::size_t> field_;
    std::set<std::string> fieldNames_;
    std::size_t next_ = 0;
    std::vector<RaceRun> runs_;
};

// ---------------------------------------------------------------------------------------
// Keeping a day's six files

enum class Keeping { kPlain, kFolder, kZip, kLzh };

// A fan's habits over eight days: most days plain, some filed in month folders, some archived.
constexpr std::array<Keeping, 8> kHabits = {Keeping::kPlain,  Keeping::kPlain,  Keeping::kPlain,
                                            Keeping::kFolder, Keeping::kFolder, Keeping::kZip,
                                            Keeping::kZip,    Keeping::kLzh};

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) Die("cannot write " + path.string());
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) Die("cannot write " + path.string());
}

void MakeFolder(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) Die("cannot create " + dir.string() + ": " + ec.message());
}

// The day's files (in the order of their names, as an archiver adds a folder's files) kept one
// way; the buffers are emptied.
void KeepDay(const std::filesystem::path& dir, Date date, Keeping keeping, Output& out) {
    char stamp[8];
    std::snprintf(stamp, sizeof stamp, "%02d%02d%02d", date.year % 100, date.month, date.day);
    const std::pair<const char*, std::string*> files[] = {{"BA", &out.ba},   {"JO", &out.jo},
                                                          {"KYA", &out.kya}, {"KYB", &out.kyb},
                                                          {"OZ", &out.oz},   {"TY", &out.ty}};
    if (keeping == Keeping::kPlain || keeping == Keeping::kFolder) {
        std::filesystem::path to = dir;
        if (keeping == Keeping::kFolder) {
            char month[8];
            std::snprintf(month, sizeof month, "%02d", date.month);
            to = dir / std::to_string(date.year) / month;
            MakeFolder(to);
        }
        for (const auto& [prefix, bytes] : files)
            WriteFile(to / (std::string(prefix) + stamp + ".txt"), *bytes);
    } else {
        // Made on the morning of the day, a couple of seconds apart.
        std::vector<ArchiveMember> members;
        int second = 0;
        for (const auto& [prefix, bytes] : files) {
            members.push_back({std::string(prefix) + stamp + ".txt", *bytes,
                               DosTime(date.year, date.month, date.day, 7, 30, second)});
            second += 2;
        }
        const bool zip = keeping == Keeping::kZip;
        WriteFile(dir / (std::string("DAY") + stamp + (zip ? ".zip" : ".lzh")),
                  zip ? ZipStored(members) : LzhStored(members));
    }
    for (const auto& file : files) file.second->clear();
}

}  // namespace

void WriteSeason(const std::string& outDir, long days, bool plain, std::uint64_t seed) {
    if (days < 1 || days > 1000) Fail("season length out of range");
    MakeFolder(outDir);
    const std::filesystem::path resultsDir = std::filesystem::path(outDir) / "results";
    MakeFolder(resultsDir);
    const long first = DaysFromCivil({kSeasonYear, kSeasonMonth, kSeasonDay});
    Calendar calendar(Mix(seed, 0x43616C656E646172ull));
    Stable stable(Mix(seed, 0x537461626C650000ull), first);
    Rng habits(Mix(seed, 0x4861626974730000ull));
    std::array<Keeping, 8> bag = kHabits;
    std::array<long, 4> kept{};

    Output out;
    std::set<std::string> keys;
    Date last{};
    for (long d = 0; d < days; ++d) {
        const long day = first + (d / 2) * 7 + d % 2;
        const Date date = CivilFromDays(day);
        last = date;
        stable.BeginDay(day, date);
        Rng rng(Mix(Mix(seed, 0x5365617330000000ull), static_cast<std::uint64_t>(d)));
        GenerateDay(rng, date, calendar.Day(date), stable, keys, out);
        if (d % 8 == 0) {
            std::vector<Keeping> shuffled(kHabits.begin(), kHabits.end());
            habits.Shuffle(shuffled);
            std::copy(shuffled.begin(), shuffled.end(), bag.begin());
        }
        const Keeping keeping = plain ? Keeping::kPlain : bag[static_cast<std::size_t>(d % 8)];
        ++kept[static_cast<std::size_t>(keeping)];
        KeepDay(outDir, date, keeping, out);
        // The results from a stream of their own: the day's files stay as they were without.
        Rng results(Mix(Mix(seed, 0x526573756C747300ull), static_cast<std::uint64_t>(d)));
        char name[32];
        std::snprintf(name, sizeof name, "RES%02d%02d%02d.csv", date.year % 100, date.month,
                      date.day);
        WriteFile(resultsDir / name, ResultsCsv(results, date, stable.TakeRuns()));
    }
    std::printf(
        "%ld day(s) from %04d-%02d-%02d to %04d-%02d-%02d: %ld races, %ld runner lines, %ld "
        "just-before lines, %ld horses (%ld in training at the end); %ld plain, %ld in "
        "sub-folders, %ld "
        "as zip, %ld as lzh, in %s\n",
        days, kSeasonYear, kSeasonMonth, kSeasonDay, last.year, last.month, last.day, out.raceLines,
        out.runnerLines, out.tyLines, stable.HorseCount(), stable.ActiveCount(), kept[0], kept[1],
        kept[2], kept[3], outDir.c_str());
}

}  // namespace gen
