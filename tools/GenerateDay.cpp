// kebario_gen: writes invented race days in the data service's fixed-width Shift-JIS formats
// (KYA, KYB, JO, TY, OZ, BA). The output depends only on the arguments: the random numbers
// come from a fixed-seed splitmix64, never from the platform or the clock.
//
//   kebario_gen --out DIR [--days N]
//   kebario_gen --season N --out DIR [--plain]
//
// One day (the default) is the bundled sample day 2026-12-19. N days give stress data: the
// same kind of day N times, in one file per type named after the first day.
//
// A season is N race days (1 to 1000) as a fan's archive holds them: the Saturdays and Sundays
// from Saturday 2027-01-09, two or three venues a day, one set of six files a day named by its
// date (KYB270109.txt). One stable of horses runs through it: a horse keeps its code, name,
// sex, birth year and trainer, and runs again two to eight weeks after its last run; new horses
// join as others leave, and now and then two horses share a name. Most days are plain files in
// DIR; by a fixed draw some are in DIR/yyyy/mm/, some in DIR/DAYyymmdd.zip or DIR/DAYyymmdd.lzh
// (the six files stored uncompressed, stamped 07:30 on the day). --plain writes every day as
// plain files in DIR.

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "GenDay.h"
#include "GenSeason.h"
#include "data/Sjis.h"

namespace gen {

void Fail(const std::string& what) {
    std::fprintf(stderr, "kebario_gen: %s\n", what.c_str());
    std::abort();
}

void Die(const std::string& what) {
    std::fprintf(stderr, "kebario_gen: %s\n", what.c_str());
    std::exit(1);
}

namespace {

// ---------------------------------------------------------------------------------------
// exp and log from + - * / only: those are exactly rounded everywhere, while the maths
// library may differ in the last bit between platforms, which could move a rounded field.

double Exp(double x) {
    constexpr double kLn2 = 0.6931471805599453;
    const double k = std::floor(x / kLn2 + 0.5);
    const double r = x - k * kLn2;  // |r| <= ln 2 / 2
    double term = 1.0, sum = 1.0;
    for (int n = 1; n <= 20; ++n) {
        term = term * r / n;
        sum += term;
    }
    return std::ldexp(sum, static_cast<int>(k));
}

double Log(double x) {
    int exponent = 0;
    const double m = std::frexp(x, &exponent);  // x = m * 2^exponent, m in [0.5, 1)
    const double z = (m - 1.0) / (m + 1.0);
    const double z2 = z * z;
    double power = z, sum = 0.0;
    for (int n = 1; n <= 41; n += 2) {
        sum += power / n;
        power *= z2;
    }
    return 2.0 * sum + exponent * 0.6931471805599453;
}

}  // namespace

std::uint64_t Mix(std::uint64_t a, std::uint64_t b) {
    Rng r(a ^ (b * 0xD1B54A32D192ED03ull));
    return r.Next();
}

namespace {

// ---------------------------------------------------------------------------------------
// Field texts: every piece is exactly as wide as its field, or the generator stops.

std::string Blanks(int width) {
    return std::string(static_cast<std::size_t>(width), ' ');
}

// Decimal digits of a value, with a minus sign when negative.
std::string Digits(long value) {
    char buf[24];
    std::size_t i = sizeof buf;
    unsigned long rest =
        value < 0 ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        buf[--i] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (value < 0) buf[--i] = '-';
    return std::string(buf + i, sizeof buf - i);
}

// The text right-aligned in width, filled on the left; too long a text stops the generator.
std::string Align(const std::string& text, int width, char fill, const char* what) {
    if (text.size() > static_cast<std::size_t>(width))
        Fail(std::string("field does not fit: ") + what + " '" + text + "'");
    return std::string(static_cast<std::size_t>(width) - text.size(), fill) + text;
}

// Right-aligned integer.
std::string Int(long value, int width) {
    return Align(Digits(value), width, ' ', "integer");
}

// Integer with leading zeros (codes and keys).
std::string Zero(long value, int width) {
    if (value < 0) Fail("negative code");
    return Align(Digits(value), width, '0', "code");
}

// Right-aligned decimal with one digit after the point, from tenths; integer arithmetic so
// that no rounding can differ between machines.
std::string Dec1(long tenths, int width) {
    const long magnitude = tenths < 0 ? -tenths : tenths;
    std::string text = (tenths < 0 ? "-" : "") + Digits(magnitude / 10) + "." +
                       static_cast<char>('0' + magnitude % 10);
    return Align(text, width, ' ', "decimal");
}

// Shift-JIS text, left-aligned and padded with ASCII blanks.
std::string Pad(std::string_view sjis, int width) {
    if (sjis.size() > static_cast<std::size_t>(width)) Fail("text too long for its field");
    std::string s(sjis);
    s.append(static_cast<std::size_t>(width) - sjis.size(), ' ');
    return s;
}

// One fixed-width line. Every byte must be written exactly once, at the columns of its field.
class FixedLine {
  public:
    explicit FixedLine(std::size_t width) : bytes_(width, ' ') {
        if (width > kMaxWidth) Fail("line too wide");
    }
    void Put(std::size_t column, const std::string& piece) {
        if (column + piece.size() > bytes_.size()) Fail("field runs past the end of the line");
        for (std::size_t i = 0; i < piece.size(); ++i) {
            if (written_[column + i])
                Fail("fields overlap at column " + std::to_string(column + i));
            written_[column + i] = true;
            bytes_[column + i] = piece[i];
        }
    }
    // Appends the line and its CR LF to out.
    void AppendTo(std::string& out) const {
        if (written_.count() != bytes_.size()) Fail("line has unwritten columns");
        out += bytes_;
        out += "\r\n";
    }

