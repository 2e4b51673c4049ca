// The commands of the main window and their enable and tick rules.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <filesystem>

#include "analysis/DlgBaseOdds.h"
#include "analysis/DlgDevelopment.h"
#include "document/NuvraDoc.h"
#include "race/RaceChoice.h"
#include "race/SortDlg.h"
#include "settings/DataFileNames.h"
#include "settings/DataFileSheet.h"
#include "shell/AboutDlg.h"
#include "shell/CommandIds.h"
#include "shell/HelpManual.h"
#include "shell/MainFrame.h"
#include "shell/RaceChoiceBar.h"
#include "shell/RaceInfoBar.h"
#include "shell/SupportAddress.h"
#include "items/ColumnCatalog.h"
#include "table/DlgItemSelect.h"
#include "table/NuvraView.h"

namespace {

bool Loaded(const CommandState& s) {
    return s.dataLoaded;
}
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
// 0 standard, 1 all; 2 ticks neither; any other stored value disables both.
bool QuinellaFormKnown(const CommandState& s) {
    return s.quinellaForm >= 0 && s.quinellaForm <= 2;
}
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
constexpr Place kForm = Place::QuinellaFormMenu;
constexpr Place kHelp = Place::HelpMenu;
constexpr Place kBar = Place::ToolBar;
constexpr Place kTable = Place::TableMenu;
constexpr Place kDevelopment = Place::DevelopmentMenu;
constexpr Place kOdds = Place::OddsMenu;
constexpr Place kOddsForm = Place::OddsQuinellaFormMenu;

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
};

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
         nullptr,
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
         nullptr,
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
         nullptr,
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
         nullptr,
         &F::OnPreviousRace,
         PreviousRace,
         nullptr,
         {{kBar, 41}, {kTable, 14}, {kDevelopment, 12}, {kOdds, 12}}},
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
    return kCommands;
}

namespace {

// Only a real change touches the action: an unchanged state must not wake the event loop.
void SetEnabled(QAction* action, bool enabled) {
    if (action->isEnabled() != enabled) action->setEnabled(enabled);
}
void SetTicked(QAction* action, bool ticked) {
    if (action->isChecked() != ticked) action->setChecked(ticked);
}

}  // namespace

const Command* FindCommand(int id) {
    for (const Command& c : Commands())
        if (c.id == id) return &c;
    return nullptr;
}

std::span<const MenuSpec> Menus() {
    return kMenus;
}

std::span<const CaptionEntry> Captions() {
    return kCaptions;
}

CMainFrame::BusyScope::BusyScope(CMainFrame& f, bool wait)
    : frame(f), wasBusy(f.busy_), waitCursor(wait) {
    frame.busy_ = true;
    if (waitCursor) QApplication::setOverrideCursor(Qt::WaitCursor);
}

CMainFrame::BusyScope::~BusyScope() {
    if (waitCursor) QApplication::restoreOverrideCursor();
    frame.busy_ = wasBusy;
}

void CMainFrame::OnIdle() {
    if (busy_) return;  // a message box of a load or a race change is open
    CheckVenueList();
    CheckRaceList();
    UpdateCommandStates();
    UpdateCaption();
}

void CMainFrame::UpdateCommandStates() {
    const QComboBox* races = raceChoiceBar_->RaceList();
    CommandState state;
    state.dataLoaded = dataLoaded_;
    state.oddsFileEnabled = doc_.Day().fileEnabled[kOz];
    state.raceShown = RaceShown();
    state.nextRaceEnabled = NextRaceEnabled(dataLoaded_, races->count(), races->currentIndex());
    state.previousRaceEnabled = PreviousRaceEnabled(dataLoaded_, races->currentIndex());
    state.toolBarShown = !toolBar_->isHidden();
    state.statusBarShown = !statusBar()->isHidden();
    state.raceChoiceShown = raceChoiceShown_;
    state.raceInfoShown = raceInfoShown_;
    state.quinellaForm = quinellaForm_;
    for (const Command& command : Commands()) {
        QAction* action = Action(command.id);
        if (command.enabled) SetEnabled(action, command.enabled(state));
        if (command.ticked) SetTicked(action, command.ticked(state));
    }
}

bool CMainFrame::EditDataFiles() {
    const std::optional<CDataFileSheet::Answer> answer =
        CDataFileSheet::Ask(this, DataFileSetupOf(doc_), doc_.GetNotifier(), *dialogs_);
    if (!answer || !ApplyDataFileAnswer(doc_, *answer)) return false;
    raceInfoShown_ = doc_.Day().fileEnabled[kBa];
    ShowBand(raceInfoBar_, raceInfoShown_);
    UpdateCommandStates();
    return true;
}

void CMainFrame::OnLoad() {
    if (!EditDataFiles()) return;
    BusyScope busy(*this);
    if (doc_.LoadAll()) dataLoaded_ = true;
    RefreshRaceChoice();
}

void CMainFrame::OnDataSettings() {
    EditDataFiles();
}

namespace {

// A path made absolute and tidied (no "." parts) without decoding its bytes.
std::string AbsoluteNativePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) return path;
    return absolute.lexically_normal().string();
}

}  // namespace

bool CMainFrame::OpenDay(const QString& runnerPath) {
    return OpenDay(NativeFromPath(runnerPath));
}

bool CMainFrame::OpenDay(const std::string& nativeRunnerPath) {
    bool read = false;
    {
        BusyScope busy(*this);
        // Kept absolute, as the file system's bytes: a later start from another folder still
        // finds the day.
        read = LoadDayFromRunnerFile(doc_, AbsoluteNativePath(nativeRunnerPath));
        if (read) dataLoaded_ = true;
        // As after the settings sheet: the race-info band follows the programme file.
        raceInfoShown_ = doc_.Day().fileEnabled[kBa];
        ShowBand(raceInfoBar_, raceInfoShown_);
        RefreshRaceChoice();
    }
    UpdateCommandStates();
    return read;
}

