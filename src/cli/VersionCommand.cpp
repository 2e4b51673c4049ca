// --version: the program's name and version.
#include "cli/HeadlessCommand.h"
#include "cli/StandardOutput.h"
#include "qt/AppIdentity.h"
#include "qt/QtText.h"

namespace {

int RunVersion(const CommandLine&) {
    // The name passes through ToUtf8 because standard output is written as UTF-8; the parentheses
    // hold the word typed in a shell, so the line reads NAME (kebario) VERSION.
    WriteStandardOutput(ToUtf8(ApplicationName()) + " (kebario) " + kAppVersion + "\n");
    return 0;
}

}  // namespace

extern const HeadlessCommand kVersionCommand = {
    .id = Command::Version,
    .word = "--version",
    .answersAlone = true,
    .usage =
        "  kebario --version\n"
        "      名前と版を表示します。 Shows the program's name and version.\n",
    .run = RunVersion,
};