  private:
    static constexpr std::size_t kMaxWidth = 960;
    std::string bytes_;
    std::bitset<kMaxWidth> written_;
};

// ---------------------------------------------------------------------------------------
// Invented names, converted to Shift-JIS once.

std::vector<std::string> ToSjisList(std::initializer_list<const char*> utf8) {
    std::vector<std::string> out;
    for (const char* s : utf8) {
        std::string sjis = ToSjis(std::string_view(s));
        if (sjis.find('?') != std::string::npos) Fail(std::string("not in code page 932: ") + s);
        out.push_back(std::move(sjis));
    }
    return out;
}

std::string Sjis(const char* utf8) {
    return ToSjisList({utf8}).front();
}

struct Texts {
    // Katakana syllables for horse names; the three specials are placed by rule.
    std::vector<std::string> kana = ToSjisList(
        {"ア", "イ",   "ウ",   "エ",   "オ",   "カ",   "キ",   "ク",   "ケ",   "コ",  "サ", "シ",
         "ス", "セ",   "ソ",   "タ",   "チ",   "テ",   "ト",   "ナ",   "ニ",   "ノ",  "ハ", "ヒ",
         "フ", "ホ",   "マ",   "ミ",   "ム",   "メ",   "モ",   "ヤ",   "ユ",   "ヨ",  "ラ", "リ",
         "ル", "レ",   "ロ",   "ワ",   "ガ",   "ギ",   "グ",   "ゴ",   "ザ",   "ジ",  "ズ", "ゼ",
         "ダ", "デ",   "ド",   "バ",   "ビ",   "ブ",   "ベ",   "ボ",   "パ",   "ピ",  "プ", "ペ",
         "ポ", "ヴィ", "ティ", "ファ", "フィ", "シャ", "ジュ", "キャ", "チェ", "ディ"});
    // Word stems for names that sound like names: a front and a back piece.
    std::vector<std::string> front =
        ToSjisList({"アル",     "ベル",    "シル",     "ソラ",     "ミラ",     "ノヴァ", "ルナ",
                    "エル",     "リオ",    "テラ",     "カノ",     "ユメ",     "ハナ",   "ホシ",
                    "カゼ",     "ミズ",    "ユキ",     "ツキ",     "キタ",     "ミナミ", "アサ",
                    "ヨル",     "ヒカリ",  "コハク",   "アオ",     "クロ",     "シロ",   "ゴールド",
                    "シルバー", "ブルー",  "グラン",   "ロイヤル", "ノーブル", "ダンス", "スター",
                    "ムーン",   "サン",    "ウインド", "ブレイブ", "マジック", "リトル", "ワイルド",
                    "ラッキー", "ハッピー"});
    std::vector<std::string> back = ToSjisList(
        {"ボーイ",   "ガール",   "キング",   "クイーン", "プリンス", "ヒーロー", "ダンサー",
         "ランナー", "ウイング", "ハート",   "ソング",   "ドリーム", "ロード",   "ライト",
         "フラワー", "ストーム", "ファイア", "スカイ",   "ブリーズ", "メロディ", "シャイン",
         "ルーラー", "ナイト",   "レディ",   "タイム",   "ゲート",   "リーフ",   "ベル",
         "ソラ",     "ミラ",     "オー",     "アイ"});
    std::string choonpu = Sjis("ー");
    std::string nasal = Sjis("ン");
    std::string sokuon = Sjis("ッ");
    // Kanji pieces for people: two family halves and given-name syllables, combined at random.
    std::vector<std::string> family1 = ToSjisList(
        {"田", "山", "川", "木", "本", "中", "村", "井", "藤", "原", "野", "松", "林", "森",
         "石", "小", "大", "高", "吉", "上", "西", "北", "岡", "島", "谷", "宮", "平", "竹"});
    std::vector<std::string> family2 =
        ToSjisList({"田", "山", "川", "木", "本", "中", "村", "井", "藤", "原", "野",
                    "沢", "崎", "島", "谷", "橋", "口", "内", "池", "畑", "坂"});
    std::vector<std::string> given = ToSjisList(
        {"光", "昭", "朋", "悠", "真", "直", "泰", "敏", "晴", "啓", "順", "達", "慎", "英",
         "克", "哲", "勝", "和", "幸", "秀", "義", "智", "康", "久", "太", "郎", "介", "也"});
    // Kanji for owners and breeders: scenery, not people.
    std::vector<std::string> scenery =
        ToSjisList({"緑", "丘", "泉", "星", "森", "風", "雲", "光", "岬", "峰", "湖", "空", "花",
                    "月", "雪", "陽", "海", "桜"});
    std::vector<std::string> ownerTail = ToSjisList({"興業", "商事", "産業", "物産"});
    std::vector<std::string> breederTail = ToSjisList({"牧場", "ファーム"});
    std::vector<std::string> coat =
        ToSjisList({"鹿毛", "黒鹿毛", "栗毛", "栃栗毛", "青鹿毛", "芦毛", "青毛"});
    std::vector<std::string> sex = ToSjisList({"牡", "牝", "セン"});
    std::vector<std::string> ageText =
        ToSjisList({"２歳", "３歳", "４歳", "５歳", "６歳", "７歳", "８歳", "９歳"});
    std::vector<std::string> birthplace =
        ToSjisList({"浦河", "新冠", "静内", "門別", "日高", "三石", "早来", "白老"});
    std::string miho = Sjis("美浦");
    std::string ritto = Sjis("栗東");
    std::string kg = "kg";
    // Race names, invented.
    std::vector<std::string> special =
        ToSjisList({"冬木立特別", "霜柱特別", "寒椿特別", "千両特別", "南天特別", "白梅賞",
                    "氷柱特別", "北颪特別", "寒菊特別", "初雪特別", "雪見月特別", "冬桜特別",
                    "銀嶺特別", "星月夜賞", "木枯し特別", "冬霞特別", "枯野特別", "寒雀賞"});
    std::vector<std::string> stakes = ToSjisList(
        {"冬銀河ステークス", "雪華ステークス", "寒月ステークス", "冬麗ステークス", "星霜ステークス",
         "暁光ステークス", "冬陽ステークス", "霧氷ステークス", "風花ステークス"});
    std::vector<std::string> fullDigit =
        ToSjisList({"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"});
    std::string dai = Sjis("第");
    std::string kai = Sjis("回");
};

const Texts& T() {
    static const Texts texts;
    return texts;
}

// Full-width characters counted by their two bytes each.
std::size_t Chars(const std::string& sjis) {
    return sjis.size() / 2;
}

// A plain syllable: the first 40 of the list (no voiced sounds) come up more often.
const std::string& Syllable(Rng& rng) {
    const std::vector<std::string>& kana = T().kana;
    if (rng.Chance(60)) return kana[static_cast<std::size_t>(rng.Below(40))];
    return rng.Pick(kana);
}

}  // namespace

std::string KatakanaName(Rng& rng, int minChars, int maxChars) {
    const Texts& t = T();
    if (rng.Chance(65)) {
        for (int tries = 0; tries < 8; ++tries) {
            std::string name = rng.Pick(t.front);
            name += rng.Pick(t.back);
            const int chars = static_cast<int>(Chars(name));
            if (chars >= minChars && chars <= maxChars) return name;
        }
    }
    const int target = rng.Range(minChars, maxChars);
    std::string name;
    while (static_cast<int>(Chars(name)) < target) {
        const int room = target - static_cast<int>(Chars(name));
        const std::string& mora = Syllable(rng);
        if (static_cast<int>(Chars(mora)) > room) continue;
        name += mora;
        const int left = target - static_cast<int>(Chars(name));
        if (left >= 1 && rng.Chance(12)) {
            name += rng.Chance(55) ? t.choonpu : t.nasal;
        } else if (left >= 2 && rng.Chance(4)) {
            // A doubled consonant needs a k, s or t syllable after it, never the end.
            name += t.sokuon;
            name += t.kana[static_cast<std::size_t>(rng.Range(5, 19))];
        }
    }
    return name;
}

std::string PersonName(Rng& rng) {
    const Texts& t = T();
    std::string name = rng.Pick(t.family1);
    if (rng.Chance(85)) name += rng.Pick(t.family2);
    const int givenChars = rng.Chance(70) ? 2 : rng.Chance(50) ? 1 : 3;
    for (int i = 0; i < givenChars; ++i) name += rng.Pick(t.given);
    return name;  // at most 5 characters, 10 bytes
}

namespace {

// Two different scenery kanji: the stem of an owner's or a breeder's name.
std::string SceneryName(Rng& rng) {
    const std::vector<std::string>& kanji = T().scenery;
    const int n = static_cast<int>(kanji.size());
    const int a = rng.Below(n);
    const int b = (a + 1 + rng.Below(n - 1)) % n;  // one draw per statement
    return kanji[static_cast<std::size_t>(a)] + kanji[static_cast<std::size_t>(b)];
}

}  // namespace

std::string OwnerName(Rng& rng) {
    std::string owner = SceneryName(rng);
    owner += rng.Pick(T().ownerTail);
    return owner;
}

std::string BreederName(Rng& rng) {
    std::string breeder = SceneryName(rng);
    breeder += rng.Pick(T().breederTail);
    return breeder;
}

const std::string& CoatName(Rng& rng) {
    return rng.Pick(T().coat);
}

const std::string& BirthplaceName(Rng& rng) {
    return rng.Pick(T().birthplace);
}

namespace {

std::string FullWidthNumber(int n) {
    std::string s;
    for (char c : std::to_string(n)) s += T().fullDigit[static_cast<std::size_t>(c - '0')];
    return s;
}

// ---------------------------------------------------------------------------------------
// Calendar

}  // namespace

long DaysFromCivil(Date d) {
    const int y = d.year - (d.month <= 2 ? 1 : 0);
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (d.month + (d.month > 2 ? -3 : 9)) + 2) / 5 + d.day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

Date CivilFromDays(long z) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

// ---------------------------------------------------------------------------------------
// The day's model

const std::vector<Venue>& Venues() {
    static const std::vector<Venue> venues = {
        {.code = 5,
         .direction = 2,
         .turf = {1400, 1600, 1800, 2000, 2300, 2400, 3400},
         .dirt = {1300, 1400, 1600, 2100},
         .steeple = {},
         .ownBasePercent = 80,
         .eastern = true,
         .minuteOffset = 0,
         .firstMeetingIndex = 4 * 9 + 2},  // 5th meeting, 3rd day
        {.code = 6,
         .direction = 1,
         .turf = {1200, 1600, 1800, 2000, 2200, 2500, 3600},
         .dirt = {1200, 1800, 2400},
         .steeple = {2880, 3200, 3350},
         .ownBasePercent = 80,
         .eastern = true,
         .minuteOffset = 10,
         .firstMeetingIndex = 4 * 9 + 2},
        {.code = 9,
         .direction = 1,
         .turf = {1200, 1400, 1600, 1800, 2000, 2200, 2400, 3000},
         .dirt = {1200, 1400, 1800, 2000},
         .steeple = {},
         .ownBasePercent = 85,
         .eastern = false,
         .minuteOffset = 20,
         .firstMeetingIndex = 4 * 9 + 3},  // 5th meeting, 4th day
    };
    return venues;
}

namespace {

// Start times in minutes after midnight for races 1 to 12 (a lunch break after the 4th).
constexpr std::array<int, 12> kStartMinutes = {590, 620, 650, 680, 730, 760,
                                               790, 820, 850, 885, 925, 960};

// Runner counts of one venue's 12 races, shuffled per venue: one race of 8, two full fields,
// 14 runners on average.
const std::vector<int> kFieldSizes = {8, 10, 11, 12, 13, 14, 15, 16, 16, 17, 18, 18};

const char* ConditionText(Level level) {
    switch (level) {
        case kNewcomer:
            return "A1";
        case kMaiden:
            return "A3";
        case k500:
            return "05";
        case k900:
            return "09";
        case k1600:
            return "16";
        default:
            return "OP";
    }
}

// The three class codes (A, B, C) for a level on turf; dirt adds 20, steeplechase has its own.
std::array<int, 3> ClassCodes(Level level, int surface) {
    if (surface == 3) {
        switch (level) {
            case kOpen:
            case kGraded:
                return {54, 55, 56};
            case k500:
            case k900:
            case k1600:
                return {57, 58, 59};
            default:
                return {60, 61, 62};
        }
    }
    std::array<int, 3> codes{};
    switch (level) {
        case kGraded:
            codes = {3, 4, 5};
            break;
        case kOpen:
            codes = {4, 5, 6};
            break;
        case k1600:
            codes = {7, 8, 9};
            break;
        case k900:
            codes = {10, 11, 12};
            break;
        case k500:
            codes = {13, 14, 15};
            break;
        default:
            codes = {16, 17, 18};
            break;
    }
    if (surface == 2)
        for (int& c : codes) c += 20;
    return codes;
}

// IDM around which a class runs, in tenths.
int LevelIdm(Level level) {
    constexpr int kIdm[] = {340, 360, 420, 470, 520, 560, 600};
    return kIdm[level];
}

// Where and when the race is run: its code, number, field size, direction, date and time.
Race RaceFrame(const VenueDay& at, Date date, int number, int runners) {
    Race race;
    race.venue = at.venue->code;
    if (at.year < 0 || at.year > 99 || at.meeting < 1 || at.meeting > 9 || at.dayNo < 1 ||
        at.dayNo > 9)
        Fail("race code out of range");
    race.raceCode = (at.year * 100 + at.meeting * 10 + at.dayNo) * 100 + number;
    race.number = number;
    race.runners = runners;
    race.direction = at.venue->direction;
    race.date = date;
    race.startMinute = kStartMinutes[static_cast<std::size_t>(number - 1)] + at.minuteOffset;
    return race;
}

// The programme of a card, cheap races first and the main race 11th.
void PlanCategoryAndLevel(Rng& rng, const Venue& venue, bool mainGraded, Race& race) {
    switch (race.number) {
        case 1:
        case 2:
        case 3:
            race.category = 11;
            race.level = kMaiden;
            break;
        case 4:
            race.category = venue.steeple.empty() ? 11 : 20;
            race.level = venue.steeple.empty() ? kNewcomer : kMaiden;
            break;
        case 5:
            race.category = 11;
            race.level = kNewcomer;
            break;
        case 6:
            race.category = 11;
            race.level = rng.Chance(50) ? kMaiden : k500;
            break;
        case 7:
            race.category = 13;
            race.level = k500;
            break;
        case 8:
            race.category = std::array<int, 3>{
                13, 14, 12}[static_cast<std::size_t>(rng.Weighted(std::array<int, 3>{60, 20, 20}))];
            race.level = rng.Chance(60) ? k500 : k900;
            break;
        case 9:
            race.category = 11;
            race.level = k500;
            break;
        case 10:
            race.category = 13;
            race.level = rng.Chance(70) ? k900 : k1600;
            break;
        case 11:
            race.category = 13;
            race.level = mainGraded ? kGraded : rng.Chance(60) ? kOpen : k1600;
            break;
        default:
            race.category = 13;
            race.level = rng.Chance(50) ? k500 : k900;
            break;
    }
}

// Surface, distance and course side, as the venue has them.
void PlanCourse(Rng& rng, const Venue& venue, Race& race) {
    if (race.category == 20) {
        race.surface = 3;
        race.distance = rng.Pick(venue.steeple);
    } else {
        const bool dirt = race.level <= k900 && rng.Chance(race.level <= kMaiden ? 55 : 40);
        race.surface = dirt ? 2 : 1;
        // Young horses do not run the long trips.
        do {
            race.distance = rng.Pick(dirt ? venue.dirt : venue.turf);
        } while (race.category == 11 && race.distance > 2000);
    }
    race.courseSide = race.surface == 1 && rng.Chance(30) ? 2 : 1;
}

// Entry markings and the weight rule.
void PlanConditions(Rng& rng, Race& race) {
    race.symbol = race.category == 11 ? (rng.Chance(40) ? 1 : 0)
                                      : (race.level >= kOpen && rng.Chance(50) ? 5 : 1);
    race.sexRestriction = race.category != 20 && rng.Chance(12) ? 2 : 0;
    race.designation = race.category == 11 ? (rng.Chance(70) ? 1 : 3) : (rng.Chance(60) ? 2 : 1);
    if (race.category == 20) race.designation = 0;

    if (race.category == 11 && race.level <= kMaiden)
        race.weightRule = 3;
    else if (race.category == 20)
        race.weightRule = 4;
    else if (race.level >= kOpen)
        race.weightRule = rng.Chance(50) ? 1 : 2;
    else if (race.number >= 9)
        race.weightRule = rng.Chance(40) ? 1 : rng.Chance(50) ? 2 : 4;
    else
        race.weightRule = race.category == 11 ? 3 : 4;
}

// Names: the 9th and 10th are specials, the 11th a stakes race; the rest go unnamed.
void NameRace(Rng& rng, bool mainGraded, std::vector<std::string>& specialNames,
              std::vector<std::string>& stakesNames, Race& race) {
    if (race.number == 9 || race.number == 10) {
        race.name = specialNames.back();
        specialNames.pop_back();
        race.grade = 5;
    } else if (race.number == 11) {
        if (race.level == k1600) {
            race.name = specialNames.back();
            specialNames.pop_back();
            race.grade = 5;
        } else {
            race.name = stakesNames.back();
            stakesNames.pop_back();
            race.grade = mainGraded ? 3 : (rng.Chance(50) ? 5 : 0);
            if (mainGraded || rng.Chance(40)) {
                race.tail = T().dai +
                            FullWidthNumber(rng.Range(mainGraded ? 10 : 3, mainGraded ? 45 : 20)) +
                            T().kai;
            }
        }
    }
}

Race PlanRace(Rng& rng, const VenueDay& at, Date date, int number, int runners, bool mainGraded,
              std::vector<std::string>& specialNames, std::vector<std::string>& stakesNames) {
    const Venue& venue = *at.venue;
    Race race = RaceFrame(at, date, number, runners);
    PlanCategoryAndLevel(rng, venue, mainGraded, race);
    PlanCourse(rng, venue, race);
    PlanConditions(rng, race);
    NameRace(rng, mainGraded, specialNames, stakesNames, race);
    return race;
}

}  // namespace

std::vector<Person> MakePeople(Rng& rng, int count, bool jockeys, const Venue& venue) {
    std::vector<Person> people;
    std::set<std::string> names;
    while (static_cast<int>(people.size()) < count) {
        Person p;
        p.name = PersonName(rng);
        if (!names.insert(p.name).second) continue;
        p.skill = jockeys ? rng.Range(-15, 60) : 0;
        if (jockeys && rng.Chance(18)) {
            p.apprentice = rng.Range(1, 3);
            p.skill = rng.Range(-20, 15);
        }
        p.east = rng.Chance(venue.ownBasePercent) == venue.eastern;
        people.push_back(std::move(p));
    }
    return people;
}

namespace {

// Weight carried in tenths of a kilogram.
int WeightCarried(Rng& rng, const Race& race, const Runner& r) {
    const bool female = r.sex == 1;
    int w = 0;
    switch (race.weightRule) {
        case 3:
            w = race.category == 11 ? (female ? 530 : 540) : (female ? 550 : 570);
            break;
        case 4:
            w = race.category == 20   ? (female ? 580 : 600)
                : race.category == 11 ? (female ? 530 : 540)
                                      : (female ? 550 : 570);
            break;
        case 1:
            w = Clamp(540 + Round(r.ability * 20) / 5 * 5, 480, 590);
            break;
        default:
            w = (female ? 540 : 560) + rng.Range(0, 2) * 10;
            break;
    }
    // Apprentices claim their allowance outside the named races.
    if (race.grade == 0 && r.jockey->apprentice > 0 && race.weightRule != 1)
        w -= 10 * r.jockey->apprentice;
    return w;
}

// Win probabilities from the runners' scores, odds with a 20 % take.
void PriceField(Rng& rng, std::vector<Runner>& field) {
    double total = 0;
    std::vector<double> weight(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        weight[i] = Exp(field[i].score / 85.0);
        total += weight[i];
    }
    for (std::size_t i = 0; i < field.size(); ++i) {
        const double p = weight[i] / total;
        field[i].winOdds = Clamp(Round(8.0 / p), 11, 9999);
        int place = Round(10.0 + (field[i].winOdds - 10.0) / (3.2 + rng.Unit()));
        field[i].placeOdds = Clamp(place, 10, field[i].winOdds - 1);
    }
    auto rank = [&field](auto key, auto set) {
        std::vector<std::size_t> order(field.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return key(field[a]) < key(field[b]);
        });
        for (std::size_t k = 0; k < order.size(); ++k)
            set(field[order[k]], static_cast<int>(k) + 1);
    };
    rank([](const Runner& r) { return r.winOdds; }, [](Runner& r, int k) { r.winRank = k; });
    rank([](const Runner& r) { return r.placeOdds; }, [](Runner& r, int k) { r.placeRank = k; });
}

// Counts of ◎ ○ ▲ △ × given by a number of tipsters, each marking five runners by its own view.
std::vector<std::array<int, 5>> MarkCounts(Rng& rng, const std::vector<Runner>& field,
                                           int tipsters) {
    std::vector<std::array<int, 5>> counts(field.size(), {0, 0, 0, 0, 0});
    std::vector<std::pair<double, std::size_t>> view(field.size());
    for (int t = 0; t < tipsters; ++t) {
        for (std::size_t i = 0; i < field.size(); ++i)
            view[i] = {-(field[i].score + rng.Gauss() * 40.0), i};
        std::sort(view.begin(), view.end());
        for (std::size_t m = 0; m < 5 && m < view.size(); ++m) ++counts[view[m].second][m];
    }
    return counts;
}

std::string RaceKey(const Race& race) {
    return Zero(race.venue, 2) + Zero(race.raceCode, 6);
}

// Columns 0-88: the key, the horse and its indexes.
void PutIndexes(Rng& rng, const Race& race, const Runner& r, FixedLine& line) {
    const std::string key = RaceKey(race) + Zero(r.number, 2);
    line.Put(0, key);
    line.Put(10, Zero(r.horseCode, 8));
    line.Put(18, Pad(r.name, 36));
    line.Put(54, Dec1(r.idm, 5));
    line.Put(59, Dec1(r.jockeyIndex, 5));
    line.Put(64, Dec1(r.infoIndex, 5));
    // Columns 69-83 carry three further indexes that this program does not read.
    std::string unread = Dec1(r.idm + rng.Range(-30, 30), 5);
    unread += Dec1(rng.Range(-50, 80), 5);
    unread += Dec1(rng.Range(0, 200), 5);
    line.Put(69, unread);
    line.Put(84, Dec1(r.totalIndex, 5));
}

// Columns 89-108: running style, aptitude, improvement, rotation and the base odds.
void PutForecast(Rng& rng, const Race& race, const Runner& r, FixedLine& line) {
    line.Put(89, Int(1 + rng.Weighted(std::array<int, 6>{10, 30, 25, 15, 10, 10}), 1));
    int aptitude = race.distance <= 1400   ? 1
                   : race.distance <= 1600 ? 5
                   : race.distance <= 2400 ? 2
                                           : 3;
    if (rng.Chance(30)) aptitude = std::array<int, 4>{1, 2, 3, 5}[rng.Below(4)];
    line.Put(90, Int(aptitude, 1));
    line.Put(91, Int(1 + rng.Weighted(std::array<int, 5>{5, 20, 45, 20, 10}), 1));
    // Rotation: blank for a horse on its first run.
    bool debut =
        race.level == kNewcomer || (race.level == kMaiden && race.category == 11 && rng.Chance(15));
    int rotation = 1 + rng.Weighted(std::array<int, 8>{4, 30, 20, 14, 10, 8, 6, 3});
    if (rotation >= 7) rotation = rng.Range(7, 20);
    if (rotation == 1 && rng.Chance(10)) rotation = 0;
    // A known horse's own past replaces the drawn one (the draws stay, and so the rest).
    if (r.rotation != kRotationDrawn) {
        debut = r.rotation == kRotationDebut;
        rotation = r.rotation;
    }
    line.Put(92, debut ? Blanks(3) : Int(rotation, 3));
    line.Put(95, Dec1(r.winOdds, 5));
    line.Put(100, Int(r.winRank, 2));
    line.Put(102, Dec1(r.placeOdds, 5));
    line.Put(107, Int(r.placeRank, 2));
}

// Columns 109-138: the mark counts; now and then a runner has no information, or one count is
// lost.
void PutMarkCounts(Rng& rng, const std::array<int, 5>& special, const std::array<int, 5>& overall,
                   FixedLine& line) {
    const bool noMarks = rng.Chance(3);
    for (std::size_t m = 0; m < 5; ++m) {
        const bool lost = noMarks || rng.Chance(1);
        line.Put(109 + 3 * m, lost ? Blanks(3) : Int(special[m], 3));
    }
    for (std::size_t m = 0; m < 5; ++m) {
        const bool lost = noMarks || rng.Chance(1);
        line.Put(124 + 3 * m, lost ? Blanks(3) : Int(overall[m], 3));
    }
}

// Columns 139-167: popularity, training and stable figures, jockey, surge, hoof, heavy track and
// class.
void PutRatings(Rng& rng, const Runner& r, const std::array<int, 3>& classes, FixedLine& line) {
    const double share = 8.0 / r.winOdds;  // the win probability
    line.Put(139,
             Int(Clamp(Round(1000.0 * Exp(0.8 * Log(share))) + rng.Range(0, 20), 0, 99999), 5));
    line.Put(144, Dec1(Clamp(Round(450 + r.ability * 60 + rng.Gauss() * 50), 0, 999), 5));
    line.Put(149, Dec1(Clamp(Round(450 + r.ability * 40 + rng.Gauss() * 60), 0, 999), 5));
    line.Put(154, Int(1 + rng.Weighted(std::array<int, 5>{8, 25, 45, 15, 7}), 1));
    line.Put(155, Int(1 + rng.Weighted(std::array<int, 4>{10, 35, 45, 10}), 1));
    line.Put(156, Dec1(Clamp(Round(1800.0 / (r.winOdds / 10.0 + 1.5) + r.jockey->skill * 2 +
                                   rng.Gauss() * 30),
                             0, 999),
                       4));
    line.Put(160,
             rng.Chance(3)
                 ? Blanks(3)
                 : Int(Clamp(Round(20 + Log(r.winOdds / 10.0) * 12 + rng.Gauss() * 10), 0, 99), 3));
    line.Put(163,
             Zero(1 + rng.Weighted(std::array<int, 12>{4, 5, 4, 2, 3, 5, 4, 2, 12, 20, 14, 6}), 2));
    line.Put(165, Int(1 + rng.Weighted(std::array<int, 3>{25, 50, 25}), 1));
    int cls = classes[static_cast<std::size_t>(rng.Weighted(std::array<int, 3>{30, 40, 30}))];
    line.Put(166, Zero(cls, 2));
}

// Columns 168-202, the start of the extended part: blinkers, jockey, weight carried, trainer.
void PutExtendedPart(Rng& rng, const Race& race, const Runner& r, FixedLine& line) {
    const Texts& t = T();
    line.Put(168, Zero(rng.Range(0, 99), 2));
    const int blinker = rng.Weighted(std::array<int, 4>{85, 3, 3, 9});
    line.Put(170, blinker == 0 ? Blanks(1) : Int(blinker, 1));
    line.Put(171, Pad(r.jockey->name, 12));
    line.Put(183, Int(WeightCarried(rng, race, r), 3));
    line.Put(186, r.jockey->apprentice == 0 ? Blanks(1) : Int(r.jockey->apprentice, 1));
    line.Put(187, Pad(r.trainer->name, 12));
    line.Put(199, r.trainer->east ? t.miho : t.ritto);
}

// Columns 203-322: pedigree, owner, breeder and the horse's particulars (kept by the reader,
// never shown).
void PutPedigree(Rng& rng, const Runner& r, FixedLine& line) {
    const Texts& t = T();
    if (r.age < 2 || r.age > 9) Fail("age out of range: " + std::to_string(r.age));
    const std::string& sex = t.sex[static_cast<std::size_t>(r.sex)];
    const std::string& age = t.ageText[static_cast<std::size_t>(r.age - 2)];
    if (const Particulars* p = r.particulars) {
        line.Put(203, Pad(p->sire, 16));
        line.Put(219, Pad(p->dam, 16));
        line.Put(235, Pad(p->damSire, 16));
        line.Put(251, Pad(p->owner, 16));
        line.Put(267, Pad(p->breeder, 16));
        line.Put(283, Pad(p->coat, 8));
        line.Put(291, Pad(sex, 8));
        line.Put(299, Pad(age, 8));
        line.Put(307, Pad(p->birthplace, 8));
        line.Put(315, Pad(Int(p->weight, 3) + t.kg, 8));
        return;
    }
    line.Put(203, Pad(KatakanaName(rng, 3, 7), 16));
    line.Put(219, Pad(KatakanaName(rng, 3, 7), 16));
    line.Put(235, Pad(KatakanaName(rng, 3, 7), 16));
    line.Put(251, Pad(OwnerName(rng), 16));
    line.Put(267, Pad(BreederName(rng), 16));
    line.Put(283, Pad(CoatName(rng), 8));
    line.Put(291, Pad(sex, 8));
    line.Put(299, Pad(age, 8));
    line.Put(307, Pad(BirthplaceName(rng), 8));
    line.Put(315, Pad(Int(rng.Range(400, 540), 3) + t.kg, 8));
}

void WriteRunnerLines(Rng& rng, const Race& race, std::vector<Runner>& field, Output& out) {
    const auto special = MarkCounts(rng, field, 6);
    const auto overall = MarkCounts(rng, field, 12);
    const std::array<int, 3> classes = ClassCodes(race.level, race.surface);
    for (std::size_t i = 0; i < field.size(); ++i) {
        const Runner& r = field[i];
        FixedLine line(323);
        PutIndexes(rng, race, r, line);
        PutForecast(rng, race, r, line);
        PutMarkCounts(rng, special[i], overall[i], line);
        PutRatings(rng, r, classes, line);
        PutExtendedPart(rng, race, r, line);
        PutPedigree(rng, r, line);

        std::string kyb;
        line.AppendTo(kyb);
        out.kyb += kyb;
        out.kya.append(kyb, 0, 168);  // the basic form is the first 168 columns
        out.kya += "\r\n";
        ++out.runnerLines;
    }
}

void WriteInfoLines(Rng& rng, const Race& race, const std::vector<Runner>& field, Output& out) {
    for (const Runner& r : field) {
        const std::string key = RaceKey(race) + Zero(r.number, 2);
        FixedLine jo(89);
        jo.Put(0, key);
        jo.Put(10, Zero(r.horseCode, 8) + Pad(r.name, 36));  // not read: the runner's identity
        const int win = Clamp(Round(r.winOdds * (0.85 + 0.3 * rng.Unit())), 11, 9999);
        const int place = Clamp(Round(r.placeOdds * (0.85 + 0.3 * rng.Unit())), 10, win - 1);
        jo.Put(54, Dec1(win, 5));
        jo.Put(59, Dec1(place, 5));
        const int training = Clamp(Round(r.ability * 50 + rng.Gauss() * 50), -150, 200);
        const int stable = Clamp(Round(r.ability * 40 + rng.Gauss() * 60), -150, 200);
        const int raw = Clamp((training * 6 + stable * 4) / 10, -150, 200);
        jo.Put(64, Dec1(training, 5));
        jo.Put(69, Dec1(stable, 5));
        jo.Put(74, Dec1(raw, 5));
        jo.Put(79, rng.Chance(3) ? Blanks(3)
                                 : Int(Clamp(50 + raw / 10 + LevelIdm(race.level) / 40, 0, 99), 3));
        jo.Put(82, Dec1(Clamp(Round(80 + r.ability * 35 + rng.Gauss() * 30), 0, 200), 5));
        const int ls = rng.Weighted(std::array<int, 4>{50, 15, 20, 15});
        jo.Put(87, ls == 0 ? Blanks(1) : Int(ls, 1));
        jo.Put(88, Int(rng.Range(0, 5), 1));
        jo.AppendTo(out.jo);

        // Just-before values; a few runners have none (scratched before the file was made).
        if (rng.Chance(2)) continue;
        FixedLine ty(78);
        ty.Put(0, key);
        const int idm = r.idm + rng.Range(-20, 20);
        const int jockey = r.jockeyIndex;
        const int info = r.infoIndex + rng.Range(-15, 15);
        ty.Put(10, Dec1(idm, 5));
        ty.Put(15, Dec1(jockey, 5));
        ty.Put(20, Dec1(info, 5));
        const std::array<int, 5> points = {0, 20, 30, 40, 50};
        const int odds = r.winRank <= 4 && rng.Chance(40) ? points[rng.Range(1, 4)] : 0;
        const int paddock = rng.Chance(25) ? points[rng.Range(1, 4)] : 0;
        ty.Put(25, Dec1(odds, 5));
        ty.Put(30, Dec1(paddock, 5));
        ty.Put(35, Dec1(rng.Range(-30, 30), 5));  // not read
        ty.Put(40, Dec1(idm + jockey + info, 5));
        ty.Put(45, Int(rng.Weighted(std::array<int, 3>{85, 12, 3}), 1));
        // Not read: live odds, body weight and its change, weather and going codes.
        const int live = Clamp(Round(win * (0.8 + 0.4 * rng.Unit())), 11, 9999);
        const int change = rng.Range(-12, 12) / 2 * 2;
        int body = rng.Range(400, 540);
        if (r.particulars) body = r.particulars->weight + change;
        std::string tail = Dec1(live, 5);
        tail += Int(body, 3);
        tail += (change < 0 ? "-" : "+") + Zero(std::abs(change), 2);
        tail += Int(rng.Range(1, 3), 1);
        tail += Zero(rng.Range(10, 12), 2);
        tail += Zero(rng.Range(10, 12), 2);
        ty.Put(46, tail + Blanks(16));
        ty.AppendTo(out.ty);
        ++out.tyLines;
    }
}

// Quinella odds from tenths: one decimal below 1000, whole numbers above (the field has five
// bytes), kept where a reader's tenths still fit in 16 bits.
std::string QuinellaText(int tenths) {
    if (tenths < 10000) return Dec1(Clamp(tenths, 10, 9999), 5);
    return Int(std::min(tenths, 30000) / 10, 5);
}

void WriteOddsLine(const Race& race, const std::vector<Runner>& field, Output& out) {
    FixedLine oz(955);
    oz.Put(0, RaceKey(race));
    const int n = static_cast<int>(field.size());
    oz.Put(8, Zero(n, 2));
    std::vector<double> p(field.size());
    double total = 0;
    for (std::size_t i = 0; i < field.size(); ++i) total += (p[i] = 1.0 / field[i].winOdds);
    for (double& v : p) v /= total;
    for (int k = 0; k < 18; ++k) {
        oz.Put(10 + 5 * k, k < n ? Dec1(field[static_cast<std::size_t>(k)].winOdds, 5) : Blanks(5));
        oz.Put(100 + 5 * k,
               k < n ? Dec1(field[static_cast<std::size_t>(k)].placeOdds, 5) : Blanks(5));
    }
    std::size_t column = 190;
    for (int a = 1; a <= 17; ++a) {
        for (int b = a + 1; b <= 18; ++b, column += 5) {
            if (b > n) {
                oz.Put(column, Blanks(5));
                continue;
            }
            const double pa = p[static_cast<std::size_t>(a - 1)],
                         pb = p[static_cast<std::size_t>(b - 1)];
            const double both = pa * pb * (1.0 / (1.0 - pa) + 1.0 / (1.0 - pb));
            oz.Put(column, QuinellaText(Round(7.75 / both)));
        }
    }
    if (column != 955) Fail("quinella block misplaced");
    oz.AppendTo(out.oz);
}

void WriteProgramLine(const Race& race, Output& out) {
    FixedLine ba(94);
    ba.Put(0, RaceKey(race));
    ba.Put(8, Zero(race.date.year, 4) + Zero(race.date.month, 2) + Zero(race.date.day, 2) +
                  Zero(race.startMinute / 60, 2) + Zero(race.startMinute % 60, 2));
    ba.Put(20, Int(race.distance, 4));
    ba.Put(24, Int(race.surface, 1));
    ba.Put(25, Int(race.direction, 1));
    ba.Put(26, Int(race.courseSide, 1));
    ba.Put(27, Int(race.category, 2));
    ba.Put(29, ConditionText(race.level));
    ba.Put(31, Int(race.symbol, 1));
    ba.Put(32, Int(race.sexRestriction, 1));
    ba.Put(33, Int(race.designation, 1));
    ba.Put(34, Int(race.weightRule, 1));
    ba.Put(35, Int(race.grade, 1));
    ba.Put(36, Pad(race.name, 50));
    ba.Put(86, Pad(race.tail, 8));
    ba.AppendTo(out.ba);
    ++out.raceLines;
}

std::vector<Runner> MakeField(Rng& rng, const Race& race, const std::vector<Person>& jockeys,
                              Cast& cast) {
    std::vector<std::size_t> riders(jockeys.size());
    for (std::size_t i = 0; i < riders.size(); ++i) riders[i] = i;
    rng.Shuffle(riders);
    cast.BeginField(rng, race);
    std::vector<Runner> field;
    for (int k = 1; k <= race.runners; ++k) {
        Runner r;
        r.number = k;
        cast.Identity(rng, race, r);
        r.jockey = &jockeys[riders[static_cast<std::size_t>(k - 1)]];
        r.idm = Clamp(LevelIdm(race.level) + Round(r.ability * 60 + rng.Gauss() * 25), 0, 999);
        r.jockeyIndex = Clamp(r.jockey->skill + Round(rng.Gauss() * 8), -99, 999);
        r.infoIndex = Clamp(Round(r.ability * 25 + rng.Gauss() * 25), -99, 999);
        r.totalIndex = r.idm + r.jockeyIndex + r.infoIndex;
        r.score = r.totalIndex + rng.Gauss() * 30;
        field.push_back(std::move(r));
    }
    PriceField(rng, field);
    return field;
}

}  // namespace