void CMainFrame::OnNewDocument() {
    doc_.OnNewDocument();
    doc_.UpdateAllViews();
    UpdateCaption();
    UpdateCommandStates();
}

void CMainFrame::ShowToolWindow(QPointer<QWidget>& window, QWidget* (CMainFrame::*create)()) {
    if (!window) window = (this->*create)();
    if (!window) return;
    window->showNormal();
    window->raise();
    window->activateWindow();
}

// The modeless windows are made at their first use and kept; closing one only hides it.
QWidget* CMainFrame::CreateSortDialog() {
    // It offers the columns shown now, and keeps them.
    auto* dialog = new CSortDlg(doc_.ColumnItems(), this);
    connect(dialog, &CSortDlg::sortRequested, this,
            [this](const SortDescription& sort) { doc_.ApplySort(sort); });
    return dialog;
}
QWidget* CMainFrame::CreateDevelopmentWindow() {
    auto* window = new CDlgDevelopment(doc_, this);
    QMenu* menu = MakeMenu(MenuOf(Place::DevelopmentMenu), window);
    FillPlace(menu, Place::DevelopmentMenu);
    window->SetContextMenu(menu);
    return window;
}
QWidget* CMainFrame::CreateOddsWindow() {
    auto* window = new CDlgBaseOdds(doc_, this);
    window->SetContextMenu(Menu(Place::OddsMenu));
    return window;
}

void CMainFrame::OnCompositeSort() {
    ShowToolWindow(sortDialog_, &CMainFrame::CreateSortDialog);
}

void CMainFrame::OnDevelopment() {
    if (!developmentWindow_) developmentWindow_ = CreateDevelopmentWindow();
    // It shows whatever the refresh finds.
    qobject_cast<CDlgDevelopment*>(developmentWindow_.data())->Refresh();
    ShowToolWindow(developmentWindow_, &CMainFrame::CreateDevelopmentWindow);
}

void CMainFrame::OnOdds() {
    if (!oddsWindow_) oddsWindow_ = CreateOddsWindow();
    auto* odds = qobject_cast<CDlgBaseOdds*>(oddsWindow_.data());
    odds->SetDisplayForm(quinellaForm_);
    bool shown = false;
    {
        // The no-data message spins the event loop: no race change meanwhile.
        BusyScope busy(*this, false);
        shown = odds->Refresh();
    }
    // Only found odds show the window; a failure may have turned the odds file off.
    if (shown) ShowToolWindow(oddsWindow_, &CMainFrame::CreateOddsWindow);
    UpdateCommandStates();
}

void CMainFrame::OnColumns() {
    const std::optional<CDlgItemSelect::Answer> chosen =
        CDlgItemSelect::Ask(this, doc_.ColumnItems());
    if (!chosen) return;
    doc_.SetColumnItems(chosen->columnItems);
    SaveColumnSet(settings_, chosen->chosenItems);
}

void CMainFrame::OnNextRace() {
    QComboBox* races = raceChoiceBar_->RaceList();
    const int pos = NextRacePosition(races->count(), races->currentIndex());
    // Only the selection moves; the idle check then selects the race.
    if (pos != races->currentIndex()) races->setCurrentIndex(pos);
}

void CMainFrame::OnPreviousRace() {
    QComboBox* races = raceChoiceBar_->RaceList();
    const int pos = PreviousRacePosition(races->currentIndex());
    if (pos != races->currentIndex()) races->setCurrentIndex(pos);
}

void CMainFrame::ShowBand(QWidget* band, bool shown) {
    band->setHidden(!shown);
}

void CMainFrame::OnToggleToolBar() {
    toolBar_->setHidden(!toolBar_->isHidden());
    UpdateCommandStates();
}

void CMainFrame::OnToggleStatusBar() {
    statusBar()->setHidden(!statusBar()->isHidden());
    UpdateCommandStates();
}

void CMainFrame::OnToggleRaceChoice() {
    raceChoiceShown_ = !raceChoiceShown_;
    ShowBand(raceChoiceBar_, raceChoiceShown_);
    UpdateCommandStates();
}

void CMainFrame::OnToggleRaceInfo() {
    raceInfoShown_ = !raceInfoShown_;
    ShowBand(raceInfoBar_, raceInfoShown_);
    UpdateCommandStates();
}

void CMainFrame::OnQuinellaForm(std::int16_t form) {
    quinellaForm_ = form;
    if (auto* odds = qobject_cast<CDlgBaseOdds*>(oddsWindow_.data())) {
        odds->SetDisplayForm(form);
        odds->RedrawQuinella();
    }
    UpdateCommandStates();
}

void CMainFrame::OnQuinellaStandard() {
    OnQuinellaForm(0);
}

void CMainFrame::OnQuinellaAll() {
    OnQuinellaForm(1);
}

void CMainFrame::OnExit() {
    close();
}

void CMainFrame::OnHomePage() {
    QDesktopServices::openUrl(QUrl(SupportAddress(settings_)));
}

void CMainFrame::OnHelp() {
    OpenManual(FindProgramManual(), &QDesktopServices::openUrl, this);
}

void CMainFrame::OnAbout() {
    CAboutDlg about(settings_, this);
    about.exec();
}

void CMainFrame::ShowTableMenu(const QPoint& globalPos) {
    // The menu key may come as a key and as a context-menu event: one menu.
    QMenu* menu = Menu(Place::TableMenu);
    if (menu->isVisible()) return;
    UpdateCommandStates();
    menu->popup(globalPos);
}
