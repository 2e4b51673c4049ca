// The scorecard: rates worked out by hand on a small index of two days with results (and a
// third without), the refund rule, a dead heat, ties in ranks, the filters; then the sample
// days as the writer puts them into the index.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "data/UserStore.h"
#include "season/Scorecard.h"
#include "season/SeasonDbReader.h"
#include "season/SeasonDbWriter.h"
#include "season/SeasonSchema.h"
#include "settings/DataFileNames.h"
#include "store/SqliteLibrary.h"

namespace {

namespace fs = std::filesystem;

// The SQL text below spells these dates out again, so a change here has to be made there as well.
constexpr const char* kDayA = "2027-01-09";
constexpr const char* kDayB = "2027-01-10";
constexpr const char* kDayC = "2027-01-16";  // in the index, without results

// Runs a whole script of statements on the file, creating it if need be. A failed ASSERT leaves
// this function but not its caller.
void Execute(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(
        Sqlite()->open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
        SQLITE_OK);
    // EXPECT lets the function go on to close the connection after a failed script. The error text
    // belongs to the connection, so it is read before the close.
    EXPECT_EQ(Sqlite()->exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << Sqlite()->errmsg(db);
    Sqlite()->close_v2(db);
}

// The index: 2027-01-09 with a turf mile (five runners, IDM 50 60 60 40 and none), a dirt
// sprint (seven, IDM 70 down to 64) and a jump race (two, no IDM); 2027-01-10 with a turf
// 2000 m (three, IDM 55 55 45); 2027-01-16 with one race. Horse codes: "H" and the place.
const char* const kIndexRows = R"sql(
INSERT INTO days VALUES ('2027-01-09', 'KYB270109.txt', 3, 14), ('2027-01-10', 'KYB270110.txt', 1, 3),
  ('2027-01-16', 'KYB270116.txt', 1, 2);
INSERT INTO races (日付, 場コード, レース, 場名, 距離, コース, 条件, 頭数) VALUES
  ('2027-01-09', 5, 1, '東京', 1600, '芝/外周/左周', '３歳未勝利', 5),
  ('2027-01-09', 6, 2, '中山', 1200, 'ダート/内周/右周', '４歳以上500万下', 7),
  ('2027-01-09', 9, 3, '阪神', 3000, '障害/内周/右周', '障害未勝利', 2),
  ('2027-01-10', 5, 1, '東京', 2000, '芝/内周/左周', '３歳未勝利', 3),
  ('2027-01-16', 5, 1, '東京', 1400, '芝/内周/左周', '３歳新馬', 2);
INSERT INTO runners (日付, 場コード, レース, 馬番, 馬名, "IDM(KYA)", 馬コード) VALUES
  ('2027-01-09', 5, 1, 1, 'ア', 50, '00000001'), ('2027-01-09', 5, 1, 2, 'イ', 60, '00000002'),
  ('2027-01-09', 5, 1, 3, 'ウ', 60, '00000003'), ('2027-01-09', 5, 1, 4, 'エ', 40, '00000004'),
  ('2027-01-09', 5, 1, 5, 'オ', NULL, '00000005'),
  ('2027-01-09', 6, 2, 1, 'カ', 70, '00000011'), ('2027-01-09', 6, 2, 2, 'キ', 69, '00000012'),
  ('2027-01-09', 6, 2, 3, 'ク', 68, '00000013'), ('2027-01-09', 6, 2, 4, 'ケ', 67, '00000014'),
  ('2027-01-09', 6, 2, 5, 'コ', 66, '00000015'), ('2027-01-09', 6, 2, 6, 'サ', 65, '00000016'),
  ('2027-01-09', 6, 2, 7, 'シ', 64, '00000017'),
  ('2027-01-09', 9, 3, 1, 'ス', NULL, '00000021'), ('2027-01-09', 9, 3, 2, 'セ', NULL, NULL),
  ('2027-01-10', 5, 1, 1, 'ソ', 55, '00000031'), ('2027-01-10', 5, 1, 2, 'ア', 55, '00000001'),
  ('2027-01-10', 5, 1, 3, 'タ', 45, '00000033'),
  ('2027-01-16', 5, 1, 1, 'チ', 50, '00000041'), ('2027-01-16', 5, 1, 2, 'ツ', 51, '00000042');
)sql";

// Payouts are in yen for a stake of 100. One that is left out stays empty, as for a second place,
// which has no win payout. The status keeps its default, which counts as a finished run.
RunnerResult Placed(const char* date, int venue, int race, int horse, int finish,
                    std::optional<int> win = {}, std::optional<int> place = {}) {
    RunnerResult r;
    r.key = {date, venue, race, horse};
    r.finish = finish;
    r.winPayout = win;
    r.placePayout = place;
    return r;
}

// A runner with no placing: the status tells what happened, and finish and payouts keep their
// defaults.
RunnerResult Ended(const char* date, int venue, int race, int horse, FinishStatus status) {
    RunnerResult r;
    r.key = {date, venue, race, horse};
    r.status = status;
    return r;
}

// Each test gets a new index file with a reader on it, and a store in memory for results, marks,
// figures and watched horses. The index says who ran in which race, the store what came of it; the
// two meet in the key of date, venue, race and horse number.
class ScorecardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Sqlite()) << "libsqlite3 cannot be loaded";
        path_ = dir_.Path("index.sqlite");
        // The schema goes in front of the rows in one script because the INSERT statements need
        // its tables. The reader opens the file after that.
        Execute(path_, SeasonSchemaSteps(0) + kIndexRows);
        ASSERT_TRUE(reader_.Open(path_)) << reader_.Error().english;

        // The turf mile: a win, a second and a third, one scratched, one pulled up.
        PutResult(Placed(kDayA, 5, 1, 1, 1, 350, 150));
        PutResult(Placed(kDayA, 5, 1, 2, 2, {}, 120));
        PutResult(Placed(kDayA, 5, 1, 3, 3, {}, 200));
        PutResult(Ended(kDayA, 5, 1, 4, FinishStatus::Scratched));
        PutResult(Ended(kDayA, 5, 1, 5, FinishStatus::DidNotFinish));
        // The sprint: a dead heat for the win, one disqualified, horse 7 without a result.
        PutResult(Placed(kDayA, 6, 2, 1, 1, 200, 110));
        // Both winners have finish 1 and the next horse has 3, so this race has no second place.
        // Each winner keeps its own payouts.
        PutResult(Placed(kDayA, 6, 2, 2, 1, 300, 130));
        PutResult(Placed(kDayA, 6, 2, 3, 3, {}, 140));
        PutResult(Placed(kDayA, 6, 2, 4, 4));
        PutResult(Ended(kDayA, 6, 2, 5, FinishStatus::Disqualified));
        PutResult(Placed(kDayA, 6, 2, 6, 5));
        // The jump race of two: no place payouts.
        PutResult(Placed(kDayA, 9, 3, 1, 1, 150, 100));
        PutResult(Placed(kDayA, 9, 3, 2, 2));
        // The second day: one excluded.
        PutResult(Ended(kDayB, 5, 1, 1, FinishStatus::Excluded));
        PutResult(Placed(kDayB, 5, 1, 2, 1, 500, 180));
        PutResult(Placed(kDayB, 5, 1, 3, 2, {}, 110));
        // A day the index does not hold is not the scorecard's.
        PutResult(Placed("2027-02-01", 5, 1, 1, 1, 9990, 9990));

        // Runners without a mark here are counted under 無印. Two of the marked ones, the scratched
        // ◎ and the excluded ○, show that a mark alone does not make a run.
        PutMark(kDayA, 5, 1, 1, Mark::Honmei);
        PutMark(kDayA, 5, 1, 2, Mark::Taikou);
        PutMark(kDayA, 5, 1, 4, Mark::Honmei);  // scratched: its stake comes back
        PutMark(kDayA, 5, 1, 5, Mark::Tanana);
        PutMark(kDayA, 6, 2, 2, Mark::Honmei);
        PutMark(kDayA, 6, 2, 5, Mark::Taikou);
        PutMark(kDayB, 5, 1, 1, Mark::Taikou);  // excluded
        PutMark(kDayB, 5, 1, 2, Mark::Honmei);
        PutMark(kDayB, 5, 1, 3, Mark::Renka);
        PutMark(kDayC, 5, 1, 1, Mark::Honmei);  // a day without results
    }

    // Stored under its own key, so a second result for the same runner replaces the first.
    void PutResult(const RunnerResult& result) { store_.results[result.key] = result; }
    // スピード on the mile: 10, 20 and 20 (horses 1, 2 and 5).
    void StoredFigureValues() {
        // The subscript creates the figure on first use. All other runners stay without a value,
        // which is not the same as a value of zero.
        MemoryUserStore::StoredFigure& figure = store_.figures["スピード"];
        figure.values[{kDayA, 5, 1, 1}] = 10;
        figure.values[{kDayA, 5, 1, 2}] = 20;
        figure.values[{kDayA, 5, 1, 5}] = 20;
    }
    // Writes a whole new note, so anything noted for that runner before is lost.
    void PutMark(const char* date, int venue, int race, int horse, Mark mark) {
        RunnerNote note;
        note.key = {date, venue, race, horse};
        note.mark = mark;
        store_.runners[note.key] = note;
    }

    // Counts the query three times: once without a memo, then twice with one. The first answer is
    // what the test gets; the other two must equal it. Every filter or grouping tested through
    // here thus covers the memo's path too.
    Scorecard Compute(const ScorecardQuery& query) {
        BilingualText error;
        std::vector<SeasonDbReader*> indexes = {&reader_};
        const std::optional<Scorecard> card = ComputeScorecard(indexes, store_, query, error);
        EXPECT_TRUE(card) << error.english;
        // A window's count, from what it keeps, filtered in memory: the same, the first time
        // and again.
        ScorecardMemo memo;
        // The memo lives outside the loop: pass 0 finds it empty and fills it, pass 1 counts from
        // what it holds. Without a first answer there is nothing to compare, and the loop does not
        // start.
        for (int pass = 0; pass < 2 && card; ++pass) {
            const std::optional<Scorecard> kept =
                ComputeScorecard(indexes, store_, query, error, &memo);
            EXPECT_TRUE(kept) << error.english;
            // EXPECT does not stop the test, so an empty result has to leave the loop before it is
            // read.
            if (!kept) break;
            EXPECT_EQ(kept->groups, card->groups) << "pass " << pass;
            EXPECT_EQ(kept->days, card->days);
            EXPECT_EQ(kept->daysWithoutResults, card->daysWithoutResults);
            EXPECT_EQ(kept->scratched, card->scratched);
            EXPECT_EQ(kept->withoutResult, card->withoutResult);
        }
        // The failure is already recorded above; an empty card lets the caller go on without
        // reading an empty optional.
        return card.value_or(Scorecard());
    }

    // A run belongs to one group, so the sum over the groups is the number of runs that passed the
    // filters, whatever the grouping.
    static int Runs(const Scorecard& card) {
        int runs = 0;
        for (const ScorecardGroup& g : card.groups) runs += g.runs;
        return runs;
    }

    TempDir dir_;
    std::string path_;
    SeasonDbReader reader_;
    MemoryUserStore store_;
};

