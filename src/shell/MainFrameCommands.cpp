// The commands of the main window and their enable and tick rules.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMenu>
#include <QPrintDialog>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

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
        // Kept absolute: a later start from another folder still finds the day.
        read = LoadDayFromRunnerFile(doc_, ToUtf8(QFileInfo(runnerPath).absoluteFilePath()));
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
    return nullptr;
}
QWidget* CMainFrame::CreateOddsWindow() {
    return nullptr;
}

void CMainFrame::OnCompositeSort() {
    ShowToolWindow(sortDialog_, &CMainFrame::CreateSortDialog);
}

void CMainFrame::OnDevelopment() {
    // The development window refreshes before it shows, whatever the refresh finds.
    ShowToolWindow(developmentWindow_, &CMainFrame::CreateDevelopmentWindow);
}

void CMainFrame::OnOdds() {
    // The odds window takes quinellaForm, refreshes, and shows only when the refresh succeeds.
    ShowToolWindow(oddsWindow_, &CMainFrame::CreateOddsWindow);
}

void CMainFrame::OnColumns() {
    // The column dialog is modal and comes with its own change.
}

void CMainFrame::RefreshAnalysisWindows() {
    // Development first, then odds, visible or not; both arrive with their windows.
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
    // An open odds window takes the form and redraws its quinella panel; it arrives with it.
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
