// --import-horse-notes: notes on horses from a CSV of --horse-notes merged into the user's
// store, all rows or none.
#include <memory>
#include <string>

#include "cli/HeadlessCommand.h"
#include "cli/StoreCommands.h"
#include "data/Sjis.h"
#include "table/HorseCsv.h"

namespace {

// Both parameters are plain strings, so a call with the languages swapped would still compile:
// Japanese comes first, English second.
void Say(const std::string& japanese, const std::string& english) {
    SayBilingual({japanese, english});
}

// Reads, parses and merges everything in memory first, and touches the store for writing only at
// the end. Each early return therefore leaves the user's notes as they were.
int RunImportHorseNotes(const CommandLine& line) {
    int status = 0;
    // An empty optional means the file was not taken; `status` then holds the exit status that
    // ReadImportFile chose, and it is passed on as it is.
    const std::optional<std::string> bytes =
        ReadImportFile(line.csvFile, kMaxHorseCsvBytes, status);
    if (!bytes) return status;
    const HorseNoteCsvContent content = ParseHorseNotesCsv(DecodeCsvBytes(*bytes));
    // One refused row is enough to stop here, before the store is even opened for reading. The
    // merge below thus sees only files whose rows were all taken.
    if (content.refusedRows)
        return SayRefusedRows(content.refused, content.refusedRows, content.rows);

    bool failed = false;
    // Two outcomes give a null store: `failed` set, which ends the command, and `failed` clear,
    // which means there is no store yet and the merge starts from an empty list.
    std::unique_ptr<SqliteUserStore> store = OpenStoreToRead(failed);
    if (failed) return 1;
    const HorseNotesMerge merge =
        MergeHorseNotes(store ? store->HorseNotes() : std::vector<HorseNote>(), content.taken);
    // With nothing to put, the whole write is skipped, so an import that changes nothing neither
    // writes to an existing store nor creates a missing one.
    if (!merge.put.empty()) {
        if (!store) store = std::make_unique<SqliteUserStore>(UserStoreFile());
        // A store that came from OpenStoreToRead goes through Open as well. PutHorseNotes is
        // reached only when the state is Ready, because the || below stops at the first failure.
        const bool writable = store->Open() == StoreState::Ready;
        // One transaction: a failure leaves the store as it was.
        if (!writable || !store->PutHorseNotes(merge.put)) {
            Say("馬の覚え書きを保存できませんでした。何も書きこんでいません。" + store->LastError(),
                "the notes on horses could not be written to " + store->Path() +
                    "; nothing was written: " + store->LastFailure().english);
            return 1;
        }
    }
    // The counts come from the merge, not from the store, so they are also right when nothing had
    // to be written. The message can state 0 refused rows as fixed text, since any refusal has
    // returned above.
    const std::string rows = std::to_string(content.rows);
    const std::string added = std::to_string(merge.added);
    const std::string changed = std::to_string(merge.changed);
    const std::string removed = std::to_string(merge.removed);
    const std::string unchanged = std::to_string(merge.unchanged);
    Say(rows + " 行を取りこみました (追加 " + added + "、変更 " + changed + "、削除 " + removed +
            "、変更なし " + unchanged + ")。拒否 0 行。",
        "took " + rows + " rows (added " + added + ", changed " + changed + ", removed " + removed +
            ", unchanged " + unchanged + "); refused 0.");
    return 0;
}

}  // namespace

// The extern matters: a const at namespace scope is otherwise local to its file, and the command
// could not be reached from outside it.
extern const HeadlessCommand kImportHorseNotesCommand = {
    .id = Command::ImportHorseNotes,
    .word = "--import-horse-notes",
    .readsCsv = true,
    .needs = {"--import-horse-notes には FILE.csv が一つ要ります",
              "--import-horse-notes needs FILE.csv"},
    .usage =
        "  kebario --import-horse-notes FILE.csv\n"
        "      --horse-notes の CSV (UTF-8、BOM 付きも可、または Shift-JIS) の覚え書きを\n"
        "      取りこみます。見出しは 馬コード と 覚え書き が要り、馬名 と 更新日時 は省けます。\n"
        "      各行はその馬の覚え書きを置きかえ、覚え書きが空の行はその馬の覚え書きを消します。\n"
        "      ﾌｧｲﾙにない馬の覚え書きはそのままです。新しい覚え書きはﾌｧｲﾙの更新日時を、\n"
        "      変わった覚え書きは取りこんだ時刻を持ちます。馬コード、制御文字、同じ馬の二度目\n"
        "      は --import-watch と同じく断り、一行でもあれば何も書きこまずに 1 で終わります。\n"
        "      Merges the notes of a --horse-notes CSV (UTF-8, with or without BOM, or\n"
        "      Shift-JIS): the headings 馬コード and 覚え書き are needed, 馬名 and 更新日時 may\n"
        "      be left out. Each row replaces its horse's note, and a row whose 覚え書き is\n"
        "      empty removes it; the notes of horses the file does not name stay. A new note\n"
        "      keeps the file's 更新日時, a changed one takes the time of the import. Codes,\n"
        "      control characters and horses given twice are refused as by --import-watch:\n"
        "      all rows or none, exit status 1.\n",
    .run = RunImportHorseNotes,
};