// One group's expected figures in the order of the tables below. The win and place fields are sums
// of payouts in yen, and races counts different races: 無印 has 7 runs in 3 races.
struct Expected {
    const char* label;
    int runs, wins, seconds, thirds;
    std::int64_t win, place;
    int races;
};

void ExpectGroups(const Scorecard& card, const std::vector<Expected>& expected) {
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(card.groups.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ScorecardGroup& g = card.groups[i];
        const Expected& e = expected[i];
        EXPECT_EQ(g.label, e.label) << i;
        EXPECT_EQ(g.runs, e.runs) << e.label;
        EXPECT_EQ(g.wins, e.wins) << e.label;
        EXPECT_EQ(g.seconds, e.seconds) << e.label;
        EXPECT_EQ(g.thirds, e.thirds) << e.label;
        EXPECT_EQ(g.winPayout, e.win) << e.label;
        EXPECT_EQ(g.placePayout, e.place) << e.label;
        EXPECT_EQ(g.races, e.races) << e.label;
    }
}

TEST_F(ScorecardTest, ByMarkCountsRunsAsTheRefundRuleSays) {
    // An empty query groups by mark and filters nothing. The index has results for 16 of its
    // runners; less one scratched and one excluded, that leaves the 14 runs the groups add up to.
    const Scorecard card = Compute({});
    EXPECT_EQ(card.days, (std::vector<std::string>{kDayA, kDayB}));
    // A day without any result is listed apart. Its ◎ is not counted as a run, nor are its two
    // runners in withoutResult below.
    EXPECT_EQ(card.daysWithoutResults, (std::vector<std::string>{kDayC}));
    EXPECT_EQ(card.scratched, 2);      // 取消 and 除外: not runs
    EXPECT_EQ(card.withoutResult, 1);  // the sprint's horse 7
    // ◎: the mile's win, the dead heat's second winner with its own payouts, the second day's
    // win; the scratched ◎ is no run. ○: a second, and a disqualified horse that lost its
    // stake. ▲: pulled up, a run that lost.
    ExpectGroups(card, {{"◎", 3, 3, 0, 0, 1150, 460, 3},
                        {"○", 2, 0, 1, 0, 0, 120, 2},
                        {"▲", 1, 0, 0, 0, 0, 0, 1},
                        {"△", 1, 0, 1, 0, 0, 110, 1},
                        {"☆", 0, 0, 0, 0, 0, 0, 0},
                        {"注", 0, 0, 0, 0, 0, 0, 0},
                        {"×", 0, 0, 0, 0, 0, 0, 0},
                        {"無印", 7, 2, 1, 2, 350, 550, 3}});
    // Rates and returns are whole numbers in tenths of a percent, so 1000 is 100.0 %. The stake is
    // 100 yen a run: 1150 yen back on 300 is 383.3 %, kept as 3833.
    const ScorecardGroup& honmei = card.groups[0];
    EXPECT_EQ(honmei.WinRate(), 1000);
    EXPECT_EQ(honmei.WinReturn(), 3833);    // 1150 / 300
    EXPECT_EQ(honmei.PlaceReturn(), 1533);  // 460 / 300
    const ScorecardGroup& none = card.groups[7];
    EXPECT_EQ(none.WinRate(), 286);       // 2/7
    EXPECT_EQ(none.TopTwoRate(), 429);    // 3/7
    EXPECT_EQ(none.TopThreeRate(), 714);  // 5/7
    EXPECT_EQ(none.WinReturn(), 500);     // 350 / 700
    EXPECT_EQ(none.PlaceReturn(), 786);   // 550 / 700
    // ☆ has no runs, so there is no rate at all rather than a rate of 0.
    EXPECT_EQ(card.groups[4].WinRate(), std::nullopt);

    // The CSV: percentages in the display form, plain numbers in the tidy one; few runs noted.
    const std::string display = ScorecardCsv(card, false);
    EXPECT_EQ(display.substr(0, display.find('\n')),
              "区分,出走数,1着,2着,3着,勝率,連対率,複勝率,単勝回収率,複勝回収率,レース数,注記");
    // The line breaks around the text tie it to one whole row, so that it cannot match in the
    // middle of another.
    EXPECT_NE(display.find("\n◎,3,3,0,0,100.0%,100.0%,100.0%,383.3%,153.3%,3,30走未満\n"),
              std::string::npos)
        << display;
    const std::string tidy = ScorecardCsv(card, true);
    EXPECT_NE(tidy.find("\n無印,7,2,1,2,28.6,42.9,71.4,50.0,78.6,3,30走未満\n"), std::string::npos)
        << tidy;
    // The five rates of a group without runs are empty fields, not zeros, and its note differs
    // from the one for few runs.
    EXPECT_NE(tidy.find("\n☆,0,0,0,0,,,,,,0,出走なし\n"), std::string::npos) << tidy;
}

