#pragma once

#include <cstdint>
#include <span>

class CMainFrame;

// Command numbers: the program's own are 32771 to 32794, the fan's notes, figures and days
// 32800 on, the framework's standard ones 57600 on.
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
    kIdMarkHonmei = 32800,  // the seven marks in the order of their keys 1 to 7
    kIdMarkTaikou = 32801,
    kIdMarkTanana = 32802,
    kIdMarkRenka = 32803,
    kIdMarkHoshi = 32804,
    kIdMarkChuui = 32805,
    kIdMarkKeshi = 32806,
    kIdMarkNone = 32807,
    kIdHorseMemo = 32808,
    kIdRaceMemo = 32809,
    kIdUndoNote = 32810,
    kIdImportFigures = 32811,
    kIdFigureList = 32812,
    kIdWatchFiles = 32813,
    kIdDayList = 32814,
    kIdPreviousDay = 32815,
    kIdNextDay = 32816,
    kIdArchiveFolders = 32817,
    kIdReopenAtStart = 32818,
    kIdHorseNote = 32819,
    kIdWatchHorse = 32820,
    kIdWatchList = 32821,
    kIdHorseHistory = 32822,
    kIdImportResults = 32823,
    kIdScorecard = 32824,
    kIdNextVenue = 32825,  // moving through the day
    kIdPreviousVenue = 32826,
    kIdNextPost = 32827,
    kIdPreviousPost = 32828,
    kIdFindHorse = 32829,
    kIdMarkList = 32830,
    kIdOneHonmei = 32831,
    kIdNewDocument = 57600,
    kIdPrinterSetup = 57606,
    kIdPrint = 57607,
    kIdPrintPreview = 57609,
    kIdCopy = 57634,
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
    bool raceShown = false;  // a race's runners are in the table
    bool nextRaceEnabled = false;
    bool previousRaceEnabled = false;
    bool toolBarShown = false;
    bool statusBarShown = false;
    bool raceChoiceShown = false;
    bool raceInfoShown = false;
    std::int16_t quinellaForm = 1;
    bool notesWritable = false;  // the user's store takes marks and memos for this day
    bool canUndoNote = false;
    bool watchFiles = false;  // the open day's files are read again when they change
    bool dayDated = false;    // the open day has a date: the days around it can be found
    bool reopenAtStart = true;
    bool horseCoded = false;  // the table's current row is a horse with a code
    bool nextVenueEnabled = false;
    bool previousVenueEnabled = false;
    bool nextPostEnabled = false;  // a race of the day starts after the one shown
    bool previousPostEnabled = false;
    bool oneHonmei = true;  // ◎ on a horse takes it from the race's other horse
};

using CommandRule = bool (*)(const CommandState&);

// The places a command can appear in: the menu bar's menus and their submenus, the tool bar,
// the context menus, and the window itself (a key without an entry).
enum class Place : std::uint8_t {
    None,
    MenuBar,
    FileMenu,
    RecentDaysMenu,  // in the file menu, filled with the recent days
    AnalysisMenu,
    SettingsMenu,
    ViewMenu,
    QuinellaFormMenu,  // in the view menu
    MoveMenu,
    HelpMenu,
    ToolBar,
    TableMenu,
    DevelopmentMenu,
    OddsMenu,
    OddsQuinellaFormMenu,  // in the odds menu
    MarkMenu,              // 印, in the table menu; also the mark cell's own menu
    Window,
    TableKeys,  // the race table: a key that works while the table has the focus
};

// A command's entry in one place. The position's tens digit is its group, the units its order
// in the group: entries go in ascending position, with a separator where the group changes.
struct Placement {
    Place place = Place::None;
    std::uint8_t position = 0;
};

// One command of the main window: its action's object name, texts (UTF-8), icon and key, its
// handler, its rules and its places. A null enable rule means always enabled; a tick rule makes
// the action checkable.
struct Command {
    CommandId id;
    const char* objectName;
    const char* text;
    const char* prompt;    // the status-bar prompt
    const char* tooltip;   // null: the home page address, which comes from the settings
    const char* icon;      // :/icons/<icon>.svg, or null
    const char* shortcut;  // a key in portable text ("Ctrl+P"), or null
    void (CMainFrame::*run)();
    CommandRule enabled;
    CommandRule ticked;
    Placement at[5];
};

// A menu the commands are placed in: its title (none for a context menu), object name, and
// where it sits itself (the menu bar, or an entry of another menu).
struct MenuSpec {
    Place place;
    const char* title;
    const char* objectName;
    Placement at;
};

// An entry that only names something (disabled, no command), such as the table menu's list
// captions.
struct CaptionEntry {
    const char* text;
    const char* objectName;
    Placement at;
};

// Keys may name a second key after "; " ("0; Del"); menus show the first.

// Every command, in the order the main window makes their actions.
std::span<const Command> Commands();
// The command of `id`, or null.
const Command* FindCommand(int id);
// The menus, parents before their submenus; and the captions.
std::span<const MenuSpec> Menus();
std::span<const CaptionEntry> Captions();
