// The scorecard over the generated season of 1,000 days (BenchSeason.h), against the same
// aggregate as one query of the sqlite3 shell over the index and a store file of the same
// marks and results. Both by mark and by the rank of IDM; each pair is checked to give the
// same runs and wins per group before it is timed.
// The marks and results are made up once from the index (a fixed seed): every runner has a
// result, some scratched, excluded, pulled up or disqualified; seven marks a race at most.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "BenchSeason.h"
#include "data/UserStore.h"
#include "season/Scorecard.h"
#include "season/SeasonDbReader.h"
#include "store/SqliteLibrary.h"
#include "store/SqliteStatement.h"

namespace {

// The path is fixed under the season's folder, so the file outlives a run; MadeUp reuses it when
// it is there and ShellQuery attaches it.
std::string StoreFile() {
    return BenchSeasonRoot() + "/scorecard-store.sqlite";
}

// Indexed by the integer value of FinishStatus, so the order must follow that enum. The shell's
// query tests for these same words: the first entry marks a placed runner, and 取消 and 除外 are not
// counted as runs.
const char* const kStatus[] = {"", "取消", "除外", "中止", "失格"};

// ok turns true only when the store is filled and the file is in place. A failure on the way can
// leave a partly filled store with ok false, so the benchmarks test ok before they time anything.
struct Made {
    bool ok = false;
    MemoryUserStore store;
};

// The marks and results of every race of the index, into the store in memory and the file.
Made& MadeUp() {
    // Made on the first call and kept for the process. Each benchmark asks for ok before its timed
    // loop, so the making is never timed, and the later calls inside the loops only fetch the
    // reference.
    static Made made = [] {
        Made m;
        if (!BenchSeasonReady() || !Sqlite()) return m;
        SeasonDbReader reader;
        if (!reader.Open(BenchSeasonIndex())) return m;
        std::vector<SeasonRangeRunner> race;
        // The draws depend on the seed, the reader's order and the number of draws per runner.
        // After a change to any of these, delete the kept store file, or the shell counts the old
        // marks and results while the store in memory holds new ones.
        std::mt19937 rng(1219);
        // Turns the runners collected in race into marks and results, then empties it for the next
        // race.
        const auto finish = [&]() {
            if (race.empty()) return;
            std::vector<std::size_t> order(race.size());
            for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
            // One shuffled order serves both marks and finishes, so the two go together: the
            // runner at i = 0, if marked, gets mark value 1 and, if placed, finishes first.
            std::shuffle(order.begin(), order.end(), rng);
            int place = 0;
            for (std::size_t i = 0; i < order.size(); ++i) {
                const SeasonRangeRunner& r = race[order[i]];
                const RunnerKey key{r.date, r.venue, r.race, r.horse};
                // The first seven in the order are marked eight times in ten, each with its own
                // mark, so no mark comes twice in a race. From i = 7 on nothing is drawn here.
                if (i < 7 && rng() % 10 < 8) {
                    RunnerNote note;
                    note.key = key;
                    note.mark = static_cast<Mark>(i + 1);
                    m.store.runners[key] = note;
                }
                RunnerResult result;
                result.key = key;
                // Of 200 rolls, 0 to 3 are scratched, 4 and 5 excluded, 6 and 7 pulled up, 8
                // disqualified and the other 191 placed.
                const unsigned roll = rng() % 200;
                result.status = roll < 4   ? FinishStatus::Scratched
                                : roll < 6 ? FinishStatus::Excluded
                                : roll < 8 ? FinishStatus::DidNotFinish
                                : roll < 9 ? FinishStatus::Disqualified
                                           : FinishStatus::Placed;
                if (result.status == FinishStatus::Placed) {
                    // Only placed runners advance the count, so finishes have no gaps: if the
                    // first in the order is scratched, the second finishes 1st.
                    result.finish = ++place;
                    // Payouts are multiples of 10: a win pays 110 to 5000, a place 100 to 1490.
                    // For other runners they stay unset.
                    if (place == 1) result.winPayout = 110 + static_cast<int>(rng() % 490) * 10;
                    if (place <= 3) result.placePayout = 100 + static_cast<int>(rng() % 140) * 10;
                }
                m.store.results[key] = result;
            }
            race.clear();
        };
        // As text, these bounds enclose every date written YYYY-MM-DD.
        const bool read = reader.ForEachRangeRunner(
            "0000-00-00", "9999-99-99", {}, "", [&](const SeasonRangeRunner& r) {
                // A race ends when the next runner differs in date, venue or number. This needs
                // the reader to give a race's runners one after another; a race that came in two
                // pieces would get two winners.
                if (!race.empty() && (race.back().date != r.date || race.back().venue != r.venue ||
                                      race.back().race != r.race))
                    finish();
                race.push_back(r);
            });
        // No runner follows the last race to close it, so it is closed here.
        finish();
        if (!read) return m;
        // Tested only after the store in memory is filled, since the scorecard needs that on every
        // run, file or no file.
        if (std::filesystem::exists(StoreFile())) {
            m.ok = true;
            return m;
        }
        // The same in a file for the shell: written whole, then renamed into place.
        const std::string part = StoreFile() + ".part";
        // An interrupted run may have left its part file, and CREATE TABLE would fail on the
        // tables in it.
        std::filesystem::remove(part);
        sqlite3* db = nullptr;
        if (Sqlite()->open_v2(part.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr) != SQLITE_OK)
            return m;
        // The closing BEGIN puts all the inserts below into one transaction, which spares a commit
        // for each row.
        Sqlite()->exec(
            db,
            "CREATE TABLE marks (日付 TEXT, 場コード INTEGER, レース INTEGER, 馬番 "
            "INTEGER, 印 TEXT, PRIMARY KEY (日付, 場コード, レース, 馬番)) WITHOUT ROWID;"
            "CREATE TABLE results (日付 TEXT, 場コード INTEGER, レース INTEGER, 馬番 "
            "INTEGER, 状態 TEXT, 着順 INTEGER, 単勝 INTEGER, 複勝 INTEGER, PRIMARY KEY "
            "(日付, 場コード, レース, 馬番)) WITHOUT ROWID; BEGIN;",
            nullptr, nullptr, nullptr);
        {
            // The block ends the lifetime of both statements before the COMMIT and the close.
            Statement mark(db, "INSERT INTO marks VALUES (?1, ?2, ?3, ?4, ?5)");
            for (const auto& [key, note] : m.store.runners) {
                mark.Bind(1, key.date).Bind(2, key.venue).Bind(3, key.race).Bind(4, key.horse);
                mark.Bind(5, std::string(MarkSymbol(note.mark))).Step();
                mark.Reset();
            }
            Statement result(db, "INSERT INTO results VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
            for (const auto& [key, r] : m.store.results) {
                result.Bind(1, key.date).Bind(2, key.venue).Bind(3, key.race).Bind(4, key.horse);
                result.Bind(5, std::string(kStatus[static_cast<int>(r.status)]));
                result.Bind(6, r.finish);
                // A missing payout is not bound, which relies on Reset having dropped the value of
                // the row before. The query counts a NULL payout as 0.
                if (r.winPayout) result.Bind(7, *r.winPayout);
                if (r.placePayout) result.Bind(8, *r.placePayout);
                result.Step();
                result.Reset();
            }
        }
        const bool committed = Sqlite()->exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        Sqlite()->close_v2(db);
        if (!committed) return m;
        // Renamed only after a good commit and the close, so a file under the final name is a
        // whole one and its existence is test enough on the next run.
        std::filesystem::rename(part, StoreFile());
        m.ok = true;
        return m;
    }();
    return made;
}

// The shell's query: the range's runners with their races (as the scorecard reads them), their
// results and marks, grouped; by mark, or by the rank of IDM within the race.
std::string ShellQuery(bool byRank) {
    // The 区分 texts must equal the scorecard's group labels, as Agree matches on them. rank() gives
    // ties the same rank and skips the next: two runners at 1 are followed by 3. NULLs sort last
    // under DESC, so they push nobody down. By mark, the LEFT JOIN keeps the unmarked runners, as
    // 無印.
    const std::string runners =
        byRank ? "SELECT r.日付, r.場コード, r.レース, r.馬番, CASE WHEN r.\"IDM(KYA)\" IS NULL "
                 "THEN 'なし' WHEN rank() OVER w >= 6 THEN '6-' ELSE CAST(rank() OVER w AS TEXT) "
                 "END AS 区分 FROM runners r JOIN races c USING (日付, 場コード, レース) WHERE "
                 "r.日付 BETWEEN '0000' AND '9999' WINDOW w AS (PARTITION BY r.日付, r.場コード, "
                 "r.レース ORDER BY r.\"IDM(KYA)\" DESC)"
               : "SELECT r.日付, r.場コード, r.レース, r.馬番, coalesce(m.印, '無印') AS 区分 FROM "
                 "runners r JOIN races c USING (日付, 場コード, レース) LEFT JOIN s.marks m USING "
                 "(日付, 場コード, レース, 馬番) WHERE r.日付 BETWEEN '0000' AND '9999'";
    // Agree reads only the first three columns: label, runs and wins. 中止 and 失格 count as runs, but
    // the test on 状態 keeps them out of the places. The factor 100.0 forces real division: 3 wins
    // in 40 runs give 7.5. The '-' in the race key keeps venue 1, race 11 apart from venue 11,
    // race 1.
    return "ATTACH " + BenchQuoted(StoreFile()) +
           " AS s;\n"
           "WITH g AS (" +
           runners +
           ")\n"
           "SELECT 区分, count(*), sum(x.着順 = 1 AND x.状態 = ''), sum(x.着順 = 2 AND x.状態 = "
           "''),"
           " sum(x.着順 = 3 AND x.状態 = ''), round(100.0 * sum(x.着順 = 1 AND x.状態 = '') / "
           "count(*), 1), round(100.0 * sum(x.着順 <= 2 AND x.状態 = '') / count(*), 1), "
           "round(100.0 * sum(x.着順 <= 3 AND x.状態 = '') / count(*), 1), round(1.0 * "
           "sum(coalesce(x.単勝, 0)) / count(*), 1), round(1.0 * sum(coalesce(x.複勝, 0)) / "
           "count(*), 1), count(DISTINCT g.日付 || g.場コード || '-' || g.レース) FROM g JOIN "
           "s.results x USING (日付, 場コード, レース, 馬番) WHERE x.状態 NOT IN ('取消', '除外') "
           "GROUP BY 区分 ORDER BY 区分;\n";
}

// Written anew at each call, so that it follows ShellQuery; each grouping has its own file.
std::string QueryFile(bool byRank) {
    const std::string path =
        BenchSeasonRoot() + (byRank ? "/scorecard-rank.sql" : "/scorecard-mark.sql");
    if (std::FILE* f = std::fopen(path.c_str(), "w")) {
        const std::string sql = ShellQuery(byRank);
        std::fwrite(sql.data(), 1, sql.size(), f);
        std::fclose(f);
    }
    return path;
}

std::string ShellCommand(bool byRank) {
    // With -bail the shell stops at the first error and exits with a nonzero status, which Agree
    // and Shell both test.
    return "sqlite3 -bail -readonly " + BenchQuoted(BenchSeasonIndex()) + " < " +
           BenchQuoted(QueryFile(byRank));
}

// Opens its own reader and passes no memo, so each timed pass pays for opening and reading the
// index, as each start of the shell does.
std::optional<Scorecard> Compute(bool byRank) {
    SeasonDbReader reader;
    if (!reader.Open(BenchSeasonIndex())) return std::nullopt;
    ScorecardQuery query;
    // Ranks 1 to 5 stand alone and the rest fall together, as the query's '6-' does.
    if (byRank) query.grouping = {ScorecardBy::Rank, 5, {}};
    BilingualText error;
    return ComputeScorecard({&reader}, MadeUp().store, query, error);
}

// Whether the shell gives the same runs and wins per group as the scorecard.
bool Agree(bool byRank) {
    const std::optional<Scorecard> card = Compute(byRank);
    if (!card) return false;
    std::map<std::string, std::pair<int, int>> mine, shell;
    // Groups without runs are left out, because GROUP BY gives no row for them.
    for (const ScorecardGroup& g : card->groups)
        if (g.runs > 0) mine[g.label] = {g.runs, g.wins};
    std::FILE* out = ::popen(ShellCommand(byRank).c_str(), "r");
    if (!out) return false;
    char line[512];
    while (std::fgets(line, sizeof line, out)) {
        const std::string text(line);
        // The shell parts its columns with '|': from "1|7000|900|..." come the label 1, 7000 runs
        // and 900 wins.
        const std::size_t a = text.find('|'), b = text.find('|', a + 1), c = text.find('|', b + 1);
        if (c == std::string::npos) continue;
        shell[text.substr(0, a)] = {std::stoi(text.substr(a + 1, b - a - 1)),
                                    std::stoi(text.substr(b + 1, c - b - 1))};
    }
    // pclose comes first, so the stream is closed even when the counts differ, and output cut
    // short by an error cannot pass as agreement.
    return ::pclose(out) == 0 && mine == shell;
}

// Agree runs the scorecard and the shell once each before the loop, outside the timing.
void Scorecards(benchmark::State& state, bool byRank) {
    if (!MadeUp().ok || !Agree(byRank)) {
        state.SkipWithError("the season could not be made, or the shell disagrees");
        for (auto _ : state) {
        }
        return;
    }
    int runs = 0;
    for (auto _ : state) {
        const std::optional<Scorecard> card = Compute(byRank);
        if (!card) state.SkipWithError("the scorecard failed");
        // Reset at each pass, so the label shows the runs of one count and not their sum over the
        // passes.
        runs = 0;
        for (const ScorecardGroup& g : card->groups) runs += g.runs;
        benchmark::DoNotOptimize(runs);
    }
    state.SetLabel(std::to_string(runs) + " runs");
}

void Shell(benchmark::State& state, bool byRank) {
    if (!MadeUp().ok) {
        state.SkipWithError("the season could not be made");
        for (auto _ : state) {
        }
        return;
    }
    // Built before the loop, so writing the query file is not timed; each pass covers the start of
    // the shell, the query and its discarded output.
    const std::string command = ShellCommand(byRank) + " >/dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("sqlite3 failed");
}

void BM_ScorecardByMark(benchmark::State& state) {
    Scorecards(state, false);
}
void BM_ShellByMark(benchmark::State& state) {
    Shell(state, false);
}
void BM_ScorecardByIdmRank(benchmark::State& state) {
    Scorecards(state, true);
}
void BM_ShellByIdmRank(benchmark::State& state) {
    Shell(state, true);
}

// The window's count after a change of its conditions: the index's and the store's rows kept
// from the first count, a surface and a distance band taken in turn, by IDM rank. Target: within
// 200 ms.
void BM_WindowConditionChange(benchmark::State& state) {
    if (!MadeUp().ok) {
        state.SkipWithError("the season could not be made");
        for (auto _ : state) {
        }
        return;
    }
    SeasonDbReader reader;
    // Opened once and kept for all passes, unlike in Compute, as only the recount is to be timed.
    if (!reader.Open(BenchSeasonIndex())) {
        state.SkipWithError("the index cannot be read");
        return;
    }
    ScorecardMemo memo;
    ScorecardQuery query;
    query.grouping = {ScorecardBy::Rank, 5, {}};
    BilingualText error;
    // Called only to fill the memo, so its result is not used.
    ComputeScorecard({&reader}, MadeUp().store, query, error, &memo);  // the first count
    const char* surfaces[] = {"", "芝", "ダート"};
    int k = 0, runs = 0;
    for (auto _ : state) {
        // The two cycles of 3 and 2 give six combinations before they repeat, and both conditions
        // change at every pass: k = 1 takes 芝 with 1401 to 1800, k = 2 takes ダート with both
        // distances 0, k = 3 the first surface with the band again.
        query.races.surface = surfaces[k % 3];
        query.races.minDistance = k % 2 ? 1401 : 0;
        query.races.maxDistance = k % 2 ? 1800 : 0;
        ++k;
        const std::optional<Scorecard> card =
            ComputeScorecard({&reader}, MadeUp().store, query, error, &memo);
        if (!card) state.SkipWithError("the scorecard failed");
        runs = 0;
        for (const ScorecardGroup& g : card->groups) runs += g.runs;
        benchmark::DoNotOptimize(runs);
    }
}

// Real time is needed because the shell's work is done in child processes, whose CPU time is not
// counted in this one.
#define KEBARIO_SCORECARD_BENCH(name)   \
    BENCHMARK(name)                     \
        ->Unit(benchmark::kMillisecond) \
        ->UseRealTime()                 \
        ->Repetitions(7)                \
        ->ReportAggregatesOnly(true)
// Whichever benchmark runs first, also under a filter, makes the marks and results through MadeUp,
// so none depends on this order.
KEBARIO_SCORECARD_BENCH(BM_ScorecardByMark);
KEBARIO_SCORECARD_BENCH(BM_ShellByMark);
KEBARIO_SCORECARD_BENCH(BM_ScorecardByIdmRank);
KEBARIO_SCORECARD_BENCH(BM_ShellByIdmRank);
KEBARIO_SCORECARD_BENCH(BM_WindowConditionChange);

}  // namespace

BENCHMARK_MAIN();