void GenerateDay(Rng& rng, Date date, const std::vector<VenueDay>& venues, Cast& cast,
                 std::set<std::string>& keys, Output& out) {
    std::vector<std::string> specialNames = T().special;
    std::vector<std::string> stakesNames = T().stakes;
    rng.Shuffle(specialNames);
    rng.Shuffle(stakesNames);
    const int gradedVenue = rng.Below(static_cast<int>(venues.size()));

    for (std::size_t v = 0; v < venues.size(); ++v) {
        const VenueDay& at = venues[v];
        const std::vector<Person>& jockeys = cast.OpenVenue(rng, *at.venue);
        if (jockeys.size() < 18) Fail("too few jockeys");
        std::vector<int> sizes = kFieldSizes;
        rng.Shuffle(sizes);
        for (int number = 1; number <= 12; ++number) {
            Race race = PlanRace(rng, at, date, number, sizes[static_cast<std::size_t>(number - 1)],
                                 static_cast<int>(v) == gradedVenue, specialNames, stakesNames);
            cast.Programme(race);
            if (!keys.insert(RaceKey(race)).second) Fail("race key repeated: " + RaceKey(race));
            std::vector<Runner> field = MakeField(rng, race, jockeys, cast);
            WriteRunnerLines(rng, race, field, out);
            WriteInfoLines(rng, race, field, out);
            WriteOddsLine(race, field, out);
            WriteProgramLine(race, out);
            cast.Ran(rng, race, field);
        }
    }
}