TEST_F(ScorecardTest, RatesRoundHalfUpAndThirtyRunsAreEnough) {
    // Halves go up: 1 win in 16 runs is 62.5 tenths, which becomes 63, and 1230 yen on a stake of
    // 800 is 1537.5, which becomes 1538.
    const struct {
        int runs, wins;
        std::int64_t winPayout;
        int rate, back;
    } cases[] = {
        {16, 1, 0, 63, 0},       // 6.25 % -> 6.3
        {3, 1, 100, 333, 333},   // 33.33 %, 100 yen over three runs
        {3, 2, 500, 667, 1667},  // 66.67 %, 166.67 %
        {8, 1, 1230, 125, 1538},
    };
    for (const auto& c : cases) {
        ScorecardGroup g;
        g.runs = c.runs;
        g.wins = c.wins;
        g.winPayout = c.winPayout;
        EXPECT_EQ(g.WinRate(), c.rate) << c.runs << " " << c.wins;
        EXPECT_EQ(g.WinReturn(), c.back) << c.runs << " " << c.winPayout;
    }
    EXPECT_EQ(TenthsText(63), "6.3");
    EXPECT_EQ(TenthsText(1000), "100.0");
    ScorecardGroup g;
    // The limit lies between these two: 29 runs are still few, 30 are not.
    g.runs = 29;
    EXPECT_TRUE(g.FewRuns());
    g.runs = 30;
    EXPECT_FALSE(g.FewRuns());
}

