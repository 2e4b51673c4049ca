// --history: a horse's runs across the archive's days, read from a season index.
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cli/HeadlessCommand.h"
#include "cli/HeadlessDay.h"
#include "cli/SeasonIndexes.h"
#include "cli/TidyCommands.h"
#include "data/Marks.h"
#include "data/Nfkc.h"
#include "data/Venues.h"
#include "season/HorseHistory.h"
#include "season/SeasonDbReader.h"
#include "table/TidyCsv.h"

namespace {

// The columns of a run after its keys, as the season database names them; the items in
// tenths are written with their decimal, as the table shows them (SeasonCellText).
constexpr const char* kRunColumns[] = {
    "レース名",          "条件",         "コース",   "距離",         "頭数", "騎手名", "負担重量",
    "基準単勝ｵｯｽﾞ(KYA)", "基準人気順位", "IDM(KYA)", "総合指数(KYA)"};

// Decides how RunHistory takes HORSE: text that passes is used directly as the code, and all other
// text is looked up as a name.
bool IsCode(const std::string& horse) {
    return IsHorseCodeText(horse) && horse != "00000000";
}

int RunHistory(const CommandLine& line) {
    const std::vector<std::string> indexes = SeasonIndexFiles(line.runnerFiles);
    // Created at full size and never resized afterwards, because `sources` below keeps pointers to
    // the elements.
    std::vector<SeasonDbReader> readers(indexes.size());
    // One index that does not open ends the run before anything is printed; going on would give a
    // history with runs silently left out.
    for (std::size_t i = 0; i < indexes.size(); ++i)
        if (!readers[i].Open(indexes[i])) {
            SayBilingual(readers[i].Error());
            return 1;
        }

    // A name stands for the horse that ran under it; several horses of one name are listed.
    std::string code = line.horse;
    if (!IsCode(code)) {
        // Runs are added up per code over all the indexes: 12 in one and 3 in another make a
        // single entry of 15. The map also puts the list of namesakes in the order of their codes.
        // A lookup that returns no value counts as no runs in that index.
        std::map<std::string, int> codes;
        for (SeasonDbReader& reader : readers)
            for (const auto& [c, runs] : reader.HorseCodesOfName(line.horse)
                                             .value_or(std::vector<std::pair<std::string, int>>()))
                codes[c] += runs;
        if (codes.empty()) {
            SayBilingual({line.horse + " の出走はありません", "no runs of " + line.horse});
            return 1;
        }
        // The choice of horses goes to standard output as CSV and the explanation to standard
        // error. The status is 1 because no history was printed, so a script does not take this
        // list for one.
        if (codes.size() > 1) {
            std::string out = "馬コード,馬名,出走数\n";
            for (const auto& [c, runs] : codes)
                out += c + "," + TidyField(line.horse) + "," + std::to_string(runs) + "\n";
            PrintTidy(line, out);
            SayBilingual({line.horse + " という名前の馬は " + std::to_string(codes.size()) +
                              " 頭います。馬コードで選んでください",
                          std::to_string(codes.size()) + " horses are called " + line.horse +
                              "; name one by its code"});
            return 1;
        }
        // Exactly one code is left here, as none and several have both returned above.
        code = codes.begin()->first;
    }

    std::vector<SeasonDbReader*> sources;
    for (SeasonDbReader& reader : readers) sources.push_back(&reader);
    BilingualText error;
    const std::optional<HorseHistory> history = ReadHorseHistory(code, sources, &error);
    if (!history) {
        SayBilingual(error);
        return 1;
    }
    if (history->runs.empty()) {
        SayBilingual({line.horse + " の出走はありません", "no runs of " + line.horse});
        return 1;
    }
    // The fan's mark and memo of each run, as the index keeps the day's notes.
    std::map<std::string, SeasonDayNotes> notes;
    // Notes are fetched once per date. The first index that has runner notes for the date supplies
    // them, and the count check then passes over the remaining indexes. An index whose day has no
    // runner notes does not end the search, so a later one can still supply them.
    for (const HorseRun& run : history->runs)
        for (SeasonDbReader& reader : readers)
            if (!notes.count(run.key.date))
                if (auto day = reader.DayNotes(run.key.date); day && !day->runners.empty())
                    notes[run.key.date] = std::move(*day);

    // The heading must agree with the row code below: seven key columns in the tidy form, five in
    // the display form. The tidy form splits the venue into code and name and adds the horse's
    // code.
    std::string out = line.tidy ? "日付,場コード,場名,レース,馬番,馬名,馬コード"
                                : "日付,開催場所,レース番号,馬番,馬名";
    // The tidy form's headings and texts in NFKC, as the index names them (--table --tidy).
    const auto tidyText = [&](const std::string& text) {
        // NFKC turns half-width kana into full-width, so the heading 基準単勝ｵｯｽﾞ(KYA) becomes
        // 基準単勝オッズ(KYA). Only the output is changed; the cells are still looked up under the names
        // as kRunColumns spells them.
        return TidyField(line.tidy ? NfkcText(text) : text);
    };
    for (const char* column : kRunColumns) out += "," + tidyText(column);
    out += ",印,メモ\n";
    for (std::size_t r = 0; r < history->runs.size(); ++r) {
        const RunnerKey& run = history->runs[r].key;
        const std::string& name = history->runs[r].name;
        if (line.tidy) {
            // TidyRaceKeys supplies the date, venue code, venue name and race, with the comma that
            // the horse number follows.
            out += TidyRaceKeys(run.date, run.venue, run.race) + std::to_string(run.horse) + "," +
                   tidyText(name) + "," + code;
        } else {
            // Race 5 is written 05R. The buffer has room for far more than two digits, and
            // snprintf would cut a longer text instead of writing past the end.
            char race[8];
            std::snprintf(race, sizeof race, "%02dR", run.race);
            // A venue code without a known name is written as its number, so the field is not
            // lost.
            const std::string venue =
                VenueName(run.venue) ? VenueText(run.venue) : std::to_string(run.venue);
            out += run.date + "," + TidyField(venue) + "," + race + "," +
                   std::to_string(run.horse) + "," + TidyField(name);
        }
        // Row r of `history->rows` belongs to `history->runs[r]`; the two must stay in the same
        // order, or a run would show another's values.
        for (const char* column : kRunColumns)
            out += "," + tidyText(SeasonCellText(history->rows, r, column));
        // Both stay empty when the day or the runner has no note, and the commas are written all
        // the same, so each row has its full number of columns. The date was matched by the map,
        // which leaves venue, race and horse number to compare.
        std::string mark, memo;
        if (const auto day = notes.find(run.date); day != notes.end())
            for (const RunnerNote& note : day->second.runners)
                if (note.key.venue == run.venue && note.key.race == run.race &&
                    note.key.horse == run.horse) {
                    mark = MarkSymbol(note.mark);
                    memo = note.memo;
                }
        out += "," + mark + "," + tidyText(memo) + "\n";
    }
    PrintTidy(line, out);
    // What the files got wrong is told beside the runs, which are all there.
    for (const BilingualText& fault : {HorseNamesMessage(*history), SharedRacesMessage(*history)})
        if (!fault.empty()) SayBilingual(fault);
    return 0;
}

}  // namespace