namespace {

// The single day's cast: every venue its own jockeys and trainers, every runner a new horse.
class FreshCast : public Cast {
  public:
    const std::vector<Person>& OpenVenue(Rng& rng, const Venue& venue) override {
        jockeys_ = MakePeople(rng, 26, true, venue);
        trainers_ = MakePeople(rng, 30, false, venue);
        return jockeys_;
    }
    void BeginField(Rng&, const Race&) override { names_.clear(); }
    void Identity(Rng& rng, const Race& race, Runner& r) override {
        do {
            r.name = KatakanaName(rng, 2, 9);
        } while (!names_.insert(r.name).second);
        if (race.sexRestriction == 2)
            r.sex = 1;
        else
            r.sex = rng.Weighted(std::array<int, 3>{55, 35, race.category == 11 ? 0 : 10});
        r.age = race.category == 11   ? 3
                : race.category == 12 ? 4
                : race.category == 14 ? rng.Range(5, 8)
                                      : rng.Range(4, 7);
        if (race.category == 20) r.age = rng.Range(4, 9);
        const int birthYear = race.date.year - r.age + 1;  // ages as counted on the programme
        r.horseCode = (birthYear % 100) * 1000000L + 100000L + (horseSerial_++ % 100000);
        r.ability = rng.Gauss();
        r.trainer = &rng.Pick(trainers_);
    }