TEST_F(ScorecardTest, ByRankTiesShareTheBetterRank) {
    ScorecardQuery query;
    // The parser gives an optional, and the star relies on the text being valid.
    query.grouping = *ParseScorecardGrouping("rank:IDM(KYA)");
    // The mile: 60 60 -> 1, 50 -> 3, 40 -> 4 (scratched), none; the sprint 1..7 (6 and 7
    // share 6-, 7 has no result); the jump race has no IDM; the second day 55 55 -> 1, 45 -> 3.
    ExpectGroups(Compute(query), {{"1", 4, 2, 1, 1, 700, 610, 3},
                                  {"2", 1, 1, 0, 0, 300, 130, 1},
                                  {"3", 3, 1, 1, 1, 350, 400, 3},
                                  {"4", 1, 0, 0, 0, 0, 0, 1},
                                  {"5", 1, 0, 0, 0, 0, 0, 1},
                                  {"6-", 1, 0, 0, 0, 0, 0, 1},
                                  {"なし", 3, 1, 1, 0, 150, 100, 2}});
    // The same item by its number.
    query.grouping = *ParseScorecardGrouping("rank:5");
    // Item 5 is IDM(KYA), so the first group has the same 4 runs as above.
    EXPECT_EQ(Compute(query).groups[0].runs, 4);
}

