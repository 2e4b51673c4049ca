// --odds: a race's base odds as CSV.
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "analysis/OddsCsv.h"
#include "cli/HeadlessCommand.h"
#include "cli/HeadlessDay.h"
#include "cli/TidyCommands.h"
#include "data/FileError.h"
#include "data/SaveFile.h"
#include "document/RaceOdds.h"
#include "qt/QtText.h"
#include "settings/DataFileNames.h"
#include "table/TableCsv.h"

namespace {

// The race's odds as the odds window finds them. Exit 1 when the day has no odds file or the
// race no usable odds record.
int RunOdds(const CommandLine& line) {
    HeadlessDay day;
    if (!day.Load(line, VenueFilterOf(line.venue))) return kUsageError;
    CNuvraDoc& doc = day.doc;
    if (!day.SelectNamedRace(line)) return kUsageError;
    if (!doc.Day().fileEnabled[kOz]) {
        const std::string date = DateFromRunnerPath(day.runnerFile);
        const std::string oz =
            date.empty() ? std::string() : DeriveSiblingPath(day.runnerFile, "OZ", date);
        // A folder, a pipe or a device in the odds file's place is named for what it is.
        struct stat info {};
        if (!oz.empty() && ::stat(oz.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            const FileErrorCause cause = CauseFromFileType(info.st_mode);
            const std::string japanese = ToUtf8(FromSjis(FileErrorMessage(cause, FileName(oz))));
            SayBilingual({japanese, "the odds file " + FileName(oz) + ": " +
                                        SaveErrorTexts(cause, 0).english});
            return 1;
        }
        const std::string name = oz.empty() ? "(OZ)" : FileName(oz);
        SayBilingual({"競争馬ﾃﾞｰﾀﾌｧｲﾙと同じﾌｫﾙﾀﾞにｵｯｽﾞﾃﾞｰﾀﾌｧｲﾙ " + name + " がありません",
                      "no odds file " + name + " beside the runner file"});
        return 1;
    }
    RaceOdds odds;
    if (LoadRaceOdds(doc, odds) != OddsLoad::Loaded) {
        const std::string message = ToUtf8(FromSjis(NoOddsMessage()));
        std::fprintf(stderr, "%s\n", message.c_str());
        return 1;
    }
    if (line.tidy) return PrintTidyOdds(day, line, odds);
    PrintBom(line);
    std::string out;
    for (const std::vector<std::string>& row : OddsCsvRows(odds)) {
        for (std::size_t i = 0; i < row.size(); ++i) out += (i ? "," : "") + CsvField(row[i]);
        out += "\n";
    }
    PrintUtf8(out, line.bom);
    return 0;
}

}  // namespace

extern const HeadlessCommand kOddsCommand = {
    .id = Command::Odds,
    .word = "--odds",
    .raceWords = RaceWords::VenueRace,
    .tidyOptions = true,
    .needs = {"--odds には VENUE RACE と RUNNERFILE が要ります",
              "--odds needs VENUE RACE RUNNERFILE"},
    .usage =
        "  kebario --odds VENUE RACE RUNNERFILE\n"
        "      レースの基準ｵｯｽﾞ (単勝, 複勝, 馬連/枠連) を CSV で出力します。OZ ﾌｧｲﾙが必要です。\n"
        "      Prints the race's base odds (win, place, quinella) as CSV, from the OZ file\n"
        "      beside the runner file.\n",
    .run = RunOdds,
};