  private:
    std::vector<Person> jockeys_, trainers_;
    std::set<std::string> names_;
    long horseSerial_ = 0;
};

// The six files, written day by day so that long runs stay small in memory.
class OutputFiles {
  public:
    OutputFiles(const std::filesystem::path& dir, const std::string& stamp) {
        const char* prefixes[] = {"KYA", "KYB", "JO", "TY", "OZ", "BA"};
        for (std::size_t i = 0; i < files_.size(); ++i) {
            paths_[i] = dir / (std::string(prefixes[i]) + stamp + ".txt");
            files_[i].open(paths_[i], std::ios::binary | std::ios::trunc);
            if (!files_[i]) Die("cannot write " + paths_[i].string());
        }
    }
    // Writes the buffers and empties them.
    void Flush(Output& out) {
        std::string* parts[] = {&out.kya, &out.kyb, &out.jo, &out.ty, &out.oz, &out.ba};
        for (std::size_t i = 0; i < files_.size(); ++i) {
            files_[i].write(parts[i]->data(), static_cast<std::streamsize>(parts[i]->size()));
            parts[i]->clear();
        }
    }
    void Close() {
        for (std::size_t i = 0; i < files_.size(); ++i) {
            files_[i].close();
            if (!files_[i]) Die("cannot write " + paths_[i].string());
        }
    }