// Here the ranked values come from the user's store and not from the index, yet ties are treated
// as for an index item.
TEST_F(ScorecardTest, ByRankOfAnOwnFigureFromTheStore) {
    StoredFigureValues();
    ScorecardQuery query;
    query.grouping = *ParseScorecardGrouping("rank:f:スピード");
    const Scorecard card = Compute(query);
    // 20 20 -> 1 (a second, and the horse pulled up), 10 -> 3 (the win); the rest have none.
    EXPECT_EQ(card.groups[0].runs, 2);
    // Groups 0 to 4 are the ranks 1 to 5, group 5 is "6-" and group 6 is なし. The two horses at 20
    // use up ranks 1 and 2, so rank 2 is empty and the 10 stands third. The remaining 11 of the 14
    // runs have no value.
    EXPECT_EQ(card.groups[0].seconds, 1);
    EXPECT_EQ(card.groups[1].runs, 0);
    EXPECT_EQ(card.groups[2].runs, 1);
    EXPECT_EQ(card.groups[2].wins, 1);
    EXPECT_EQ(card.groups[6].runs, 11);
}

TEST_F(ScorecardTest, ByWatchKindFindsTheHorseByItsCodeOnEveryDay) {
    // Watched horses are kept by horse code, not by runner, so one entry covers both days: 350 and
    // 500 yen add up to the 850 below. The third field is the kind, where 1 is 注目, 2 is 狙い and 3
    // is 危険.
    store_.watched["00000001"] = {"00000001", "ア", 1, "", ""};    // the mile's and day B's winner
    store_.watched["00000015"] = {"00000015", "コ", 2, "", ""};    // disqualified
    store_.watched["00000099"] = {"00000099", "ナイ", 3, "", ""};  // no runs
    ScorecardQuery query;
    query.grouping = *ParseScorecardGrouping("watch");
    // The last group takes every run that is not by a watched horse, including the jump race's
    // horse whose code is NULL. With the three watched runs it makes 14.
    ExpectGroups(Compute(query), {{"注目", 2, 2, 0, 0, 850, 330, 2},
                                  {"狙い", 1, 0, 0, 0, 0, 0, 1},
                                  {"危険", 0, 0, 0, 0, 0, 0, 0},
                                  {"注目馬以外", 11, 3, 3, 2, 650, 910, 4}});
}

