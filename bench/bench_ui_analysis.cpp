// The two analysis windows' Refresh for a race of 18 runners, hidden and shown (a shown window
// also repaints at once). Target: under 1 ms each.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <string>

#include "BenchDay.h"
#include "analysis/DlgBaseOdds.h"
#include "analysis/DlgDevelopment.h"
#include "data/FileTypes.h"
#include "qt/FontSetup.h"

namespace {

// Odds are laid end to end in fields of five characters: 397 becomes " 39.7". From 10000 tenths
// the text would be six wide and shift every field after it, so callers bound their values with a
// modulo.
std::string Piece(int tenths) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%5.1f", tenths / 10.0);
    return buf;
}

// 18 runners in all six styles and every bracket, with odds of every colour.
void FillRace(CNuvraDoc& doc) {
    const int brackets[] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 7, 8, 8, 8};
    const int styles[] = {10, 20, 50, 30, 40, 60};
    RowsOf(doc).clear();
    for (int k = 1; k <= 18; ++k) {
        RunnerEntry e;
        e.venueCode = 50;
        e.raceCode = 261211;
        e.horseNumber = static_cast<std::int16_t>(k * 10);
        e.bracketNumber = static_cast<std::int16_t>(brackets[k - 1]);
        // k * 7 % 6 equals k % 6, so the styles come round in turn, three runners to each.
        e.runningStyle = static_cast<std::int16_t>(styles[k * 7 % 6]);
        RowsOf(doc).push_back(e);
    }
    BaseOdds r;
    r.venueCode = 50;
    r.raceCode = 261211;
    // Scaled by ten like the horse numbers: 180 stands for 18 runners.
    r.runnerCount = 180;
    std::string win, place, pairs;
    for (int k = 1; k <= 18; ++k) win += Piece(k * 397 % 9000), place += Piece(11 + k * 13 % 200);
    // 18 runners form 18 * 17 / 2 = 153 pairs, hence 765 characters.
    for (int q = 0; q < 153; ++q) pairs += Piece(20 + q * 611 % 9900);
    r.winOddsText.Assign(win);
    r.placeOddsText.Assign(place);
    r.quinellaOddsText.Assign(pairs);
    doc.Day().baseOdds = {r};
    TitleTextOf(doc) = "26\x94\x4e 11R";
    // No file is read here, so the flags are set by hand.
    doc.Day().runnerDataLoaded = true;
    doc.Day().fileEnabled[kKya] = true;
    doc.Day().fileEnabled[kOz] = true;
}

// Points at the day in main, which must set it before the benchmarks run.
BenchDay* gDay = nullptr;

void BM_OddsRefresh(benchmark::State& state) {
    CDlgBaseOdds window(gDay->doc, nullptr);
    window.SetDisplayForm(kQuinellaAll);
    // Argument 1 shows the window. Its pending events are handled before the loop, so the first
    // display is not timed.
    if (state.range(0)) {
        window.show();
        QApplication::processEvents();
    }
    for (auto _ : state)
        if (!window.Refresh()) state.SkipWithError("no odds");
    state.SetLabel(state.range(0) ? "shown" : "hidden");
}
BENCHMARK(BM_OddsRefresh)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DevelopmentRefresh(benchmark::State& state) {
    CDlgDevelopment window(gDay->doc, nullptr);
    if (state.range(0)) {
        window.show();
        QApplication::processEvents();
    }
    for (auto _ : state) window.Refresh();
    state.SetLabel(state.range(0) ? "shown" : "hidden");
}
BENCHMARK(BM_DevelopmentRefresh)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform plugin when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    // Declared after app, so it is destroyed before it.
    BenchDay day;
    FillRace(day.doc);
    gDay = &day;

    return RunBenchmarks(argc, argv);
}
