// Setting a mark from the keyboard: the key at the table's current row, the note written to the
// store and the 印 strip repainted. Target: 3 ms. And the strip drawn with a mark and the day's
// memo on every row, against the same with the signs that follow the horse (the note on it, the
// watch list's bar) on every row too: within 10 % of it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>

#include "BenchDay.h"
#include "DocTestAccess.h"
#include "data/FileTypes.h"
#include "data/Sjis.h"
#include "data/UserStore.h"
#include "qt/FontSetup.h"
#include "table/MarkStrip.h"
#include "table/NuvraView.h"

namespace {

CNuvraView* gView = nullptr;
CNuvraDoc* gDoc = nullptr;

// What the window's key does: the mark at the current row, then the view repaints as told.
class MarkKeys : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key < Qt::Key_0 || key > Qt::Key_7) return false;
        gDoc->SetMark(gView->CurrentRow(), Mark(key - Qt::Key_0));
        return true;
    }
};

// Alternating two marks so that every key is a change.
void BM_MarkKeyToRepaint(benchmark::State& state) {
    int k = 0;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, k++ % 2 ? Qt::Key_1 : Qt::Key_3, Qt::NoModifier);
        QApplication::sendEvent(gView, &press);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MarkKeyToRepaint)->Unit(benchmark::kMillisecond);

MemoryUserStore* gNotes = nullptr;

// The strip repainted at once, every row with a mark and a memo, and with the horse's signs.
void BM_StripRepaint(benchmark::State& state) {
    const bool horseSigns = state.range(0) != 0;
    gNotes->horseNotes.clear();
    gNotes->watched.clear();
    for (int row = 0; row < 18; ++row) {
        const RunnerKey key = gDoc->KeyOf(row);
        const std::string code = gDoc->HorseCodeOf(row);
        gNotes->runners[key] = {key, "ケバリオスター", Mark::Honmei, "出遅れ", code};
        if (!horseSigns) continue;
        gNotes->horseNotes[code] = {code, "ケバリオスター", "芝向き", ""};
        gNotes->watched[code] = {code, "ケバリオスター", 1 + row % 3, "", ""};
    }
    gDoc->ReloadNotes();
    CMarkStrip* strip = gView->MarkStrip();
    for (auto _ : state) {
        strip->repaint();
        benchmark::ClobberMemory();
    }
    state.SetLabel(horseSigns ? "marks, memos and the horse's signs" : "marks and memos");
}
BENCHMARK(BM_StripRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    BenchDay day;
    RowsOf(day.doc).clear();
    for (int k = 1; k <= 18; ++k) {
        RunnerEntry e;
        e.venueCode = 50;
        e.raceCode = 261211;
        e.horseNumber = static_cast<std::int16_t>(k * 10);
        e.horseName.Assign(ToSjis(std::string_view("ケバリオスター")));
        e.bracketNumber = static_cast<std::int16_t>((k + 1) / 2);
        e.horseCode = 24100000 + k;
        RowsOf(day.doc).push_back(e);
    }
    day.doc.Day().runnerDataLoaded = true;
    day.doc.Day().fileEnabled[kKya] = true;
    DocTestAccess::RaceDate(day.doc) = "2026-12-19";
    MemoryUserStore notes;
    day.doc.SetUserStore(&notes);
    CNuvraView view(day.doc);
    view.resize(view.PageExtent() + QSize(80, 10));
    view.show();
    QApplication::processEvents();
    view.SetCurrentRow(5);
    MarkKeys keys;
    view.installEventFilter(&keys);
    gView = &view;
    gDoc = &day.doc;
    gNotes = &notes;
    return RunBenchmarks(argc, argv);
}
