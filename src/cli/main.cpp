/*
 * Sends a run either to a headless command or to the window: a command line with an error ends at
 * once, and the window's module is loaded only for Command::Window, so headless commands run
 * without it.
 */
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/HeadlessCommand.h"
#include "cli/Module.h"

int main(int argc, char** argv) {
    ParsedCommandLine parsed = ParseCommandLine(std::vector<std::string>(argv, argv + argc));
    if (!parsed.error.empty()) {
        SayBilingual(parsed.error);
        return kUsageError;
    }
    if (parsed.line.command != Command::Window) return RunHeadless(parsed.line);

    // The toolkit keeps pointers into argv for the whole run: these live until main returns.
    std::vector<std::string>& windowArgs = parsed.line.windowArgs;
    std::vector<char*> windowArgv;
    for (std::string& arg : windowArgs) windowArgv.push_back(arg.data());
    // The array ends in a null pointer as a C argv does; the count passed to run leaves it out.
    windowArgv.push_back(nullptr);
    using Entry = int (*)(int, char**);
    auto run = reinterpret_cast<Entry>(
        LoadModuleEntry("kebario_window.so", "KebarioRunApplication", "window"));
    if (!run) return 1;
    return run(static_cast<int>(windowArgs.size()), windowArgv.data());
}
