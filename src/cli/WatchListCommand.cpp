// --watch-list: the horses on the fan's watch list, as CSV.
#include <string>

#include "cli/HeadlessCommand.h"
#include "cli/StoreCommands.h"
#include "cli/TidyCommands.h"
#include "table/HorseCsv.h"

namespace {

int RunWatchList(const CommandLine& line) {
    bool failed = false;
    const std::unique_ptr<SqliteUserStore> store = OpenStoreToRead(failed);
    // Tested before the pointer, since a null store alone does not mean failure: a user who has
    // saved nothing yet has no store, and that run goes on to print the header with no horses and
    // returns 0.
    if (failed) return 1;
    const std::vector<WatchedHorse> horses =
        store ? store->WatchList() : std::vector<WatchedHorse>();
    // Without a store the kinds come from DefaultWatchKinds().
    const std::vector<WatchKind> kinds = store ? store->WatchKinds() : DefaultWatchKinds();
    // PrintTidy serves the display form too: line.tidy picks the columns, while PrintTidy adds the
    // byte order mark and makes control characters in the stored texts harmless to a terminal.
    PrintTidy(line, WatchListCsv(horses, kinds, line.tidy));
    return 0;
}

}  // namespace

extern const HeadlessCommand kWatchListCommand = {
    .id = Command::WatchList,
    .word = "--watch-list",
    .tidyOptions = true,
    .noCodes = true,
    .noFile = true,
    .usage =
        "  kebario --watch-list [--tidy] [--bom]\n"
        "      注目馬を馬コードの順に CSV で出力します。見出しは 馬コード,馬名,種類,メモ,登録日時\n"
        "      (馬コードは 8 桁、種類は注目・狙い・危険など、登録日時は 2026-12-19 10:42)。\n"
        "      --tidy では 種類 の前に 種類番号 (1-6) が付き、馬名の空白を除きます。\n"
        "      Prints the watch list as CSV in the order of the horses' codes, under the\n"
        "      header 馬コード,馬名,種類,メモ,登録日時 (a code of eight digits, the kind's\n"
        "      name, the time the horse was put on the list as 2026-12-19 10:42). With\n"
        "      --tidy, 種類番号 (the kind's number, 1-6) comes before 種類 and the names are\n"
        "      trimmed.\n",
    .run = RunWatchList,
};