  private:
    std::array<std::filesystem::path, 6> paths_;
    std::array<std::ofstream, 6> files_;
};

int Usage() {
    std::fprintf(
        stderr,
        "usage: kebario_gen --out DIR [--days N]\n"
        "       kebario_gen --season N --out DIR [--plain]\n"
        "  --days N    N invented days (1 to 1000) from 2026-12-19 in one set of six files\n"
        "              named after the first day; one day is the bundled sample\n"
        "  --season N  N race days (1 to 1000), the Saturdays and Sundays from 2027-01-09,\n"
        "              six files a day named by its date; one stable of horses runs through\n"
        "              them. Some days are kept in DIR/yyyy/mm/ or as DIR/DAYyymmdd.zip or\n"
        "              .lzh, the rest as plain files in DIR; each day's results as\n"
        "              DIR/results/RESyymmdd.csv\n"
        "  --plain     with --season: every day as plain files in DIR\n");
    return 2;
}

// The single day (or N of them in one set of files) from 2026-12-19.
void WriteDays(const std::string& outDir, long days, std::uint64_t seed) {
    constexpr Date kFirstDay = {2026, 12, 19};

    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) Die("cannot create " + outDir + ": " + ec.message());
    char stamp[8];
    std::snprintf(stamp, sizeof stamp, "%02d%02d%02d", kFirstDay.year % 100, kFirstDay.month,
                  kFirstDay.day);
    OutputFiles files(outDir, stamp);

