// --sheet: race sheets as a PDF, drawn by the export module (Qt Gui), loaded only for this
// command so that the other commands start without it.
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/HeadlessCommand.h"
#include "cli/HeadlessDay.h"
#include "cli/Module.h"
#include "cli/SheetJob.h"
#include "items/Columns.h"
#include "settings/DataFileNames.h"

namespace {

// The races the command line names: the one of VENUE RACE, selected, or with --all every race
// of the day in the order of the lists. The races' messages are shown when the module draws
// them, so the walk that lists them is quiet.
bool NamedRaces(HeadlessDay& day, const CommandLine& line, std::vector<SheetRace>& races) {
    CNuvraDoc& doc = day.doc;
    if (!line.allRaces) {
        if (!day.SelectNamedRace(line)) return false;
        races.push_back({doc.SelectedVenueText(), doc.SelectedRaceText()});
        return true;
    }
    day.notifier.Mute(true);
    doc.VisitRaces([&](const std::string& venue, const std::string& race) {
        races.push_back({venue, race});
    });
    day.notifier.Mute(false);
    return true;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return !a.empty() && !b.empty() && ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Whether OUT is one of the day's own files (the runner file or a sibling it reads, through
// whatever link), or the name a sibling of the runner file would have: the PDF would replace
// the day's data or be read as it.
bool OutIsTheDays(const HeadlessDay& day, const CommandLine& line) {
    std::vector<std::string> paths{line.runnerFile, day.runnerFile};
    const RaceDay& data = day.doc.Day();
    for (std::size_t slot = 0; slot < kPathSlotCount; ++slot) {
        paths.push_back(data.candidatePaths[PathSlot(slot)]);
        paths.push_back(data.dataPaths[PathSlot(slot)]);
    }
    for (const std::string& path : paths)
        if (SameFile(path, line.outPath)) return true;
    const std::string date = DateFromRunnerPath(line.runnerFile);
    if (date.empty() || !SameFile(FolderOf(line.outPath), FolderOf(line.runnerFile))) return false;
    for (const char* prefix : {"KYA", "KYB", "JO", "TY", "OZ", "ZEA", "BA"})
        if (FileName(line.outPath) == FileName(DeriveSiblingPath(line.runnerFile, prefix, date)))
            return true;
    return false;
}

int RunSheet(const CommandLine& line) {
    HeadlessDay day;
    if (!day.Load(line, line.allRaces ? std::nullopt : VenueFilterOf(line.venue)))
        return kUsageError;
    SheetJob job;
    if (!NamedRaces(day, line, job.races)) return kUsageError;
    if (job.races.empty()) {
        std::fprintf(stderr,
                     "kebario: この日にはﾚｰｽがありません。%s は書きません。\n"
                     "         the day has no race; %s not written\n",
                     line.outPath.c_str(), line.outPath.c_str());
        return 1;
    }
    if (OutIsTheDays(day, line)) {
        std::fprintf(stderr,
                     "kebario: %s はこの日のﾃﾞｰﾀﾌｧｲﾙです。書きこみません。\n"
                     "         %s is one of the day's data files; not written\n",
                     line.outPath.c_str(), line.outPath.c_str());
        return 1;
    }
    auto entry = reinterpret_cast<SheetEntry>(LoadModuleEntry(kSheetModule, kSheetEntry, "export"));
    if (!entry) return 1;
    // Only asked for: without --marks the sheet is the same whatever the user's store holds.
    if (line.marks) day.ReadNotes();
    job.doc = &day.doc;
    job.outPath = line.outPath;
    job.columns = day.doc.ColumnItems();
    job.figureNames = FigureNamesBySlot();
    if (!line.sortKeys.empty()) job.sort = DescribeSort(line.sortKeys);
    return entry(job);
}

}  // namespace

extern const HeadlessCommand kSheetCommand = {
    .id = Command::Sheet,
    .word = "--sheet",
    .outPath = true,
    .raceWords = RaceWords::VenueRaceOrAll,
    .tableOptions = true,
    .needs = {"--sheet には OUT.pdf、VENUE RACE または --all、RUNNERFILE が要ります",
              "--sheet needs OUT.pdf, VENUE RACE or --all, and RUNNERFILE"},
    .usage =
        "  kebario --sheet OUT.pdf (VENUE RACE | --all) [--columns LIST | --column-set NAME]\n"
        "          [--sort KEYS] [--marks] RUNNERFILE\n"
        "      レースの出馬表 (ケバリオ新聞) を PDF で保存します。--all で全レースを一頁ずつ\n"
        "      (レース選択の順)。--columns と --sort は --table と同じ。--marks (--sheet より\n"
        "      後に置きます) で印を印の行に、レースのメモを Memo 欄に印刷します。省略時は\n"
        "      印刷しません。\n"
        "      Writes the race sheet as a PDF, or with --all one page per race of the day in\n"
        "      the order of the race lists; --columns and --sort as for --table. With --marks\n"
        "      (after --sheet) the marks are printed in the 印 row and the race memo in the\n"
        "      Memo box; without it they are not. OUT.pdf is replaced only when the whole\n"
        "      file was written.\n",
    .run = RunSheet,
};
