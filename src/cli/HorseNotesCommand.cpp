// --horse-notes: the fan's notes on horses, as CSV.
#include <string>

#include "cli/HeadlessCommand.h"
#include "cli/StoreCommands.h"
#include "cli/TidyCommands.h"
#include "table/HorseCsv.h"

namespace {

int RunHorseNotes(const CommandLine& line) {
    // OpenStoreToRead has three outcomes: `failed` set, which ends with 1; a store to read; or a
    // null pointer without failure. The last counts as having no notes, so an empty list still
    // goes through HorseNotesCsv and the status is 0.
    bool failed = false;
    const std::unique_ptr<SqliteUserStore> store = OpenStoreToRead(failed);
    if (failed) return 1;
    const std::vector<HorseNote> notes = store ? store->HorseNotes() : std::vector<HorseNote>();
    PrintTidy(line, HorseNotesCsv(notes, line.tidy));
    return 0;
}

}  // namespace

// The column names in the usage text repeat what HorseNotesCsv writes, so a change there has to be
// made here too.
extern const HeadlessCommand kHorseNotesCommand = {
    .id = Command::HorseNotes,
    .word = "--horse-notes",
    .tidyOptions = true,
    .noCodes = true,
    .noFile = true,
    .usage =
        "  kebario --horse-notes [--tidy] [--bom]\n"
        "      馬の覚え書きを馬コードの順に CSV で出力します。見出しは\n"
        "      馬コード,馬名,覚え書き,更新日時 (更新日時は 2026-12-19 10:42)。--tidy では\n"
        "      馬名の空白を除きます。\n"
        "      Prints the notes on horses as CSV in the order of the horses' codes, under\n"
        "      the header 馬コード,馬名,覚え書き,更新日時 (the time of the last change as\n"
        "      2026-12-19 10:42). With --tidy the names are trimmed.\n",
    .run = RunHorseNotes,
};
