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
#include "items/ColumnCatalog.h"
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

// New document has no menu entry, only its key. Open and save are not offered: the document
// keeps nothing in a file, and saving would only write an empty one.
constexpr Command kCommands[] = {
    // id, object name, text, prompt, tooltip, icon, shortcut, enabled, ticked
    {kIdLoad, "actionLoad", "Nuvraﾃﾞｰﾀの読みこみ...", "Nuvraﾃﾞｰﾀﾌｧｲﾙをﾛｰﾄﾞします", "ﾃﾞｰﾀﾛｰﾄﾞ",
     "load", nullptr, nullptr, nullptr},
    {kIdCsvExport, "actionCsvExport", "CSV形式で保存...", "CSV形式でﾃﾞｰﾀﾌｧｲﾙを出力します",
     "CSV出力", nullptr, nullptr, RaceShown, nullptr},
    {kIdPrintPreview, "actionPrintPreview", "印刷ﾌﾟﾚﾋﾞｭｰ(&V)", "印刷ｲﾒｰｼﾞを表示", "印刷ﾌﾟﾚﾋﾞｭｰ",
     "preview", nullptr, Loaded, nullptr},
    {kIdPrinterSetup, "actionPrinterSetup", "ﾌﾟﾘﾝﾀ設定...", "ﾌﾟﾘﾝﾀ/印刷ｵﾌﾟｼｮﾝの変更", "印刷設定",
     nullptr, nullptr, nullptr, nullptr},
    {kIdPrint, "actionPrint", "印刷(&P)...", "作業中のﾌｧｲﾙを印刷", "印刷", "print", "Ctrl+P",
     Loaded, nullptr},
    {kIdExit, "actionExit", "ケバリオの終了(&X)", "ケバリオを終了します", "終了", nullptr, nullptr,
     nullptr, nullptr},
    {kIdCompositeSort, "actionCompositeSort", "複合ｿｰﾄ...", "ﾃﾞｰﾀの並びかえを行います", "並び替え",
     "sort", nullptr, Loaded, nullptr},
    {kIdOdds, "actionOdds", "オッズ表示...", "オッズの表示", "オッズ", "odds", nullptr, OddsFile,
     nullptr},
    {kIdDevelopment, "actionDevelopment", "展開表示...", "蹄ｺｰﾄﾞからの展開を表示します", "展開",
     "development", nullptr, Loaded, nullptr},
    {kIdColumns, "actionColumns", "項目変更...", "分析項目の設定をします", "項目変更", "columns",
     nullptr, nullptr, nullptr},
    {kIdDataSettings, "actionDataSettings", "Nuvraﾃﾞｰﾀﾌｧｲﾙ設定...",
     "Nuvraﾃﾞｰﾀの読みこみ先を指定します", "ﾃﾞｰﾀﾌｧｲﾙ設定", nullptr, nullptr, nullptr, nullptr},
    {kIdToolBar, "actionToolBar", "ﾂｰﾙ ﾊﾞｰ(&T)", "ﾂｰﾙ ﾊﾞｰの 表示/非表示", "ﾂｰﾙ ﾊﾞｰの表示切り替え",
     nullptr, nullptr, nullptr, ToolBarShown},
    {kIdRaceChoiceBar, "actionRaceChoiceBar", "ﾚｰｽ選択ﾊﾞｰ", "ﾚｰｽ選択の 表示/非表示",
     "ﾚｰｽ選択の表示切り替え", nullptr, nullptr, nullptr, RaceChoiceShown},
    {kIdRaceInfoBar, "actionRaceInfoBar", "ﾚｰｽ情報ﾊﾞｰ", "ﾚｰｽ情報の 表示/非表示",
     "ﾚｰｽ情報の表示切り替え", nullptr, nullptr, nullptr, RaceInfoShown},
    {kIdStatusBar, "actionStatusBar", "ｽﾃｰﾀｽ ﾊﾞｰ(&S)", "ｽﾃｰﾀｽ ﾊﾞｰの 表示/非表示",
     "ｽﾃｰﾀｽ ﾊﾞｰの表示切り替え", nullptr, nullptr, nullptr, StatusBarShown},
    {kIdQuinellaStandard, "actionQuinellaStandard", "標準", "連勝ｵｯｽﾞ表示を標準にします",
     "標準表示", nullptr, nullptr, QuinellaFormKnown, QuinellaStandard},
    {kIdQuinellaAll, "actionQuinellaAll", "全て表示",
     "連勝ｵｯｽﾞ表示形式を軸馬番基準で全て表示します", "全て表示", nullptr, nullptr,
     QuinellaFormKnown, QuinellaAll},
    {kIdHomePage, "actionHomePage", "NuvraのHPへ", "NuvraのHPを開きます", nullptr, "home", nullptr,
     nullptr, nullptr},
    {kIdHelp, "actionHelp", "ﾍﾙﾌﾟ", "ﾍﾙﾌﾟの参照", "ﾍﾙﾌﾟ", "help", "F1", nullptr, nullptr},
    {kIdAbout, "actionAbout", "ﾊﾞｰｼﾞｮﾝ情報(&A)...", "ケバリオのﾊﾞｰｼﾞｮﾝ情報を表示します",
     "ﾊﾞｰｼﾞｮﾝ情報", nullptr, nullptr, nullptr, nullptr},
    {kIdNextRace, "actionNextRace", "次のレース", "次のレースデータを表示します", "次のレース",
     "next", nullptr, NextRace, nullptr},
    {kIdPreviousRace, "actionPreviousRace", "前のレース", "前のレースデータを表示します",
     "前のレース", "previous", nullptr, PreviousRace, nullptr},
    {kIdNewDocument, "actionNewDocument", "新規作成", "", "", nullptr, "Ctrl+N", nullptr, nullptr},
};

