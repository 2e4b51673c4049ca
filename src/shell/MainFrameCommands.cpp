// The commands of the main window and their enable and tick rules.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <filesystem>

#include "analysis/DlgBaseOdds.h"
#include "analysis/DlgDevelopment.h"
#include "analysis/DlgHorseHistory.h"
#include "data/Sjis.h"
#include "document/NuvraDoc.h"
#include "items/ColumnCatalog.h"
#include "items/Columns.h"
#include "qt/QtText.h"
#include "race/RaceChoice.h"
#include "race/SortDlg.h"
#include "settings/DataFileNames.h"
#include "settings/DataFilePage.h"
#include "settings/DataFileSheet.h"
#include "shell/AboutDlg.h"
#include "shell/CommandIds.h"
#include "shell/HelpManual.h"
#include "shell/MainFrame.h"
#include "shell/RaceChoiceBar.h"
#include "shell/RaceInfoBar.h"
#include "shell/SupportAddress.h"
#include "table/DlgItemSelect.h"
#include "table/DlgNoteEdit.h"
#include "table/NuvraView.h"
#include "table/TableCopy.h"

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
    if (pendingReloads_) ReloadPendingFiles();
    CheckVenueList();
    CheckRaceList();
    UpdateCommandStates();
    UpdateCaption();
}

void CMainFrame::UpdateCommandStates() {
    const QComboBox* races = raceChoiceBar_->RaceList();
    CommandState state;
    state.dataLoaded = dataLoaded_;
    state.oddsFileEnabled = Day().fileEnabled[kOz];
    state.raceShown = RaceShown();
    state.nextRaceEnabled = NextRaceEnabled(dataLoaded_, races->count(), races->currentIndex());
    state.previousRaceEnabled = PreviousRaceEnabled(dataLoaded_, races->currentIndex());
    state.toolBarShown = !toolBar_->isHidden();
    state.statusBarShown = !statusBar()->isHidden();
    state.raceChoiceShown = raceChoiceShown_;
    state.raceInfoShown = raceInfoShown_;
    state.quinellaForm = quinellaForm_;
    state.notesWritable = dataLoaded_ && doc_.NotesWritable();
    state.horseCoded = dataLoaded_ && !doc_.HorseCodeOf(view_->CurrentRow()).empty();
    state.canUndoNote = doc_.CanUndoNote();
    state.watchFiles = watchFiles_;
    state.dayDated = dataLoaded_ && !doc_.RaceDate().empty();
    state.reopenAtStart = reopenAtStart_;
    NoteDayMoveStates(state);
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
    raceInfoShown_ = Day().fileEnabled[kBa];
    ShowBand(raceInfoBar_, raceInfoShown_);
    UpdateCommandStates();
    return true;
}

void CMainFrame::OnLoad() {
    if (!EditDataFiles()) return;
    // A refused runner path leaves nothing to load: say so rather than load nothing.
    if (!Day().fileEnabled[kKya]) {
        doc_.GetNotifier().Notify(ToSjis(std::string_view(kWrongFileText)),
                                  NotifyIcon::Exclamation);
        return;
    }
    {
        BusyScope busy(*this);
        const bool read = doc_.LoadAll();
        if (read) dataLoaded_ = true;
        RefreshRaceChoice();
        if (read) NoteOpenedDay();
    }
    WatchDay(true);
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
    // Kept absolute, as the file system's bytes: a later start from another folder still
    // finds the day. An archive stands for its first day's runner file.
    const std::optional<std::string> runnerPath =
        RunnerFileOfChoice(AbsoluteNativePath(nativeRunnerPath));
    if (!runnerPath) {
        doc_.GetNotifier().Notify(ToSjis(std::string_view(kNoRunnerFileInArchive)),
                                  NotifyIcon::Exclamation);
        return false;
    }
    // The settings sheet's test, for a file named on the command line or dropped.
    if (FileExists(*runnerPath) && !AcceptDataFile(*runnerPath, TypePrefix(kKya))) {
        doc_.GetNotifier().Notify(ToSjis(std::string_view(kWrongFileText)),
                                  NotifyIcon::Exclamation);
        return false;
    }
    bool read = false;
    {
        BusyScope busy(*this);
        read = LoadDayFromRunnerFile(doc_, *runnerPath);
        AfterDayLoaded(read);
    }
    WatchDay(true);
    UpdateCommandStates();
    return read;
}

