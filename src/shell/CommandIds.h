#pragma once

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