TEST_F(ScorecardTest, FiltersChooseTheRaces) {
    // An empty text, an empty venue list or a distance of 0 leaves that condition open. The bounds
    // are inclusive: up to kDayA keeps that day's 12 runs, and from kDayB keeps that day's 2. The
    // surface is compared with the first part of the course text, the class with the whole text.
    const struct {
        const char* what;
        SeasonRaceFilter races;
        const char* from;
        const char* to;
        int runs;
    } cases[] = {
        {"all", {}, "", "", 14},
        {"turf", {.surface = "芝"}, "", "", 6},
        {"dirt", {.surface = "ダート"}, "", "", 6},
        {"jumps", {.surface = "障害"}, "", "", 2},
        {"Tokyo", {.venues = {5}}, "", "", 6},
        {"Nakayama and Hanshin", {.venues = {6, 9}}, "", "", 8},
        {"-1400", {.maxDistance = 1400}, "", "", 6},
        {"1401-1800", {.minDistance = 1401, .maxDistance = 1800}, "", "", 4},
        {"1801-2200", {.minDistance = 1801, .maxDistance = 2200}, "", "", 2},
        {"2201-", {.minDistance = 2201}, "", "", 2},
        {"class", {.raceClass = "３歳未勝利"}, "", "", 6},
        {"class is the whole text", {.raceClass = "未勝利"}, "", "", 0},
        {"turf in Tokyo up to 1800", {{5}, "芝", 0, 1800, ""}, "", "", 4},
        {"from the second day", {}, kDayB, "", 2},
        {"to the first day", {}, "", kDayA, 12},
        {"no day", {}, "2028-01-01", "", 0},
    };
    for (const auto& c : cases) {
        ScorecardQuery query;
        query.races = c.races;
        query.from = c.from;
        query.to = c.to;
        // Each filter is also tried on a filled memo, since Compute repeats the count there.
        EXPECT_EQ(Runs(Compute(query)), c.runs) << c.what;
    }
    ScorecardQuery later;
    later.from = kDayB;
    const Scorecard card = Compute(later);
    // The period cuts the lists of days as well: the first day is in neither, while the day
    // without results lies after the start and stays.
    EXPECT_EQ(card.days, (std::vector<std::string>{kDayB}));
    EXPECT_EQ(card.daysWithoutResults, (std::vector<std::string>{kDayC}));
    // The mark groups are all there even when most of them are empty, so callers can rely on their
    // positions.
    EXPECT_EQ(card.groups.size(), 8u);
}

TEST_F(ScorecardTest, ADayInTwoIndexesCountsOnce) {
    // A second reader on the same file stands for two indexes that overlap completely. Counting
    // days twice would give 28 runs.
    SeasonDbReader again;
    ASSERT_TRUE(again.Open(path_));
    BilingualText error;
    const auto card = ComputeScorecard({&reader_, &again}, store_, {}, error);
    ASSERT_TRUE(card) << error.english;
    EXPECT_EQ(Runs(*card), 14);
    EXPECT_EQ(card->days.size(), 2u);
}