void CMainFrame::OnNewDocument() {
    doc_.OnNewDocument();
    // The lists and the race's texts go with the table: the old day's races are no longer
    // there to choose.
    {
        BusyScope busy(*this, false);
        raceChoiceBar_->VenueList()->clear();
        raceChoiceBar_->RaceList()->clear();
        raceChoiceBar_->RaceName()->clear();
        raceInfoBar_->TrackBox()->clear();
        raceInfoBar_->ConditionsBox()->clear();
    }
    doc_.UpdateAllViews();
    WatchDay(true);  // no day, no files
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

void CMainFrame::ShowBesideTable(QPointer<QWidget>& window, QWidget* (CMainFrame::*create)()) {
    ShowToolWindow(window, create);
    if (!window || !window->isVisible()) return;
    // The window is looked at while the keyboard goes on working the table; being the frame's
    // own, it stays above the frame.
    activateWindow();
    view_->setFocus();
    window->raise();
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
    LendKeys(window);
    developmentPlace_.Open(*window, *view_, {oddsWindow_.data()});
    return window;
}
QWidget* CMainFrame::CreateOddsWindow() {
    auto* window = new CDlgBaseOdds(doc_, this);
    window->SetContextMenu(Menu(Place::OddsMenu));
    LendKeys(window);
    oddsPlace_.Open(*window, *view_, {developmentWindow_.data()});
    return window;
}

void CMainFrame::OnCompositeSort() {
    ShowToolWindow(sortDialog_, &CMainFrame::CreateSortDialog);
}

void CMainFrame::OnDevelopment() {
    if (!developmentWindow_) developmentWindow_ = CreateDevelopmentWindow();
    // It shows whatever the refresh finds.
    qobject_cast<CDlgDevelopment*>(developmentWindow_.data())->Refresh();
    ShowBesideTable(developmentWindow_, &CMainFrame::CreateDevelopmentWindow);
}

void CMainFrame::OnOdds() {
    if (!oddsWindow_) oddsWindow_ = CreateOddsWindow();
    auto* odds = qobject_cast<CDlgBaseOdds*>(oddsWindow_.data());
    odds->SetDisplayForm(quinellaForm_);
    bool shown = false;
    {
        BusyScope busy(*this, false);
        shown = odds->Refresh();
    }
    // A race without odds shows the window too, saying so, while the day has odds for others;
    // a file without any odds has been turned off and shows nothing.
    if (shown || Day().fileEnabled[kOz])
        ShowBesideTable(oddsWindow_, &CMainFrame::CreateOddsWindow);
    UpdateCommandStates();
}

void CMainFrame::OnColumns() {
    std::vector<int> figures;
    for (const FigureInfo& figure : doc_.StoreFigures()) {
        const int column = FigureColumn(figure.name);
        if (column >= 0 && !IsResultColumnName(figure.name)) figures.push_back(column);
    }
    for (int column : doc_.ResultColumns()) figures.push_back(column);
    std::vector<NamedColumnSet> sets = LoadColumnSets(settings_);
    std::vector<std::string> names;
    for (const NamedColumnSet& set : sets) names.push_back(set.name);
    const std::optional<CDlgItemSelect::Answer> chosen =
        CDlgItemSelect::Ask(this, doc_.ColumnItems(), figures, names);
    if (!chosen) return;
    doc_.SetColumnItems(chosen->columnItems);
    SaveColumnSet(settings_, chosen->chosenItems);
    if (!chosen->setName.empty() || !chosen->deletedSets.empty()) {
        for (const std::string& name : chosen->deletedSets)
            std::erase_if(sets, [&](const NamedColumnSet& set) { return set.name == name; });
        if (!chosen->setName.empty())
            PutColumnSet(sets, {chosen->setName, BuildColumnString(chosen->chosenItems)});
        SaveColumnSets(settings_, sets);
        // At once, so that a headless run's --column-set finds it while the window is open;
        // a failed write is tried again at exit, which reports it.
        settings_.Sync();
    }
    FillColumnSetBox();
}

void CMainFrame::FillColumnSetBox() {
    if (!raceInfoBar_) return;
    QComboBox* box = raceInfoBar_->ColumnSetBox();
    const QSignalBlocker block(box);
    box->clear();
    box->addItem(QStringLiteral("標準"), QString::fromLatin1(kDefaultColumnString));
    for (const NamedColumnSet& set : LoadColumnSets(settings_))
        box->addItem(QString::fromStdString(set.name), QString::fromStdString(set.stored));
    // The set shown now, when it is one of them.
    const std::vector<int>& shown = doc_.ColumnItems();
    box->setCurrentIndex(-1);
    for (int i = 0; i < box->count(); ++i) {
        if (ParseColumnString(box->itemData(i).toString().toStdString()) == shown) {
            box->setCurrentIndex(i);
            break;
        }
    }
}

void CMainFrame::OnColumnSetChosen(int index) {
    QComboBox* box = raceInfoBar_->ColumnSetBox();
    if (index < 0 || index >= box->count()) return;
    const std::vector<int> items = ParseColumnString(box->itemData(index).toString().toStdString());
    if (items.size() < 2) return;
    doc_.SetColumnItems(items);
    SaveColumnSet(settings_, std::vector<int>(items.begin() + 2, items.end()));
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
    OpenHomePage(SupportAddress(settings_), &QDesktopServices::openUrl, this);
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

void CMainFrame::ShowMarkMenu(const QPoint& globalPos) {
    QMenu* menu = Menu(Place::MarkMenu);
    if (menu->isVisible()) return;
    UpdateCommandStates();
    menu->popup(globalPos);
}

void CMainFrame::SetMarkAtCurrentRow(Mark mark) {
    // A refused write has said so; the earlier mark stays.
    if (RaceShown()) doc_.SetMark(view_->CurrentRow(), mark);
    UpdateCommandStates();
}

void CMainFrame::OnHorseMemo() {
    const int row = view_->CurrentRow();
    if (!RaceShown() || row < 0 || row >= static_cast<int>(doc_.Rows().size())) return;
    const QString name = FromSjis(doc_.Rows()[row].horseName.view()).trimmed();
    const std::optional<QString> memo = CDlgNoteEdit::Ask(
        this, QStringLiteral("馬ﾒﾓ - %1").arg(name), QString::fromStdString(doc_.HorseMemoOf(row)));
    if (memo) doc_.SetHorseMemo(row, memo->toStdString());
    UpdateCommandStates();
}

void CMainFrame::OnRaceMemo() {
    if (!RaceShown()) return;
    const std::optional<QString> memo =
        CDlgNoteEdit::Ask(this, QStringLiteral("レースメモ - %1").arg(FromSjis(doc_.GetTitle())),
                          QString::fromStdString(doc_.RaceMemo()));
    if (memo) doc_.SetRaceMemo(memo->toStdString());
    UpdateCommandStates();
}

void CMainFrame::OnUndoNote() {
    doc_.UndoNote();
    UpdateCommandStates();
}

// The table as shown, to paste into a spreadsheet cell by cell.
void CMainFrame::OnCopy() {
    if (doc_.Rows().empty()) return;
    // The memos go with it as the CSV save takes them: on a day with notes.
    const auto cells = ShownTableCells(doc_, doc_.ColumnItems(), doc_.HasNotes());
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(TabSeparated(cells)));
    data->setHtml(QString::fromStdString(HtmlTable(cells)));
    QApplication::clipboard()->setMimeData(data);
}

void CMainFrame::ShowRaceMemo() {
    raceInfoBar_->SetRaceMemo(QString::fromStdString(doc_.RaceMemo()));
}

void CMainFrame::RaceMemoView::OnUpdate(DocChange change) {
    // The band also names the column set shown, however it was chosen.
    if (change == DocChange::Columns) {
        frame.FillColumnSetBox();
        return;
    }
    if (change == DocChange::Race) frame.postOrderStale_ = true;
    if (frame.printingAll_) return;  // the race shown comes back when the sheets are drawn
    frame.ShowRaceMemo();
    // The watch list may have changed, or the day under it.
    frame.MarkWatchedRaces();
    frame.FillMarkList();
    if (change == DocChange::Notes && frame.horseHistory_) frame.horseHistory_->NotesChanged();
}
