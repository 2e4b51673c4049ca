// --figures: the fan's figures kept in the user's store, one a line.
#include <string>

#include "cli/HeadlessCommand.h"
#include "cli/StandardOutput.h"
#include "cli/StoreCommands.h"
#include "data/TextChecks.h"

namespace {

void Say(const std::string& japanese, const std::string& english) {
    SayBilingual({japanese, english});
}

// Writes the heading even when there are no figures, so a reader of the output finds the same
// columns each time. An empty list is no error and ends with 0; only a failed opening ends with 1,
// before anything is written.
int RunFigures(const CommandLine&) {
    bool failed = false;
    // A null store with failed still false is not an error; below it counts as a store without
    // figures.
    const std::unique_ptr<SqliteUserStore> store = OpenStoreToRead(failed);
    if (failed) return 1;
    const std::vector<FigureInfo> figures = store ? store->Figures() : std::vector<FigureInfo>();
    std::string out = "指数\t行数\t小数\t読みこみ日時\n";
    for (const FigureInfo& f : figures)
        out += f.name + "\t" + std::to_string(f.rows) + "\t" + std::to_string(f.decimals) + "\t" +
               f.importedAt + "\n";
    // The whole text is passed through TerminalSafe at once, since the figure names in it come
    // from the store.
    WriteStandardOutput(TerminalSafe(out));
    if (figures.empty())
        Say("保存先に自分の指数はありません (--import-figures で取りこめます)。",
            "the store holds no figures of your own (--import-figures brings them in).");
    return 0;
}

}  // namespace

extern const HeadlessCommand kFiguresCommand = {
    .id = Command::Figures,
    .word = "--figures",
    .noFile = true,
    .usage =
        "  kebario --figures\n"
        "      保存してある自分の指数を一行ずつ出力します (指数, 行数, 小数の桁数, 読みこんだ\n"
        "      日時; タブ区切り、見出しの行つき)。\n"
        "      Lists the figures of your own in the store, one per line: name, rows, decimals\n"
        "      and the time of the last import, separated by tabs, under a heading line.\n",
    .run = RunFigures,
};