// Only a real change touches the action: an unchanged state must not wake the event loop.
void SetEnabled(QAction* action, bool enabled) {
    if (action->isEnabled() != enabled) action->setEnabled(enabled);
}
void SetTicked(QAction* action, bool ticked) {
    if (action->isChecked() != ticked) action->setChecked(ticked);
}

}  // namespace

std::span<const Command> Commands() {
    return kCommands;
}

const Command* FindCommand(int id) {
    for (const Command& c : kCommands)
        if (c.id == id) return &c;
    return nullptr;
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
    if (!RunDataFileSheet(doc_, this, chooser_)) return false;
    raceInfoShown_ = doc_.Day().fileEnabled[kBa];
    ShowBand(raceInfoBar_, raceInfoShown_);
    UpdateCommandStates();
    return true;
}

bool CMainFrame::AcceptDataFile(const std::string& path, std::string_view typeCode) const {
    return ::AcceptDataFile(path, typeCode);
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
    // The table's context menu without the two list captions.
    auto* menu = new QMenu(window);
    menu->setObjectName(QStringLiteral("developmentContextMenu"));
    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
    for (int id : std::initializer_list<int>{kIdNextRace, kIdPreviousRace, 0, kIdCompositeSort, 0,
                                             kIdOdds, kIdDevelopment, 0, kIdColumns}) {
        if (id == 0)
            menu->addSeparator();
        else
            menu->addAction(Action(id));
    }
    window->SetContextMenu(menu);
    return window;
}
QWidget* CMainFrame::CreateOddsWindow() {
    auto* window = new CDlgBaseOdds(doc_, this);
    window->SetContextMenu(oddsMenu_);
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
    CDlgItemSelect dialog(doc_.ColumnItems(), this);
    if (dialog.exec() != QDialog::Accepted || !dialog.Result()) return;
    const ItemSelectState::Result& chosen = *dialog.Result();
    doc_.SetColumnItems(chosen.columnItems);
    SaveColumnSet(settings_, chosen.chosenItems);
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
    if (tableMenu_->isVisible()) return;
    UpdateCommandStates();
    tableMenu_->popup(globalPos);
}
