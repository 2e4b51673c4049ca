// The race sheet: one sheet drawn into a 300 dpi page image in fonts made once, as an export
// draws its pages; the day's sheets in turn in the same way (the fonts keep each text laid out,
// so a sheet drawn again costs less than a new one); one sheet in fonts made for it; and the
// whole sample day (36 pages) written as PDF by `kebario --sheet --all` as a whole process.
// Targets: 6 ms a sheet and 150 ms.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <string>

#include "BenchDay.h"
#include "data/Sjis.h"
#include "items/ColumnCatalog.h"
#include "qt/FontSetup.h"
#include "settings/DataFileNames.h"
#include "table/RaceSheetPainter.h"
#include "table/SheetPdf.h"

extern char** environ;

namespace {

const std::string kSample = KEBARIO_SAMPLES_DIR "/KYB261219.txt";

BenchDay* gDay = nullptr;

// A big field with its programme: 05:東京 07R has 18 runners.
void BM_SheetInto300DpiImage(benchmark::State& state) {
    const std::vector<int> columns = ParseColumnString(kDefaultColumnString);
    QImage page(2480, 3508, QImage::Format_RGB32);  // A4 at 300 dpi
    page.setDotsPerMeterX(11811);
    page.setDotsPerMeterY(11811);
    page.fill(Qt::white);
    const RaceSheetFonts fonts;
    for (auto _ : state) {
        QPainter painter(&page);
        MapSheetToPage(painter, gDay->doc);
        DrawRaceSheet(painter, gDay->doc, columns, fonts);
    }
}
BENCHMARK(BM_SheetInto300DpiImage)->Unit(benchmark::kMillisecond);

// Each of the day's races in turn, as an export goes through them; choosing the race is not
// timed.
void BM_SheetsOfTheDayInto300DpiImage(benchmark::State& state) {
    const std::vector<int> columns = ParseColumnString(kDefaultColumnString);
    std::vector<std::pair<std::string, std::string>> races;
    gDay->doc.VisitRaces([&](const std::string& venue, const std::string& race) {
        races.push_back({venue, race});
    });
    QImage page(2480, 3508, QImage::Format_RGB32);
    page.setDotsPerMeterX(11811);
    page.setDotsPerMeterY(11811);
    page.fill(Qt::white);
    const RaceSheetFonts fonts;
    std::size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto& [venue, race] = races[next++ % races.size()];
        if (venue != gDay->doc.SelectedVenueText()) gDay->doc.ChooseVenue(venue);
        gDay->doc.ChooseRace(race);
        state.ResumeTiming();
        QPainter painter(&page);
        MapSheetToPage(painter, gDay->doc);
        DrawRaceSheet(painter, gDay->doc, columns, fonts);
    }
    gDay->doc.ChooseVenue(ToSjis(std::string_view("05:東京")));
    gDay->doc.ChooseRace(std::string("07R"));
}
BENCHMARK(BM_SheetsOfTheDayInto300DpiImage)->Unit(benchmark::kMillisecond);

// A sheet in fonts of its own (the fonts read their tables as they are first used): the
// difference to the above is what an export, a print job or a preview pays once.
void BM_SheetInFontsOfItsOwn(benchmark::State& state) {
    const std::vector<int> columns = ParseColumnString(kDefaultColumnString);
    QImage page(2480, 3508, QImage::Format_RGB32);
    page.setDotsPerMeterX(11811);
    page.setDotsPerMeterY(11811);
    page.fill(Qt::white);
    for (auto _ : state) {
        QPainter painter(&page);
        MapSheetToPage(painter, gDay->doc);
        DrawRaceSheet(painter, gDay->doc, columns);
    }
}
BENCHMARK(BM_SheetInFontsOfItsOwn)->Unit(benchmark::kMillisecond);

void BM_WholeDayToPdfProcess(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string out = dir.filePath("day.pdf").toStdString();
    for (auto _ : state) {
        const char* argv[] = {KEBARIO_BINARY, "--sheet",       out.c_str(),
                              "--all",        kSample.c_str(), nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, KEBARIO_BINARY, nullptr, nullptr, const_cast<char**>(argv),
                        environ) != 0) {
            state.SkipWithError("cannot start kebario");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("kebario --sheet failed");
            break;
        }
    }
}
BENCHMARK(BM_WholeDayToPdfProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    InstallFontSubstitutions();
    BenchDay day;
    LoadDayFromRunnerFile(day.doc, kSample);
    day.doc.ChooseVenue(ToSjis(std::string_view("05:東京")));
    day.doc.ChooseRace(std::string("07R"));
    gDay = &day;

    return RunBenchmarks(argc, argv);
}
