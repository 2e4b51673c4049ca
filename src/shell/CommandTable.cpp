// The main window's commands: one row each, with their rules and places, and the menus they
// are placed in.
#include "shell/CommandIds.h"
#include "shell/MainFrame.h"

namespace {

// The rules here read nothing but the CommandState they are handed, so an answer is as fresh as
// the pass that filled the state. This one asks for loaded data only: printing, preview, composite
// sort and the development view stay enabled even when no race is in the table.
bool Loaded(const CommandState& s) {
    return s.dataLoaded;
}
// Asked by CSV export and copy, which stay disabled until a race's runners are in the table, even
// with data loaded.
bool RaceShown(const CommandState& s) {
    return s.raceShown;
}
bool OddsFile(const CommandState& s) {
    return s.oddsFileEnabled;
}
bool NextRace(const CommandState& s) {
    return s.nextRaceEnabled;
}
bool PreviousRace(const CommandState& s) {
    return s.previousRaceEnabled;
}
bool ToolBarShown(const CommandState& s) {
    return s.toolBarShown;
}
bool StatusBarShown(const CommandState& s) {
    return s.statusBarShown;
}
bool RaceChoiceShown(const CommandState& s) {
    return s.raceChoiceShown;
}
bool RaceInfoShown(const CommandState& s) {
    return s.raceInfoShown;
}
// Needs both conditions: a shown race supplies what the note is about, and notesWritable says the
// store accepts it. With raceShown true but notesWritable false, the marks, the mark removal and
// both memos are all disabled.
bool NotesEditable(const CommandState& s) {
    return s.raceShown && s.notesWritable;
}
// Does not ask for a shown race, unlike NotesEditable: with raceShown false, a writable store and
// a note to undo, the command is still enabled.
bool NoteUndoable(const CommandState& s) {
    return s.notesWritable && s.canUndoNote;
}
// 0 standard, 1 all; 2 ticks neither; any other stored value disables both.
bool QuinellaFormKnown(const CommandState& s) {
    // Enables both form entries together. For 2 it yields true while neither tick rule matches, so
    // the user can still pick a form; for 3 or -1 it yields false and both entries are disabled.
    return s.quinellaForm >= 0 && s.quinellaForm <= 2;
}
// Excludes QuinellaAll because both compare the same field, so at most one of the two entries is
// ticked.
bool QuinellaStandard(const CommandState& s) {
    return s.quinellaForm == 0;
}
bool QuinellaAll(const CommandState& s) {
    return s.quinellaForm == 1;
}

// Short names for the places in the rows below.
constexpr Place kFile = Place::FileMenu;
constexpr Place kAnalysis = Place::AnalysisMenu;
constexpr Place kSettings = Place::SettingsMenu;
constexpr Place kView = Place::ViewMenu;
// Sits in the view menu, while kOddsForm below is a separate menu with the same two commands; a
// form added to one needs a second placement to appear in the other.
constexpr Place kForm = Place::QuinellaFormMenu;
constexpr Place kHelp = Place::HelpMenu;
// The tool bar has no row in kMenus. Its order is its own: previous race at 41 comes before next
// race at 42, the reverse of their order in the context menus.
constexpr Place kBar = Place::ToolBar;
constexpr Place kTable = Place::TableMenu;
// Takes six commands: next and previous race, composite sort, odds, development and columns.
// Marks, memos and copy have no placement here.
constexpr Place kDevelopment = Place::DevelopmentMenu;
constexpr Place kOdds = Place::OddsMenu;
constexpr Place kOddsForm = Place::OddsQuinellaFormMenu;
// The seven marks fill group 1, removing a mark is alone in group 2 and undo in group 3, so
// separators set the last two apart.
constexpr Place kMarks = Place::MarkMenu;
// Holds commands whose keys are tied to the table's focus: as window-wide keys, plain characters
// such as 1, 0 or M could get in the way of typing in an input field.
constexpr Place kKeys = Place::TableKeys;

// Keep a submenu below the menu that holds it: kForm follows kView, kOddsForm follows kOdds and
// kMarks follows kTable. Context menus have a null title and an empty Placement, meaning
// Place::None. A submenu's position counts among the commands of its parent: 21 in the view menu
// comes after the four bars at 11 to 14, with a separator between, and 51 in the table menu comes
// just before the memos at 52 and 53.
constexpr MenuSpec kMenus[] = {
    {kFile, "ﾌｧｲﾙ(&F)", "fileMenu", {Place::MenuBar, 1}},
    {kAnalysis, "分析", "analysisMenu", {Place::MenuBar, 2}},
    {kSettings, "設定", "settingsMenu", {Place::MenuBar, 3}},
    {kView, "表示(&V)", "viewMenu", {Place::MenuBar, 4}},
    {kForm, "ｵｯｽﾞ表示形式", "quinellaFormMenu", {kView, 21}},
    {kHelp, "ﾍﾙﾌﾟ(&H)", "helpMenu", {Place::MenuBar, 5}},
    // The table's context menu shares the commands; the development window's is the same
    // without the two list captions; the odds window's is for that window to show.
    {kTable, nullptr, "tableContextMenu", {}},
    {kDevelopment, nullptr, "developmentContextMenu", {}},
    {kOdds, nullptr, "oddsContextMenu", {}},
    {kOddsForm, "ｵｯｽﾞ表示形式", "oddsQuinellaFormMenu", {kOdds, 21}},
    {kMarks, "印", "markMenu", {kTable, 51}},
};

// Both captions share group 1 of the table menu with next race at 13 and previous race at 14, so
// the four stand together without a separator.
constexpr CaptionEntry kCaptions[] = {
    {"開催場所", "actionVenueCaption", {kTable, 11}},
    {"ﾚｰｽ番号", "actionRaceCaption", {kTable, 12}},
};

}  // namespace

