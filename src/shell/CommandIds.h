#pragma once

#include <cstdint>
#include <span>

// Command numbers: the program's own are 32771 to 32794, the framework's standard ones 57600 on.
enum CommandId : int {
    kIdCsvExport = 32771,
    kIdLoad = 32772,
    kIdDataSettings = 32773,
    kIdCompositeSort = 32774,
    kIdOdds = 32775,
    kIdNextRace = 32778,
    kIdPreviousRace = 32779,
    kIdDevelopment = 32781,
    kIdHomePage = 32783,
    kIdColumns = 32784,
    kIdQuinellaStandard = 32788,
    kIdQuinellaAll = 32789,
    kIdRaceInfoBar = 32792,
    kIdRaceChoiceBar = 32794,
    kIdNewDocument = 57600,
    kIdPrinterSetup = 57606,
    kIdPrint = 57607,
    kIdPrintPreview = 57609,
    kIdAbout = 57664,
    kIdExit = 57665,
    kIdHelp = 57670,
    kIdToolBar = 59392,
    kIdStatusBar = 59393,
};

// What the enable and tick rules read, gathered once per pass.
struct CommandState {
    bool dataLoaded = false;
    bool oddsFileEnabled = false;
    bool nextRaceEnabled = false;
    bool previousRaceEnabled = false;
    bool toolBarShown = false;
    bool statusBarShown = false;
    bool raceChoiceShown = false;
    bool raceInfoShown = false;
    std::int16_t quinellaForm = 1;
};

using CommandRule = bool (*)(const CommandState&);

// One command of the main window: its action's object name, texts (UTF-8), icon and key, and
// its rules. A null enable rule means always enabled; a tick rule makes the action checkable.
struct Command {
    CommandId id;
    const char* objectName;
    const char* text;
    const char* prompt;    // the status-bar prompt
    const char* tooltip;   // null: the home page address, which comes from the settings
    const char* icon;      // :/icons/<icon>.svg, or null
    const char* shortcut;  // a key in portable text ("Ctrl+P"), or null
    CommandRule enabled;
    CommandRule ticked;
};

// Every command, in menu order; the main window makes one action of each.
std::span<const Command> Commands();
// The command of `id`, or null.
const Command* FindCommand(int id);
