// --items: the display items 0 to 55, as CSV, from the item table itself.
#include <string>

#include "cli/HeadlessCommand.h"
#include "cli/StandardOutput.h"
#include "data/Nfkc.h"
#include "items/ItemTable.h"
#include "table/TidyCsv.h"

namespace {

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a kind is added. The empty text after it covers a value outside the enumeration.
const char* KindText(ItemKind kind) {
    switch (kind) {
        case ItemKind::Number:
            return "数";
        case ItemKind::Text:
            return "文字";
        case ItemKind::Code:
            return "コード";
    }
    return "";
}

int RunItems(const CommandLine&) {
    std::string out = "番号,見出し,名前,種類,ファイル\n";
    // The loop index is the item's number and also its place in kItemTable. Heading and long name
    // pass through TidyField, while the kind and the source file are short fixed codes added as
    // they are. NfkcText turns half-width kana into full-width, so ﾌｧｲﾙ would come out as ファイル.
    for (int item = 0; item < kItemCount; ++item)
        out += std::to_string(item) + "," + TidyField(UnpaddedHeading(item)) + "," +
               TidyField(NfkcText(kItemTable[item].longName)) + "," + KindText(KindOfItem(item)) +
               "," + ItemSourceFile(item) + "\n";
    WriteStandardOutput(out);
    return 0;
}

}  // namespace

// With `noFile` set there is no `needs` text, as no argument can be missing.
extern const HeadlessCommand kItemsCommand = {
    .id = Command::Items,
    .word = "--items",
    .noFile = true,
    .usage =
        "  kebario --items\n"
        "      表示項目 0-55 を CSV で出力します。見出しは 番号,見出し,名前,種類,ファイル\n"
        "      (種類は 数・文字・コード、ファイルは読みこみ元: KYA (競争馬ﾃﾞｰﾀﾌｧｲﾙ)、KYB\n"
        "      (その第二の形だけ)、JO、TY)。\n"
        "      Prints the display items 0-55 as CSV under the header 番号,見出し,名前,種類,\n"
        "      ファイル: the number, the table's heading, the long name, the kind (数 a\n"
        "      number, 文字 a text, コード a code) and the file it is read from (KYA the\n"
        "      runner file, KYB its second variant only, JO, TY).\n",
    .run = RunItems,
};
