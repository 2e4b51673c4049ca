// --help: built from the commands' own usage lines, between the window's lines and the notes
// that hold for every command.
#include <string>

#include "cli/HeadlessCommand.h"
#include "cli/StandardOutput.h"

namespace {

// The window is opened without a headless command, so no entry of HeadlessCommands supplies these
// lines. The text ends with a newline because the first command's usage is appended directly to
// it.
constexpr const char* kHelpHead =
    "使い方 / Usage:\n"
    "  kebario [RUNNERFILE]\n"
    "      ウィンドウを開き、競争馬ﾃﾞｰﾀﾌｧｲﾙ (KYA/KYB) の日を読みこみます。\n"
    "      Opens the window, with the day of the runner file when one is named.\n";

// The leading newline leaves a blank line after the last command's usage. These notes describe
// rules that other code carries out, such as the order of the tidy keys, the two-digit years and
// the choice of a runner file in an archive, so a change to one of those rules needs a change
// here, in both languages.
constexpr const char* kHelpTail =
    "\n"
    "分析用の形式 / The analysis form (behind --races, --table, --odds, --marks, --race-memos,\n"
    "--watch-list and --horse-notes):\n"
    "  --tidy   見出しは一意、先頭に鍵の列 日付 (2026-12-19), 場コード (05), 場名 (東京),\n"
    "           レース (11), 馬番, 馬名。文字は詰め物の空白を除き、値のない欄は空、数値は\n"
    "           小数点の数。pandas, R, データベースにはこれを、目で見る・以前の出力と比べる\n"
    "           には省略時の表示形式を使います。\n"
    "           A header of unique names, the keys first (日付 2026-12-19, 場コード 05, 場名\n"
    "           東京, レース 11, 馬番, 馬名); texts trimmed, missing values empty, numbers\n"
    "           plain decimals. Use it for pandas, R or a database; the display form (the\n"
    "           default) is for reading and for comparing with earlier output.\n"
    "           日付の年は BA ﾌｧｲﾙのその日の日付から、なければﾌｧｲﾙ名の二桁から (70〜99 は\n"
    "           19xx 年、00〜69 は 20xx 年: KYA990101.txt は 1999-01-01)。\n"
    "           The year of 日付 is the day's BA file's, else the file name's two digits\n"
    "           (70-99 are 19xx, 00-69 are 20xx: KYA990101.txt is 1999-01-01).\n"
    "           --watch-list と --horse-notes では鍵は 馬コード です。\n"
    "           Behind --watch-list and --horse-notes the key is 馬コード.\n"
    "           --scorecard では率と回収率を % の付かない数で出します。\n"
    "           Behind --scorecard the rates and returns are plain numbers without %.\n"
    "  --codes  --tidy の表で、コードの項目の横にその番号の列を加えます。\n"
    "           With --tidy, a column of the numeric code beside each code item.\n"
    "  --bom    先頭に UTF-8 の BOM を書きます。日本語版 Excel でダブルクリックして開くﾌｧｲﾙに。\n"
    "           Writes a UTF-8 byte order mark first, for a file opened in Japanese Excel\n"
    "           by a double-click.\n"
    "\n"
    "--tidy, --bom, --codes, --marks, --columns, --column-set, --sort, --progress は\n"
    "コマンドの語の後ならどこに置いてもかまいません (kebario --odds --tidy 05 11R ...)。\n"
    "These options may stand anywhere after the command word, before its other words too\n"
    "(kebario --odds --tidy 05 11R ...).\n"
    "-- でｵﾌﾟｼｮﾝは終わり、その後の語はすべてそのまま VENUE, RACE やﾌｧｲﾙ名です。\n"
    "一文字のﾀﾞｯｼｭで始まるｵﾌﾟｼｮﾝ (-style など) はウィンドウを開くときだけ Qt に渡ります。\n"
    "The options end at --: every word after it is taken as it is, for VENUE, RACE or a\n"
    "file name. Single-dash options (-style ...) go to Qt, and only when a window is opened.\n"
    "JO, TY, OZ, BA の各ﾌｧｲﾙは競争馬ﾃﾞｰﾀﾌｧｲﾙと同じﾌｫﾙﾀﾞ・同じ日付のものを使います。\n"
    "The day's JO, TY, OZ and BA files are those beside the runner file with its date.\n"
    "RUNNERFILE にはその日のﾌｧｲﾙの圧縮ﾌｧｲﾙ (.zip, .lzh) も指定できます。展開せずに、\n"
    "最も早い日の競争馬ﾃﾞｰﾀﾌｧｲﾙ (同じ日なら KYB) と同じ圧縮ﾌｧｲﾙの中のほかのﾌｧｲﾙを\n"
    "読みます。中のﾌｧｲﾙは day.zip/KYB261219.txt のようにも指定できます。\n"
    "RUNNERFILE may also be an archive (.zip, .lzh) of the day's files, read in place: its\n"
    "runner file of the earliest date (KYB before KYA) and the other files in the archive.\n"
    "A file in an archive may be named too: day.zip/KYB261219.txt.\n"
    "出力は UTF-8、メッセージは標準エラーに出ます。 Output is UTF-8; messages go to\n"
    "standard error.\n"
    "標準出力に書けないとき (ﾃﾞｨｽｸがいっぱいなど) は終了ｺｰﾄﾞ 1 です。\n"
    "When standard output cannot be written (a full disk ...), the exit status is 1.\n";

// The command line is not looked at: the help is the same whatever else was typed.
int RunHelp(const CommandLine&) {
    std::string help = kHelpHead;
    // The commands appear in the order HeadlessCommands lists them. Nothing is put between two
    // usages, so each has to bring its own indentation and its final newline, or the next command
    // would start on the same line.
    for (const HeadlessCommand* command : HeadlessCommands()) help += command->usage;
    help += kHelpTail;
    // The text is collected first and written in one call. It consists of the program's own
    // literals, so it skips the TerminalSafe step that PrintUtf8Text applies to text from files.
    WriteStandardOutput(help);
    return 0;
}

}  // namespace

// A const object at namespace scope is private to its source file by default; extern gives it
// external linkage, so that other files can refer to it. RunHelp stays in the unnamed namespace
// and is reached through `.run`. Designated initializers must follow the order in which the struct
// declares its members, and members left out take their defaults.
extern const HeadlessCommand kHelpCommand = {
    .id = Command::Help,
    .word = "--help",
    .shortWord = "-h",
    .answersAlone = true,
    .usage =
        "  kebario --help\n"
        "      この説明を表示します。 Shows this help.\n",
    .run = RunHelp,
};