TEST_F(ScorecardTest, NoResultsAtAllAndItemsWithoutRanks) {
    // Without results, days that counted before join the third among those without results, and
    // the groups remain with no runs.
    store_.results.clear();
    const Scorecard card = Compute({});
    EXPECT_TRUE(card.days.empty());
    EXPECT_EQ(card.daysWithoutResults.size(), 3u);
    EXPECT_EQ(card.groups.size(), 8u);
    EXPECT_EQ(Runs(card), 0);

    // 脚質ｺｰﾄﾞ is a code: no rank.
    ScorecardQuery query;
    // Built by hand because the parser refuses "rank:12". ComputeScorecard has to check the item
    // itself and answer with an error rather than a card.
    query.grouping = {ScorecardBy::Rank, 12, {}};
    BilingualText error;
    EXPECT_FALSE(ComputeScorecard({&reader_}, store_, query, error));
    EXPECT_FALSE(error.english.empty());
}

TEST(ScorecardWords, GroupingsBandsAndVenues) {
    // A grouping holds its kind, an item number and a figure's name; -1 means no item, and the
    // default is the grouping by mark. An item may be given by number or by its full name, so
    // "rank:IDM" is refused although IDM(KYA) exists. Items that cannot be ranked are refused too.
    const struct {
        const char* text;
        std::optional<ScorecardGrouping> grouping;
    } groupings[] = {
        {"mark", ScorecardGrouping{}},
        {"watch", ScorecardGrouping{ScorecardBy::Watch, -1, {}}},
        {"rank:IDM(KYA)", ScorecardGrouping{ScorecardBy::Rank, 5, {}}},
        {"rank:8", ScorecardGrouping{ScorecardBy::Rank, 8, {}}},
        {"rank:基準単勝ｵｯｽﾞ(KYA)", ScorecardGrouping{ScorecardBy::Rank, 2, {}}},
        {"rank:f:スピード", ScorecardGrouping{ScorecardBy::Rank, -1, "スピード"}},
        {"rank:0", std::nullopt},   // the horse number
        {"rank:1", std::nullopt},   // the name
        {"rank:12", std::nullopt},  // a code
        {"rank:56", std::nullopt},
        {"rank:IDM", std::nullopt},
        {"rank:f:", std::nullopt},
        {"rank:", std::nullopt},
        {"marks", std::nullopt},
    };
    for (const auto& c : groupings) EXPECT_EQ(ParseScorecardGrouping(c.text), c.grouping) << c.text;

    using Band = std::optional<std::pair<int, int>>;
    // In the result, 0 marks an open end: "-1400" gives {0, 1400} and "2201-" gives {2201, 0}. A
    // single number is both ends at once. That is why "0" typed as a distance is refused; it would
    // read as no limit at all.
    const struct {
        const char* text;
        Band band;
    } bands[] = {
        {"-1400", Band({0, 1400})},
        {"1401-1800", Band({1401, 1800})},
        {"2201-", Band({2201, 0})},
        {"1600", Band({1600, 1600})},
        {"1401–1800", Band({1401, 1800})},
        {"1401〜1800", Band({1401, 1800})},
        {"-", std::nullopt},
        {"1800-1401", std::nullopt},
        {"1-2-3", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"0", std::nullopt},
        {"+1400", std::nullopt},
        {"1400m", std::nullopt},
    };
    for (const auto& c : bands) EXPECT_EQ(ParseDistanceBand(c.text), c.band) << c.text;

    EXPECT_EQ(ParseVenues("05"), std::vector<int>{5});
    // Numbers with or without the leading zero and venue names may be mixed in one list.
    EXPECT_EQ(ParseVenues("5,東京,09"), (std::vector<int>{5, 9}));
    EXPECT_EQ(ParseVenues("11"), std::nullopt);
    // One bad entry refuses the whole list, here the empty one after the comma, so a typing error
    // cannot quietly narrow or widen the choice.
    EXPECT_EQ(ParseVenues("05,"), std::nullopt);
    EXPECT_EQ(ParseVenues("大井"), std::nullopt);
}

