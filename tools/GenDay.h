#pragma once

// The race-day machinery of kebario_gen, shared by the single-day mode and the season: random
// numbers, the calendar, the venues, and one day's races written into the six buffers. Who runs
// (the horses, their jockeys and trainers) comes from a Cast: the day mode invents everyone
// afresh, the season draws on its stable.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace gen {

// A broken layout is a bug in the generator: stop at once, loudly.
[[noreturn]] void Fail(const std::string& what);
// A file that cannot be written is the machine's problem, not the generator's.
[[noreturn]] void Die(const std::string& what);

// ---------------------------------------------------------------------------------------
// Random numbers

class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    // lo .. hi inclusive
    int Range(int lo, int hi) { return lo + Below(hi - lo + 1); }
    bool Chance(int percent) { return Below(100) < percent; }
    // [0, 1) from the top 53 bits, identical on every machine.
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    // Roughly normal, mean 0 and deviation 1 (sum of four uniforms). Draws are taken one per
    // statement throughout: the order of operands in an expression is up to the compiler.
    double Gauss() {
        double sum = Unit();
        sum += Unit();
        sum += Unit();
        sum += Unit();
        return (sum - 2.0) * 1.7320508;
    }
    // Index into weights, chosen in proportion to them.
    template <std::size_t N>
    int Weighted(const std::array<int, N>& weights) {
        int total = 0;
        for (int w : weights) total += w;
        int pick = Below(total);
        for (std::size_t i = 0; i < N; ++i) {
            if (pick < weights[i]) return static_cast<int>(i);
            pick -= weights[i];
        }
        return static_cast<int>(N) - 1;
    }
    template <typename T>
    const T& Pick(const std::vector<T>& v) {
        return v[static_cast<std::size_t>(Below(static_cast<int>(v.size())))];
    }
    template <typename T>
    void Shuffle(std::vector<T>& v) {
        for (std::size_t i = v.size(); i > 1; --i)
            std::swap(v[i - 1], v[Below(static_cast<int>(i))]);
    }

  private:
    std::uint64_t state_;
};

// A seed for the stream b of a seed a.
std::uint64_t Mix(std::uint64_t a, std::uint64_t b);

inline int Clamp(int v, int lo, int hi) {
    return std::max(lo, std::min(hi, v));
}
inline int Round(double v) {
    return static_cast<int>(std::lround(v));
}

// ---------------------------------------------------------------------------------------
// Calendar

struct Date {
    int year, month, day;
};

// Days since 1970-01-01 and back (proleptic Gregorian).
long DaysFromCivil(Date d);
Date CivilFromDays(long z);

// ---------------------------------------------------------------------------------------
// The day's model

struct Venue {
    int code;
    int direction;          // 1 right-handed, 2 left-handed
    std::vector<int> turf;  // distances
    std::vector<int> dirt;
    std::vector<int> steeple;  // empty: no steeplechase here
    int ownBasePercent;        // share of trainers from the venue's own training centre
    bool eastern;              // 美浦 is the own centre
    int minuteOffset;          // start times against the first venue
    int firstMeetingIndex;     // meeting and day of the first generated day
};

// The three venues of the single-day mode.
const std::vector<Venue>& Venues();

// One venue's racing on one day: where, and the year, meeting and day of its race codes.
struct VenueDay {
    const Venue* venue;
    int year;          // the race code's two-digit year, 0 to 99
    int meeting;       // 1 to 9
    int dayNo;         // 1 to 9
    int minuteOffset;  // start times against the day's first venue
};

enum Level { kNewcomer, kMaiden, k500, k900, k1600, kOpen, kGraded };

struct Race {
    int venue = 0;
    int raceCode = 0;
    int number = 0;
    int runners = 0;
    int surface = 1;  // 1 turf, 2 dirt, 3 steeplechase
    int distance = 0;
    int direction = 1;
    int courseSide = 1;
    int category = 11;
    Level level = kMaiden;
    int symbol = 0, sexRestriction = 0, designation = 0, weightRule = 3, grade = 0;
    std::string name;  // Shift-JIS, may be empty
    std::string tail;
    Date date{};
    int startMinute = 0;
};

struct Person {
    std::string name;
    int skill = 0;       // tenths of the jockey index it adds
    int apprentice = 0;  // 0 none, 1 ☆, 2 △, 3 ▲
    bool east = true;
};

// A horse's pedigree, connections and build: Shift-JIS texts, each fits its field.
struct Particulars {
    std::string sire, dam, damSire, owner, breeder, coat, birthplace;
    int weight = 0;  // kg
};

// Rotation of a runner whose horse has no known past: drawn as the single day draws it.
constexpr int kRotationDrawn = -2;
// Rotation of a horse on its first run.
constexpr int kRotationDebut = -1;

struct Runner {
    int number = 0;
    long horseCode = 0;
    std::string name;
    int sex = 0;  // 0 male, 1 female, 2 gelding
    int age = 3;
    double ability = 0;
    int idm = 0, jockeyIndex = 0, infoIndex = 0, totalIndex = 0;  // tenths
    double score = 0;
    int winOdds = 0, placeOdds = 0, winRank = 0, placeRank = 0;  // tenths, ranks plain
    const Person* jockey = nullptr;
    const Person* trainer = nullptr;
    // A known horse's own particulars and weeks between runs; none: drawn afresh.
    const Particulars* particulars = nullptr;
    int rotation = kRotationDrawn;
};

// Output buffers of one run
struct Output {
    std::string kya, kyb, jo, ty, oz, ba;
    long runnerLines = 0, tyLines = 0, raceLines = 0;
};

// Who runs. The calls come in this order for each venue: OpenVenue, then for each race
// Programme, BeginField, Identity once a runner, and Ran once the race is written.
class Cast {
  public:
    virtual ~Cast() = default;
    // The jockeys of the venue today, at least 18; valid until the next call.
    virtual const std::vector<Person>& OpenVenue(Rng& rng, const Venue& venue) = 0;
    // A last word on the planned race (its category, say).
    virtual void Programme(Race&) {}
    virtual void BeginField(Rng& rng, const Race& race) = 0;
    // The runner's horse and trainer: name, sex, age, code, ability, trainer, and its
    // particulars and rotation when known.
    virtual void Identity(Rng& rng, const Race& race, Runner& runner) = 0;
    virtual void Ran(Rng&, const Race&, const std::vector<Runner>&) {}
};

// One day at the venues given, 12 races each, appended to out. Every race key goes into keys;
// a repeated one stops the generator.
void GenerateDay(Rng& rng, Date date, const std::vector<VenueDay>& venues, Cast& cast,
                 std::set<std::string>& keys, Output& out);

// ---------------------------------------------------------------------------------------
// Invented names and particulars (Shift-JIS), as the single day draws them.

std::string KatakanaName(Rng& rng, int minChars, int maxChars);
std::string PersonName(Rng& rng);
std::string OwnerName(Rng& rng);
std::string BreederName(Rng& rng);
const std::string& CoatName(Rng& rng);
const std::string& BirthplaceName(Rng& rng);
// count people with different names, their east flag by the venue's share of its own centre.
std::vector<Person> MakePeople(Rng& rng, int count, bool jockeys, const Venue& venue);

}  // namespace gen
