// --import-watch: a watch list from a CSV of --watch-list (another machine's, a friend's)
// merged into the user's store, all rows or none.
#include <memory>
#include <string>

#include "cli/HeadlessCommand.h"
#include "cli/StoreCommands.h"
#include "data/Sjis.h"
#include "table/HorseCsv.h"

namespace {

void Say(const std::string& japanese, const std::string& english) {
    SayBilingual({japanese, english});
}

// Opens the store before parsing, because the rows cannot be judged without the names of the kinds
// in use. Opening it creates nothing, and writing waits until every row has been accepted and
// merged.
int RunImportWatch(const CommandLine& line) {
    int status = 0;
    // The raw bytes are kept until the kinds are known, and decoded only for the parser. A file
    // that cannot be read ends the command before the store is opened.
    const std::optional<std::string> bytes =
        ReadImportFile(line.csvFile, kMaxHorseCsvBytes, status);
    if (!bytes) return status;
    // The kinds' names are the store's; a store not made yet has the default kinds and is
    // made only when there is something to write.
    bool failed = false;
    // Null with `failed` clear means that there is no store yet, which is no error; null with
    // `failed` set ends the command. Later uses of `store` have to allow for null until the write
    // creates it.
    std::unique_ptr<SqliteUserStore> store = OpenStoreToRead(failed);
    if (failed) return 1;
    // The same list must serve for the whole file: a kind that is not in it makes its row a
    // refused one.
    const std::vector<WatchKind> kinds = store ? store->WatchKinds() : DefaultWatchKinds();
    const WatchCsvContent content = ParseWatchCsv(DecodeCsvBytes(*bytes), kinds);
    if (content.refusedRows)
        return SayRefusedRows(content.refused, content.refusedRows, content.rows);

    // Without a store the merge runs against an empty list, so no horse can count as already
    // watched.
    const WatchMerge merge =
        MergeWatchList(store ? store->WatchList() : std::vector<WatchedHorse>(), content.taken);
    // When the file brings nothing new this block is skipped, and a user without a store still has
    // none afterwards.
    if (!merge.put.empty()) {
        if (!store) store = std::make_unique<SqliteUserStore>(UserStoreFile());
        // Open is called both on a store created just above and on one that was opened for
        // reading; only Ready lets PutWatched run. `store` cannot be null here, so the message may
        // ask it for its path and error.
        if (store->Open() != StoreState::Ready || !store->PutWatched(merge.put)) {
            Say("注目馬を保存できませんでした。" + store->LastError(),
                "the watch list could not be written to " + store->Path() +
                    "; nothing was written: " + store->LastFailure().english);
            return 1;
        }
    }
    // There is no count of removed horses, as an import only adds or changes. Two new horses, one
    // changed and four as before, from seven rows, read "took 7 rows (added 2, changed 1,
    // unchanged 4); refused 0." The 0 is fixed text because refusals have returned earlier.
    const std::string rows = std::to_string(content.rows);
    const std::string added = std::to_string(merge.added);
    const std::string changed = std::to_string(merge.changed);
    const std::string unchanged = std::to_string(merge.unchanged);
    Say(rows + " 行を取りこみました (追加 " + added + "、変更 " + changed + "、変更なし " +
            unchanged + ")。拒否 0 行。",
        "took " + rows + " rows (added " + added + ", changed " + changed + ", unchanged " +
            unchanged + "); refused 0.");
    return 0;
}

}  // namespace

// The members are named in the order in which HeadlessCommand declares them, as designated
// initialisers require; those left out keep their defaults.
extern const HeadlessCommand kImportWatchCommand = {
    .id = Command::ImportWatch,
    .word = "--import-watch",
    .readsCsv = true,
    .needs = {"--import-watch には FILE.csv が一つ要ります", "--import-watch needs FILE.csv"},
    .usage =
        "  kebario --import-watch FILE.csv\n"
        "      --watch-list の CSV (UTF-8、BOM 付きも可、または Shift-JIS、--tidy の形も可) の\n"
        "      注目馬を取りこみます。見出しは 馬コード と 種類 (使っている種類の名前) が要り、\n"
        "      馬名, メモ, 登録日時 (と 種類番号) は省けます。各行はその馬を加えるか、種類と\n"
        "      メモを変えます。ﾌｧｲﾙにない馬はそのまま残り、前からいる馬は登録日時を保ちます。\n"
        "      8 桁でない (または 00000000 の) 馬コード、知らない種類、制御文字 (タブと改行は\n"
        "      メモの中だけ可)、同じ馬の二度目が一行でもあれば何も書きこまず、その行 (最初の\n"
        "      五つ) を示して 1 で終わります。\n"
        "      Merges the watch list of a --watch-list CSV (UTF-8, with or without BOM, or\n"
        "      Shift-JIS; the --tidy form too): the headings 馬コード and 種類 (the name of a\n"
        "      kind in use) are needed, 馬名, メモ, 登録日時 (and 種類番号) may be left out.\n"
        "      Each row adds its horse or changes its kind and memo; a horse the file does\n"
        "      not name stays on the list, and one already on it keeps its time. All rows or\n"
        "      none: a code not of eight digits (or 00000000), an unknown kind, a control\n"
        "      character (a tab or a line break only inside メモ) or a horse given twice\n"
        "      refuses the file, the first five refused rows are named and the exit status\n"
        "      is 1.\n",
    .run = RunImportWatch,
};