// The sample day written twice by the writer, results kept for three runners of the first
// day's Tokyo 1R (芝/外周/左周, 11 runners).
TEST(ScorecardSampleDays, ReadsTheIndexAsTheWriterMakesIt) {
    ASSERT_TRUE(Sqlite()) << "libsqlite3 cannot be loaded";
    TempDir dir;
    MemoryUserStore store;
    const std::string path = dir.Path("season.sqlite");
    {
        // The writer is gone at the end of this block, before the reader opens the file.
        SeasonDbWriter writer;
        ASSERT_TRUE(writer.Open(path)) << writer.Error().english;
        // Both dates link to the same sample files, so the second day holds the same runners under
        // its own date.
        for (const std::string date : {"261219", "261220"}) {
            for (const char* type : {"KYB", "JO", "TY", "OZ", "BA"})
                fs::create_symlink(std::string(KEBARIO_SAMPLES_DIR) + "/" + type + "261219.txt",
                                   dir.Path(std::string(type) + date + ".txt"));
            DocFixture day;
            day.doc.OnNewDocument();
            day.doc.SetUserStore(&store);
            ASSERT_TRUE(LoadDayFromRunnerFile(day.doc, dir.Path("KYB" + date + ".txt")));
            ASSERT_TRUE(writer.WriteDay(day.doc, "KYB" + date + ".txt", nullptr));
        }
    }
    // The results go into the store after the index is written, so the scorecard can have them
    // from the store alone. Horses 1 to 3 finish in the order of their numbers, and the winner is
    // the one with a payout.
    for (int horse = 1; horse <= 3; ++horse) {
        RunnerResult r;
        r.key = {"2026-12-19", 5, 1, horse};
        r.finish = horse;
        if (horse == 1) r.winPayout = 420;
        store.results[r.key] = r;
    }
    RunnerNote note;
    note.key = {"2026-12-19", 5, 1, 1};
    note.mark = Mark::Honmei;
    store.runners[note.key] = note;

    SeasonDbReader reader;
    ASSERT_TRUE(reader.Open(path)) << reader.Error().english;
    // A run of this horse lends its race's class text, so the filter below uses the words as the
    // writer stored them instead of a copy typed here.
    const auto race = reader.HorseRunsByCode("24100000");
    ASSERT_TRUE(race && !race->rows.empty());
    const struct {
        SeasonRaceFilter races;
        int runs;
    } cases[] = {
        {{}, 3},
        {{.surface = "芝"}, 3},
        {{.surface = "ダート"}, 0},
        {{.venues = {5}, .raceClass = race->Text(0, "条件")}, 3},
        {{.minDistance = 2001}, 0},
    };
    for (const auto& c : cases) {
        ScorecardQuery query;
        query.races = c.races;
        BilingualText error;
        const auto card = ComputeScorecard({&reader}, store, query, error);
        ASSERT_TRUE(card) << error.english;
        // The race filter does not touch the lists of days: a day with results is listed even
        // when, as for ダート, none of its runs pass.
        EXPECT_EQ(card->days, std::vector<std::string>{"2026-12-19"});
        EXPECT_EQ(card->daysWithoutResults, std::vector<std::string>{"2026-12-20"});
        int runs = 0;
        for (const ScorecardGroup& g : card->groups) runs += g.runs;
        EXPECT_EQ(runs, c.runs) << c.races.surface << c.races.minDistance;
        // With no runs there is no return to compare, so the checks below are for the other cases.
        if (c.runs == 0) continue;
        EXPECT_EQ(card->groups[0].runs, 1);
        // The ◎ stands on the winner alone: 420 yen on 100 is 420.0 %, or 4200 tenths. The other
        // two placed horses are 無印.
        EXPECT_EQ(card->groups[0].WinReturn(), 4200);
        EXPECT_EQ(card->groups[7].runs, 2);
        // 504 is the number of runners of the whole day, so it fits only the query without
        // filters. The case with a least distance also has no venue or surface, but it has left
        // the loop body above. The second day's runners are not in this count.
        if (c.races.venues.empty() && c.races.surface.empty()) {
            EXPECT_EQ(card->withoutResult, 504 - 3);  // every other runner of the day
        }
    }
}

}  // namespace