// New document has no menu entry, only its key, so the window itself carries it. Open and save
// are not offered: the document keeps nothing in a file, and saving would only write an empty
// one.
std::span<const Command> Commands() {
    using F = CMainFrame;
    // Row order does not decide where a command appears; its positions do. Print preview, for
    // example, is at 21 in the file menu and 22 in the tool bar, while print is at 23 and 21, so
    // their order is swapped. An id may be used in one row only, as FindCommand stops at the first
    // match. Four places are the limit of a row: the sort, odds, development, columns, next and
    // previous rows are already full, and unused slots stay Place::None.
    static constexpr Command kCommands[] = {
        // id, object name, text, prompt, tooltip, icon, shortcut, handler, enabled, ticked,
        // places
        {kIdLoad,
         "actionLoad",
         "Nuvraﾃﾞｰﾀの読みこみ...",
         "Nuvraﾃﾞｰﾀﾌｧｲﾙをﾛｰﾄﾞします",
         "ﾃﾞｰﾀﾛｰﾄﾞ",
         "load",
         nullptr,
         &F::OnLoad,
         nullptr,
         nullptr,
         {{kFile, 11}, {kBar, 11}}},
        {kIdCsvExport,
         "actionCsvExport",
         "CSV形式で保存...",
         "CSV形式でﾃﾞｰﾀﾌｧｲﾙを出力します",
         "CSV出力",
         nullptr,
         nullptr,
         &F::OnCsvExport,
         RaceShown,
         nullptr,
         {{kFile, 12}}},
        {kIdPrintPreview,
         "actionPrintPreview",
         "印刷ﾌﾟﾚﾋﾞｭｰ(&V)",
         "印刷ｲﾒｰｼﾞを表示",
         "印刷ﾌﾟﾚﾋﾞｭｰ",
         "preview",
         nullptr,
         &F::OnPrintPreview,
         Loaded,
         nullptr,
         {{kFile, 21}, {kBar, 22}}},
        {kIdPrinterSetup,
         "actionPrinterSetup",
         "ﾌﾟﾘﾝﾀ設定...",
         "ﾌﾟﾘﾝﾀ/印刷ｵﾌﾟｼｮﾝの変更",
         "印刷設定",
         nullptr,
         nullptr,
         &F::OnPrinterSetup,
         nullptr,
         nullptr,
         {{kFile, 22}}},
        {kIdPrint,
         "actionPrint",
         "印刷(&P)...",
         "作業中のﾌｧｲﾙを印刷",
         "印刷",
         "print",
         "Ctrl+P",
         &F::OnPrint,
         Loaded,
         nullptr,
         {{kFile, 23}, {kBar, 21}}},
        {kIdExit,
         "actionExit",
         "ケバリオの終了(&X)",
         "ケバリオを終了します",
         "終了",
         nullptr,
         nullptr,
         &F::OnExit,
         nullptr,
         nullptr,
         {{kFile, 31}}},
        {kIdCompositeSort,
         "actionCompositeSort",
         "複合ｿｰﾄ...",
         "ﾃﾞｰﾀの並びかえを行います",
         "並び替え",
         "sort",
         nullptr,
         &F::OnCompositeSort,
         Loaded,
         nullptr,
         {{kAnalysis, 11}, {kBar, 31}, {kTable, 21}, {kDevelopment, 21}}},
        {kIdOdds,
         "actionOdds",
         "オッズ表示...",
         "オッズの表示",
         "オッズ",
         "odds",
         "F7",
         &F::OnOdds,
         OddsFile,
         nullptr,
         {{kAnalysis, 12}, {kBar, 33}, {kTable, 31}, {kDevelopment, 31}}},
        {kIdDevelopment,
         "actionDevelopment",
         "展開表示...",
         "蹄ｺｰﾄﾞからの展開を表示します",
         "展開",
         "development",
         "F8",
         &F::OnDevelopment,
         Loaded,
         nullptr,
         {{kAnalysis, 13}, {kBar, 32}, {kTable, 32}, {kDevelopment, 32}}},
        {kIdColumns,
         "actionColumns",
         "項目変更...",
         "分析項目の設定をします",
         "項目変更",
         "columns",
         nullptr,
         &F::OnColumns,
         nullptr,
         nullptr,
         {{kAnalysis, 21}, {kBar, 34}, {kTable, 41}, {kDevelopment, 41}}},
        {kIdDataSettings,
         "actionDataSettings",
         "Nuvraﾃﾞｰﾀﾌｧｲﾙ設定...",
         "Nuvraﾃﾞｰﾀの読みこみ先を指定します",
         "ﾃﾞｰﾀﾌｧｲﾙ設定",
         nullptr,
         nullptr,
         &F::OnDataSettings,
         nullptr,
         nullptr,
         {{kSettings, 11}}},
        {kIdToolBar,
         "actionToolBar",
         "ﾂｰﾙ ﾊﾞｰ(&T)",
         "ﾂｰﾙ ﾊﾞｰの 表示/非表示",
         "ﾂｰﾙ ﾊﾞｰの表示切り替え",
         nullptr,
         nullptr,
         &F::OnToggleToolBar,
         nullptr,
         ToolBarShown,
         {{kView, 11}}},
        {kIdRaceChoiceBar,
         "actionRaceChoiceBar",
         "ﾚｰｽ選択ﾊﾞｰ",
         "ﾚｰｽ選択の 表示/非表示",
         "ﾚｰｽ選択の表示切り替え",
         nullptr,
         nullptr,
         &F::OnToggleRaceChoice,
         nullptr,
         RaceChoiceShown,
         {{kView, 12}}},
        {kIdRaceInfoBar,
         "actionRaceInfoBar",
         "ﾚｰｽ情報ﾊﾞｰ",
         "ﾚｰｽ情報の 表示/非表示",
         "ﾚｰｽ情報の表示切り替え",
         nullptr,
         nullptr,
         &F::OnToggleRaceInfo,
         nullptr,
         RaceInfoShown,
         {{kView, 13}}},
        {kIdStatusBar,
         "actionStatusBar",
         "ｽﾃｰﾀｽ ﾊﾞｰ(&S)",
         "ｽﾃｰﾀｽ ﾊﾞｰの 表示/非表示",
         "ｽﾃｰﾀｽ ﾊﾞｰの表示切り替え",
         nullptr,
         nullptr,
         &F::OnToggleStatusBar,
         nullptr,
         StatusBarShown,
         {{kView, 14}}},
        {kIdQuinellaStandard,
         "actionQuinellaStandard",
         "標準",
         "連勝ｵｯｽﾞ表示を標準にします",
         "標準表示",
         nullptr,
         nullptr,
         &F::OnQuinellaStandard,
         QuinellaFormKnown,
         QuinellaStandard,
         {{kForm, 11}, {kOddsForm, 11}}},
        {kIdQuinellaAll,
         "actionQuinellaAll",
         "全て表示",
         "連勝ｵｯｽﾞ表示形式を軸馬番基準で全て表示します",
         "全て表示",
         nullptr,
         nullptr,
         &F::OnQuinellaAll,
         QuinellaFormKnown,
         QuinellaAll,
         {{kForm, 12}, {kOddsForm, 12}}},
        {kIdHomePage,
         "actionHomePage",
         "NuvraのHPへ",
         "NuvraのHPを開きます",
         nullptr,
         "home",
         nullptr,
         &F::OnHomePage,
         nullptr,
         nullptr,
         {{kHelp, 11}, {kBar, 52}}},
        {kIdHelp,
         "actionHelp",
         "ﾍﾙﾌﾟ",
         "ﾍﾙﾌﾟの参照",
         "ﾍﾙﾌﾟ",
         "help",
         "F1",
         &F::OnHelp,
         nullptr,
         nullptr,
         {{kHelp, 21}, {kBar, 51}}},
        {kIdAbout,
         "actionAbout",
         "ﾊﾞｰｼﾞｮﾝ情報(&A)...",
         "ケバリオのﾊﾞｰｼﾞｮﾝ情報を表示します",
         "ﾊﾞｰｼﾞｮﾝ情報",
         nullptr,
         nullptr,
         &F::OnAbout,
         nullptr,
         nullptr,
         {{kHelp, 22}}},
        {kIdNextRace,
         "actionNextRace",
         "次のレース",
         "次のレースデータを表示します",
         "次のレース",
         "next",
         "Ctrl+PgDown",
         &F::OnNextRace,
         NextRace,
         nullptr,
         {{kBar, 42}, {kTable, 13}, {kDevelopment, 11}, {kOdds, 11}}},
        {kIdPreviousRace,
         "actionPreviousRace",
         "前のレース",
         "前のレースデータを表示します",
         "前のレース",
         "previous",
         "Ctrl+PgUp",
         &F::OnPreviousRace,
         PreviousRace,
         nullptr,
         {{kBar, 41}, {kTable, 14}, {kDevelopment, 12}, {kOdds, 12}}},
        {kIdMarkHonmei,
         "actionMarkHonmei",
         "◎ 本命",
         "本命の印を付けます",
         "本命",
         nullptr,
         "1",
         &F::OnMarkHonmei,
         NotesEditable,
         nullptr,
         {{kMarks, 11}, {kKeys, 1}}},
        {kIdMarkTaikou,
         "actionMarkTaikou",
         "○ 対抗",
         "対抗の印を付けます",
         "対抗",
         nullptr,
         "2",
         &F::OnMarkTaikou,
         NotesEditable,
         nullptr,
         {{kMarks, 12}, {kKeys, 2}}},
        {kIdMarkTanana,
         "actionMarkTanana",
         "▲ 単穴",
         "単穴の印を付けます",
         "単穴",
         nullptr,
         "3",
         &F::OnMarkTanana,
         NotesEditable,
         nullptr,
         {{kMarks, 13}, {kKeys, 3}}},
        {kIdMarkRenka,
         "actionMarkRenka",
         "△ 連下",
         "連下の印を付けます",
         "連下",
         nullptr,
         "4",
         &F::OnMarkRenka,
         NotesEditable,
         nullptr,
         {{kMarks, 14}, {kKeys, 4}}},
        {kIdMarkHoshi,
         "actionMarkHoshi",
         "☆ 穴",
         "穴の印を付けます",
         "穴",
         nullptr,
         "5",
         &F::OnMarkHoshi,
         NotesEditable,
         nullptr,
         {{kMarks, 15}, {kKeys, 5}}},
        {kIdMarkChuui,
         "actionMarkChuui",
         "注 注意",
         "注意の印を付けます",
         "注意",
         nullptr,
         "6",
         &F::OnMarkChuui,
         NotesEditable,
         nullptr,
         {{kMarks, 16}, {kKeys, 6}}},
        {kIdMarkKeshi,
         "actionMarkKeshi",
         "× 消し",
         "消しの印を付けます",
         "消し",
         nullptr,
         "7",
         &F::OnMarkKeshi,
         NotesEditable,
         nullptr,
         {{kMarks, 17}, {kKeys, 7}}},
        {kIdMarkNone,
         "actionMarkNone",
         "印なし",
         "印を消します",
         "印なし",
         nullptr,
         "0; Del",
         &F::OnMarkNone,
         NotesEditable,
         nullptr,
         {{kMarks, 21}, {kKeys, 8}}},
        {kIdHorseMemo,
         "actionHorseMemo",
         "馬ﾒﾓ...",
         "現在の行の馬にﾒﾓを書きます",
         "馬ﾒﾓ",
         nullptr,
         "M",
         &F::OnHorseMemo,
         NotesEditable,
         nullptr,
         {{kTable, 52}, {kKeys, 9}}},
        {kIdRaceMemo,
         "actionRaceMemo",
         "レースメモ...",
         "表示中のレースにﾒﾓを書きます",
         "レースメモ",
         nullptr,
         nullptr,
         &F::OnRaceMemo,
         NotesEditable,
         nullptr,
         {{kAnalysis, 31}, {kTable, 53}}},
        {kIdUndoNote,
         "actionUndoNote",
         "元に戻す",
         "直前の印・ﾒﾓの変更を元に戻します",
         "元に戻す",
         nullptr,
         "Ctrl+Z",
         &F::OnUndoNote,
         NoteUndoable,
         nullptr,
         {{kAnalysis, 32}, {kMarks, 31}}},
        {kIdCopy,
         "actionCopy",
         "ｺﾋﾟｰ",
         "表をｸﾘｯﾌﾟﾎﾞｰﾄﾞにｺﾋﾟｰします",
         "ｺﾋﾟｰ",
         nullptr,
         "Ctrl+C; Ctrl+Ins",
         &F::OnCopy,
         RaceShown,
         nullptr,
         {{kTable, 61}, {kKeys, 10}}},
        {kIdNewDocument,
         "actionNewDocument",
         "新規作成",
         "",
         "",
         nullptr,
         "Ctrl+N",
         &F::OnNewDocument,
         nullptr,
         nullptr,
         {{Place::Window, 1}}},
    };
    // The span covers the whole array and owns nothing; the array is static, so the rows stay
    // valid after the function returns.
    return kCommands;
}

// Walks the table row by row. An id without a row gives null, which the caller must test: 57607
// finds print, while 32776 is in no row.
const Command* FindCommand(int id) {
    // The loop variable is a reference, so the returned address is that of the row in the static
    // table; a copy here would leave the caller with a dangling pointer.
    for (const Command& c : Commands())
        if (c.id == id) return &c;
    return nullptr;
}

std::span<const MenuSpec> Menus() {
    return kMenus;
}

// Captions are kept apart from Commands: they have no id, handler or rule, so FindCommand cannot
// reach them.
std::span<const CaptionEntry> Captions() {
    return kCaptions;
}