// The exit status promised in the usage text comes from RunHistory: 1 for shared names and for no
// runs, 0 when only the faults about names or races are told. The two have to be changed together.
extern const HeadlessCommand kHistoryCommand = {
    .id = Command::History,
    .word = "--history",
    .horseWord = true,
    .tidyOptions = true,
    .manyFiles = true,
    .needs = {"--history には HORSE と FOLDER か ARCHIVE か INDEX が要ります",
              "--history needs HORSE and FOLDER, ARCHIVE or INDEX"},
    .usage =
        "  kebario --history HORSE FOLDER|ARCHIVE|INDEX...\n"
        "      馬の出走を新しい順に一走一行の CSV (UTF-8) で出します: 日付, 開催場所,\n"
        "      レース, 馬番, 馬名, レース名, 条件, コース, 距離, 頭数, 騎手名, 負担重量,\n"
        "      基準単勝ｵｯｽﾞ, 基準人気順位, IDM, 総合指数, その日の印とメモ。HORSE は馬コード\n"
        "      (8 桁) か馬名。同じ名前の馬が何頭もいればそれを並べて終了状態 1。INDEX\n"
        "      (--export-db のﾌｧｲﾙ) から読み、ﾌｫﾙﾀﾞや書庫は利用者の索引を更新してから読みます。\n"
        "      馬コードが別の馬名でも出ていたり、同じレースに二度出ていたりすれば、どの走も\n"
        "      出して標準エラーで知らせます (終了状態 0)。\n"
        "      Lists a horse's runs, newest first, one CSV line (UTF-8) each: date, venue,\n"
        "      race, horse number, name, race name, class, course, distance, runners,\n"
        "      jockey, weight, base win odds, base popularity, IDM, total index, and the mark\n"
        "      and memo of that day. HORSE is a horse code (8 digits) or a name; a name that\n"
        "      several horses share lists them (exit status 1). Runs are read from an INDEX\n"
        "      (a file --export-db wrote); folders and archives go through the user's index,\n"
        "      brought up to date first. A code that also ran under another name, or stands\n"
        "      twice in one race, lists every run and is told on standard error (status 0).\n",
    .run = RunHistory,
};
