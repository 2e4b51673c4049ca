// --help: built from the commands' own usage lines, between the window's lines and the notes
// that hold for every command.
#include <cstdio>
#include <string>

#include "cli/HeadlessCommand.h"

namespace {

constexpr const char* kHelpHead =
    "使い方 / Usage:\n"
    "  kebario [RUNNERFILE]\n"
    "      ウィンドウを開き、競争馬ﾃﾞｰﾀﾌｧｲﾙ (KYA/KYB) の日を読みこみます。\n"
    "      Opens the window, with the day of the runner file when one is named.\n";

constexpr const char* kHelpTail =
    "\n"
    "-- の後の語はすべてﾌｧｲﾙ名です。一文字のﾀﾞｯｼｭで始まるｵﾌﾟｼｮﾝ (-style など) は\n"
    "ウィンドウを開くときだけ Qt に渡ります。\n"
    "Every word after -- is a file name. Single-dash options (-style ...) go to Qt, and only\n"
    "when a window is opened.\n"
    "JO, TY, OZ, BA の各ﾌｧｲﾙは競争馬ﾃﾞｰﾀﾌｧｲﾙと同じﾌｫﾙﾀﾞ・同じ日付のものを使います。\n"
    "The day's JO, TY, OZ and BA files are those beside the runner file with its date.\n"
    "出力は UTF-8、メッセージは標準エラーに出ます。 Output is UTF-8; messages go to\n"
    "standard error.\n";

int RunHelp(const CommandLine&) {
    std::string help = kHelpHead;
    for (const HeadlessCommand* command : HeadlessCommands()) help += command->usage;
    help += kHelpTail;
    std::fwrite(help.data(), 1, help.size(), stdout);
    return 0;
}

}  // namespace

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
