// --odds: a race's base odds as CSV.
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "analysis/OddsCsv.h"
#include "cli/HeadlessCommand.h"
#include "cli/HeadlessDay.h"
#include "cli/SeasonDays.h"
#include "cli/StandardOutput.h"
#include "cli/TidyCommands.h"
#include "data/FileError.h"
#include "data/SaveFile.h"
#include "data/Sjis.h"
#include "document/RaceOdds.h"
#include "qt/QtText.h"
#include "settings/DataFileNames.h"
#include "table/TableCsv.h"
#include "table/TidyCsv.h"

namespace {

// Says that the day has no odds file (or that something else stands in its place).
void SayNoOddsFile(const HeadlessDay& day, const std::string& dayName) {
    const std::string date = DateFromRunnerPath(day.runnerFile);
    const std::string oz =
        date.empty() ? std::string() : DeriveSiblingPath(day.runnerFile, "OZ", date);
    // A folder, a pipe or a device in the odds file's place is named for what it is.
    struct stat info {};
    if (!oz.empty() && ::stat(oz.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        const FileErrorCause cause = CauseFromFileType(info.st_mode);
        const std::string japanese = ToUtf8(FromSjis(FileErrorMessage(cause, FileName(oz))));
        SayBilingual({dayName + japanese, dayName + "the odds file " + FileName(oz) + ": " +
                                              SaveErrorTexts(cause, 0).english});
        return;
    }
    const std::string name = oz.empty() ? "(OZ)" : FileName(oz);
    SayBilingual({dayName + "競争馬ﾃﾞｰﾀﾌｧｲﾙと同じﾌｫﾙﾀﾞにｵｯｽﾞﾃﾞｰﾀﾌｧｲﾙ " + name + " がありません",
                  dayName + "no odds file " + name + " beside the runner file"});
}

// Every race's odds of the days, under one header: the display form's rows led by the venue
// and race (and the date, among several days), the tidy form's by their keys. A day without
// an odds file, or a race without a usable odds record, is said and gives exit status 1; the
// other races are written.
int RunAllOdds(const CommandLine& line) {
    const SeasonDays days(line.runnerFiles);
    PrintBom(line);
    bool header = true;
    bool missing = false;
    Utf8Output out;
    out.excel = line.bom;
    const int status = days.Visit(
        line, [](HeadlessDay&) {},
        [&](HeadlessDay& day) {
            CNuvraDoc& doc = day.doc;
            if (!doc.Day().fileEnabled[kOz]) {
                SayNoOddsFile(day, days.IsSeason() ? doc.RaceDate() + ": " : std::string());
                return false;
            }
            if (header && line.tidy) WriteTidyText(line, TidyOddsHeader());
            if (header && !line.tidy) {
                static const std::string kLead = ToSjis(u8"開催場所,レース番号,");
                std::string heading = days.IsSeason() ? ToSjis(u8"日付,") + kLead : kLead;
                const std::vector<std::string> fields = OddsCsvRows(RaceOdds()).front();
                for (std::size_t i = 0; i < fields.size(); ++i)
                    heading += (i ? "," : "") + CsvField(fields[i]);
                out.Write(heading + "\n");
            }
            header = false;
            const std::string date = days.IsSeason() ? doc.RaceDate() + "," : std::string();
            doc.VisitRaces([&](const std::string& venue, const std::string& race) {
                RaceOdds odds;
                if (LoadRaceOdds(doc, odds) != OddsLoad::Loaded) {
                    day.notifier.Notify(NoOddsMessage(), NotifyIcon::Exclamation);
                    missing = true;
                    return;
                }
                if (line.tidy) {
                    WriteTidyText(line, TidyOddsRows(doc, odds));
                    return;
                }
                const std::string lead = date + CsvField(venue) + "," + CsvField(race) + ",";
                const auto rows = OddsCsvRows(odds);
                std::string text;
                for (std::size_t r = 1; r < rows.size(); ++r) {
                    text += lead;
                    for (std::size_t i = 0; i < rows[r].size(); ++i)
                        text += (i ? "," : "") + CsvField(rows[r][i]);
                    text += "\n";
                }
                out.Write(text);
            });
            return true;
        });
    return status == 0 && missing ? 1 : status;
}

// The race's odds as the odds window finds them. Exit 1 when the day has no odds file or the
// race no usable odds record.
int RunOdds(const CommandLine& line) {
    if (line.allRaces) return RunAllOdds(line);
    HeadlessDay day;
    if (!day.Load(line, VenueFilterOf(line.venue))) return kUsageError;
    CNuvraDoc& doc = day.doc;
    if (!day.SelectNamedRace(line)) return kUsageError;
    if (!doc.Day().fileEnabled[kOz]) {
        SayNoOddsFile(day, {});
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
    .raceWords = RaceWords::VenueRaceOrAll,
    .tidyOptions = true,
    .seasonFiles = true,
    .needs = {"--odds には VENUE RACE (または --all) と RUNNERFILE が要ります",
              "--odds needs VENUE RACE (or --all) and RUNNERFILE"},
    .usage =
        "  kebario --odds VENUE RACE RUNNERFILE\n"
        "      レースの基準ｵｯｽﾞ (単勝, 複勝, 馬連/枠連) を CSV で出力します。OZ ﾌｧｲﾙが必要です。\n"
        "      Prints the race's base odds (win, place, quinella) as CSV, from the OZ file\n"
        "      beside the runner file.\n"
        "  kebario --odds --all RUNNERFILE|FOLDER|ARCHIVE...\n"
        "      全レースの基準ｵｯｽﾞを一つの CSV で出力します (見出しは一行)。各行の前に\n"
        "      開催場所 (05:東京) とレース番号 (11R) が付きます。二日以上なら日付の順に、\n"
        "      各行の前に日付も付きます (--races と同じく日を探します)。OZ ﾌｧｲﾙのない日や\n"
        "      ｵｯｽﾞのないレースは知らせて飛ばします (終了状態 1)。\n"
        "      Prints every race's base odds as one CSV under one header row; each row is led\n"
        "      by 開催場所 (05:東京) and レース番号 (11R). Several days come in date order,\n"
        "      each row led by its date too (the days found as for --races). A day without an\n"
        "      OZ file or a race without odds is reported and skipped (exit status 1).\n",
    .run = RunOdds,
};
