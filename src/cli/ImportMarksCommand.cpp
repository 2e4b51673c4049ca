// --import-marks: marks and memos from a CSV of --marks (a friend's, another machine's) merged
// into the user's store, all rows or none.
#include <QFile>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "cli/HeadlessCommand.h"
#include "cli/HeadlessDay.h"
#include "cli/StoreCommands.h"
#include "qt/AppIdentity.h"
#include "store/SqliteUserStore.h"
#include "table/MarksCsv.h"

namespace {

void Say(const std::string& japanese, const std::string& english) {
    SayBilingual({japanese, english});
}

// Replaces notes without comparing them with those in the store: the parsed rows go straight to
// PutNotes, and the store is first opened once the whole file has been accepted.
int RunImportMarks(const CommandLine& line) {
    // Binary mode passes the bytes on untranslated, so that ParseMarksCsvBytes alone deals with
    // the encoding.
    std::ifstream in(line.csvFile, std::ios::binary);
    const BilingualText unreadable{line.csvFile + " を読みこめません",
                                   "cannot read " + line.csvFile};
    if (!in.is_open()) return FailUsage(unreadable);
    std::stringstream bytes;
    // For an empty file this inserts nothing and sets failbit on `bytes`, not on `in`. str() still
    // gives an empty string, so an empty file reaches the parser instead of counting as
    // unreadable.
    bytes << in.rdbuf();
    if (in.bad()) return FailUsage(unreadable);
    const MarksCsvContent content = ParseMarksCsvBytes(bytes.str());

    // The list of refusals serves both as the rows to show and, by its size, as their number. A
    // single entry returns before a store object exists.
    if (!content.refused.empty())
        return SayRefusedRows(content.refused, content.refused.size(), content.rows);

    // The path is a QString; encodeName turns it into the bytes the file system expects, so a home
    // folder with Japanese letters in its name still works.
    SqliteUserStore store(QFile::encodeName(UserStorePath()).toStdString());
    // Runner notes and race memos go in by one call, not two, which is what lets the message below
    // speak of both at once. PutNotes is not tried when Open gives anything but Ready.
    if (store.Open() != StoreState::Ready || !store.PutNotes(content.runners, content.races)) {
        Say("印・メモを保存できませんでした。" + store.LastError(),
            "the marks could not be written to " + store.Path() +
                "; nothing was written: " + store.LastFailure().english);
        return 1;
    }
    // These are the sizes of what the file brought, not of what changed in the store, so importing
    // the same file twice reports the same numbers. With 10 runner notes and 2 race memos the
    // English line reads "runner notes: 10, race memos: 2".
    const std::string runners = std::to_string(content.runners.size());
    const std::string races = std::to_string(content.races.size());
    Say(std::to_string(content.rows) + " 行を取りこみました (馬の印・メモ " + runners +
            "、レースのメモ " + races + ")。拒否 0 行。",
        "took " + std::to_string(content.rows) + " rows (runner notes: " + runners +
            ", race memos: " + races + "); refused 0.");
    return 0;
}

}  // namespace

extern const HeadlessCommand kImportMarksCommand = {
    .id = Command::ImportMarks,
    .word = "--import-marks",
    .readsCsv = true,
    .needs = {"--import-marks には FILE.csv が一つ要ります", "--import-marks needs FILE.csv"},
    .usage =
        "  kebario --import-marks FILE.csv\n"
        "      --marks の CSV (UTF-8、BOM 付きも可、または Shift-JIS) の印とメモを取りこみます。\n"
        "      各行はその馬 (またはレース) の印・メモを置きかえ、印もメモも空の行は消します。\n"
        "      一行でも取りこめなければ何も書きこまず、その行 (最初の五つ) を示して 1 で\n"
        "      終わります。競争馬ﾃﾞｰﾀﾌｧｲﾙは要りません。レース番号は --table と同じく\n"
        "      取ります (11R、11、5R、0R、-3R)。\n"
        "      Merges the marks and memos of a --marks CSV (UTF-8, with or without BOM, or\n"
        "      Shift-JIS) into the user's notes: each row replaces its runner's (or race's)\n"
        "      note, a row with neither mark nor memo removes it. All rows or none: when a\n"
        "      row is refused nothing is written, the first five refused rows are named and\n"
        "      the exit status is 1. No runner file is needed. A race is taken as --table\n"
        "      takes it (11R, 11, 5R, 0R, -3R).\n",
    .run = RunImportMarks,
};
