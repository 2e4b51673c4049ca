// The commands of the main window and their enable and tick rules.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QMenu>
#include <QPrintDialog>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

#include "analysis/DlgBaseOdds.h"
#include "analysis/DlgDevelopment.h"
#include "data/NuvraDoc.h"
#include "race/RaceChoice.h"
#include "settings/DataFileNames.h"
#include "settings/DataFileSheet.h"
#include "shell/AboutDlg.h"
#include "shell/CommandIds.h"
#include "shell/HelpManual.h"
#include "shell/MainFrame.h"
#include "shell/RaceChoiceBar.h"
#include "shell/RaceInfoBar.h"
#include "shell/SupportAddress.h"
#include "table/NuvraView.h"

namespace {

// Only a real change touches the action: an unchanged state must not wake the event loop.
void SetEnabled(QAction* action, bool enabled) {
    if (action->isEnabled() != enabled) action->setEnabled(enabled);
}
void SetTicked(QAction* action, bool ticked) {
    if (action->isChecked() != ticked) action->setChecked(ticked);
}

}  // namespace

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
    const bool loaded = dataLoaded_;
    SetEnabled(Action(kIdCsvExport), false);
    SetEnabled(Action(kIdPrint), loaded);
    SetEnabled(Action(kIdPrintPreview), loaded);
    SetEnabled(Action(kIdCompositeSort), loaded);
    SetEnabled(Action(kIdDevelopment), loaded);
    SetEnabled(Action(kIdOdds), doc_.fileEnabled[kOz]);

    const QComboBox* races = raceChoiceBar_->RaceList();
    SetEnabled(Action(kIdNextRace), NextRaceEnabled(loaded, races->count(), races->currentIndex()));
    SetEnabled(Action(kIdPreviousRace), PreviousRaceEnabled(loaded, races->currentIndex()));

    SetTicked(Action(kIdToolBar), !toolBar_->isHidden());
    SetTicked(Action(kIdStatusBar), !statusBar()->isHidden());
    SetTicked(Action(kIdRaceChoiceBar), raceChoiceShown_);
    SetTicked(Action(kIdRaceInfoBar), raceInfoShown_);

    // 0 standard, 1 all; 2 ticks neither; any other stored value disables both.
    const bool formKnown = quinellaForm_ >= 0 && quinellaForm_ <= 2;
    SetEnabled(Action(kIdQuinellaStandard), formKnown);
    SetEnabled(Action(kIdQuinellaAll), formKnown);
    SetTicked(Action(kIdQuinellaStandard), quinellaForm_ == 0);
    SetTicked(Action(kIdQuinellaAll), quinellaForm_ == 1);
}

bool CMainFrame::EditDataFiles() {
    if (!RunDataFileSheet(doc_, this, chooser_)) return false;
    raceInfoShown_ = doc_.fileEnabled[kBa];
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

bool CMainFrame::OpenDay(const QString& runnerPath) {
    bool read = false;
    {
        BusyScope busy(*this);
        read = LoadDayFromRunnerFile(doc_, ToUtf8(runnerPath));
        if (read) dataLoaded_ = true;
        // As after the settings sheet: the race-info band follows the programme file.
        raceInfoShown_ = doc_.fileEnabled[kBa];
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

void CMainFrame::OnPrint() {
    // Printing draws the race sheet through the view; it arrives with the printed sheet.
}

void CMainFrame::OnPrintPreview() {
    // As printing: the preview arrives with the printed sheet.
}

void CMainFrame::OnPrinterSetup() {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer_.get(), this);
    dialog.setWindowTitle(QStringLiteral("ﾌﾟﾘﾝﾀ設定"));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.exec();
}

void CMainFrame::ShowToolWindow(QPointer<QWidget>& window, QWidget* (CMainFrame::*create)()) {
    if (!window) window = (this->*create)();
    if (!window) return;
    window->showNormal();
    window->raise();
    window->activateWindow();
}

// The three analysis windows and the column dialog come with their own changes: each factory
// below is where its window is made, and the commands and their rules are already in place.
QWidget* CMainFrame::CreateSortDialog() {
    return nullptr;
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
    // The column dialog is modal and comes with its own change.
}

void CMainFrame::RefreshAnalysisWindows() {
    // After every document update, development first, visible or not.
    if (auto* development = qobject_cast<CDlgDevelopment*>(developmentWindow_.data()))
        development->Refresh();
    if (auto* odds = qobject_cast<CDlgBaseOdds*>(oddsWindow_.data())) {
        BusyScope busy(*this, false);
        odds->Refresh();
    }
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
    UpdateCommandStates();
    tableMenu_->popup(globalPos);
}