    Output out;
    std::set<std::string> keys;
    FreshCast cast;
    const long first = DaysFromCivil(kFirstDay);
    for (long d = 0; d < days; ++d) {
        std::vector<VenueDay> venues;
        for (const Venue& venue : Venues()) {
            const int meetingIndex = venue.firstMeetingIndex + static_cast<int>(d);
            venues.push_back({.venue = &venue,
                              .year = (26 + meetingIndex / 81) % 100,
                              .meeting = 1 + (meetingIndex / 9) % 9,
                              .dayNo = 1 + meetingIndex % 9,
                              .minuteOffset = venue.minuteOffset});
        }
        Rng rng(Mix(seed, static_cast<std::uint64_t>(d)));
        GenerateDay(rng, CivilFromDays(first + d), venues, cast, keys, out);
        files.Flush(out);
    }
    files.Close();
    std::printf("%ld day(s): %ld races, %ld runner lines, %ld just-before lines, in %s\n", days,
                out.raceLines, out.runnerLines, out.tyLines, outDir.c_str());
}

}  // namespace
}  // namespace gen

int main(int argc, char** argv) {
    using namespace gen;
    std::string outDir;
    long days = 1, seasonDays = 0;
    bool daysGiven = false, plain = false;
    auto count = [](const char* text, long& n) {
        char* end = nullptr;
        n = std::strtol(text, &end, 10);
        return end != text && *end == '\0';
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            outDir = argv[++i];
        } else if (arg == "--days" && i + 1 < argc) {
            if (!count(argv[++i], days)) return Usage();
            daysGiven = true;
        } else if (arg == "--season" && i + 1 < argc) {
            if (!count(argv[++i], seasonDays) || seasonDays < 1) return Usage();
        } else if (arg == "--plain") {
            plain = true;
        } else {
            return Usage();
        }
    }
    // Two-digit years in the race codes run out past about 1000 days.
    if (outDir.empty() || days < 1 || days > 1000 || seasonDays > 1000) return Usage();
    if (seasonDays > 0 ? daysGiven : plain) return Usage();

    constexpr std::uint64_t kSeed = 0x4B65626172696F31ull;
    if (seasonDays > 0)
        WriteSeason(outDir, seasonDays, plain, kSeed);
    else
        WriteDays(outDir, days, kSeed);
    return 0;
}
