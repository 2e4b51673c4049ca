#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QPrinter>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/Marks.h"
#include "document/DayRaces.h"
#include "document/DocView.h"
#include "qt/FileDialogs.h"
#include "settings/DataFileNames.h"
#include "shell/CommandIds.h"
#include "shell/ToolWindowPlace.h"

class CDayWatcher;
class CDlgDayList;
class CDlgWatchList;
class CDlgHorseHistory;
class CDlgScorecard;
class CDlgMarkList;
class CNuvraDoc;
class UserStore;
class CSeasonIndexChild;
class FigureDays;
struct ArchiveDay;
struct ArchiveScan;
struct DayRace;
struct RaceDay;
class CNuvraView;
class CRaceChoiceBar;
class CRaceInfoBar;
class QAction;
class QLabel;
class QMenu;
class RaceSheetFonts;
class SettingsStore;
enum class CsvEncoding;

// Where the CSV export writes: the file and its type, as the save dialog returns them.
struct CsvTarget {
    QString path;        // as shown
    std::string native;  // the file system's bytes
    CsvEncoding encoding;
};

// The main window: menus, bars, the race table, and the handlers of the commands that its
// command rows (CommandIds.h) list.
class CMainFrame : public QMainWindow {
    Q_OBJECT
  public:
    CMainFrame(CNuvraDoc& doc, SettingsStore& settings, QWidget* parent = nullptr);
    ~CMainFrame() override;  // saves placement, band states and the quinella form

    QAction* Action(int id) const;
    CRaceChoiceBar* RaceChoiceBar() const { return raceChoiceBar_; }
    CRaceInfoBar* RaceInfoBar() const { return raceInfoBar_; }

    bool DataLoaded() const { return dataLoaded_; }
    bool RaceChoiceShown() const { return raceChoiceShown_; }
    bool RaceInfoShown() const { return raceInfoShown_; }
    std::int16_t QuinellaForm() const { return quinellaForm_; }

    // Shows text in the status bar's message pane; an empty text changes nothing.
    void SetStatusText(const QString& text);

    // The data-file settings sheet, its answer applied to the document; true when it ended
    // with OK.
    bool EditDataFiles();
    // Tests answer the file dialogs (the settings pages', the CSV export's) through this; null
    // uses the desktop's dialogs.
    void SetFileDialogs(FileDialogs* dialogs) { dialogs_ = dialogs ? dialogs : &desktopDialogs_; }

    // Printing. The printer (and its paper) is made on first use and kept for the session.
    QPrinter& Printer();
    // Draws the current race's sheet on the printer's page; false when the printer failed.
    // Printed to a PDF file, the file is replaced only when whole; fileError then says why not.
    bool PrintSheet(QPrinter& printer, QString* fileError = nullptr);
    // The same in fonts made beforehand: a preview draws its page again and again. With races,
    // their sheets one page each, in that order, the race shown and its order kept.
    bool PrintSheet(QPrinter& printer, const RaceSheetFonts& fonts, QString* fileError = nullptr,
                    const std::vector<DayRaceEntry>* races = nullptr);
    // The page count of print preview: 0 until the user picks one or two pages there.
    int PreviewPages() const { return previewPages_; }

    // Reads a day from its runner file (command line, a dropped file); true when the runner
    // file was read. The path is the file system's bytes, or a shown path.
    bool OpenDay(const std::string& nativeRunnerPath);
    bool OpenDay(const QString& runnerPath);
    // A file dropped on the window that is a CSV: imported as figures or as marks by its
    // heading, or said to be neither. False for any other file (a day to open).
    bool ImportDroppedCsv(const std::string& native);

    // The fan's archive of days (MainFrameDays.cpp). After the window is shown: without a day
    // named at start, the last day opened is opened again at its race (unless turned off);
    // with archive folders stored, the index is brought up to date once the window's first
    // paint has finished.
    void StartUp(bool dayNamed);
    // The last day opened, at the race last shown on it; false, saying so in the status bar,
    // when there is none or its files are gone.
    bool ReopenLastDay();
    // A day of the archive's walk, each file where it was found, at the race last shown on it
    // (else its first); false, saying so in the status bar, when its runner file is gone.
    bool OpenArchiveDay(const ArchiveDay& day);
    // A day by its date, from the last walk of the archive folders (made now when there is
    // none).
    bool OpenArchiveDate(const std::string& date);
    // A recent day: from the archive's walk when it holds the day with that runner file, else
    // from the runner file with the files beside it.
    bool OpenRecentDay(const std::string& date, const std::string& runnerPath);
    // The archive folders: those stored, or the last runner file's folder.
    std::vector<std::string> ArchiveFolders();
    // Walks the archive folders again and keeps what it found.
    const ArchiveScan& ScanArchiveFolders();
    // Starts (or queues) the index's child process with the archive folders.
    void UpdateArchiveIndex();
    CSeasonIndexChild& IndexChild();
    CDlgDayList* DayList() const;
    QMenu* RecentDaysMenu() const { return Menu(Place::RecentDaysMenu); }

    // Race choice.
    void FillVenueList();
    void FillRaceList();
    void RefreshRaceChoice();
    // The lists filled again and showing the document's venue and race, which stay.
    void ShowDocumentChoice();
    void ShowRaceDescription();

    // The enable and tick rules of every command, the list checks and the caption: run when a
    // menu is about to show and whenever the event loop is about to wait.
    void OnIdle();
    void UpdateCommandStates();

    // Writes placement, band states and the quinella form (at exit, and when the session ends).
    void SaveWindowState();

    // Watching the open day's files: on unless the user turned it off ("Settings"/"WatchFiles").
    bool WatchesFiles() const { return watchFiles_; }
    // Made when a day is first loaded; null before.
    CDayWatcher* DayWatcher() const { return dayWatcher_; }
    // Reads a file of the day again as the watcher does when the file has settled: now, or at
    // the next idle moment without a dialog, menu or drop-down open.
    void OnDayFileSettled(int type);

  protected:
    // Activated, the window reads the day's notes again: another window may have set some.
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QMenu* createPopupMenu() override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // Construction.
    void CreateActions();
    QAction* MakeAction(const Command& command);
    static const MenuSpec& MenuOf(Place place);
    QMenu* MakeMenu(const MenuSpec& spec, QWidget* parent);
    QMenu* Menu(Place place) const;
    // Puts the commands, submenus and captions of a place into a menu, bar or window.
    void FillPlace(QWidget* target, Place place);
    // Gives a window of the frame's own the frame's keys, all but the table's.
    void LendKeys(QWidget* window);
    void CreateMenus();
    void CreateBars();
    void RestoreWindowState();
    QRect FramePlacement() const;

    // The commands' handlers; their rows are in Commands().
    friend std::span<const Command> Commands();
    void OnLoad();
    void OnDataSettings();
    void OnNewDocument();
    void OnCsvExport();
    std::optional<CsvTarget> ChooseCsvTarget();
    bool RaceShown() const;
    void OnPrint();
    void OnPrintPreview();
    // Print and preview of the race shown (races null) or of those races, one page each.
    void PrintWithDialog(const std::vector<DayRaceEntry>* races);
    void PreviewSheets(const std::vector<DayRaceEntry>* races);
    bool DrawRaceSheets(QPrinter& printer, const RaceSheetFonts& fonts,
                        const std::vector<DayRaceEntry>* races);
    void OnPrinterSetup();
    void OnCompositeSort();
    void OnDevelopment();
    void OnOdds();
    void OnColumns();
    void OnImportFigures();
    void OnImportResults();
    void OnScorecard();
    void OnFigureList();
    // The bytes of a CSV chosen to import, at most limit of them; false, said, when it cannot
    // be read.
    bool ReadImportCsv(const OpenChoice& chosen, std::size_t limit, std::string& bytes);
    // The figures' import of a file chosen or dropped, with its report.
    void ImportFigures(const OpenChoice& chosen);
    // Marks and memos from a file of the marks' CSV, merged into the store (all rows or none).
    void ImportMarks(const OpenChoice& chosen);
    // The days an import is matched against: the open day, and those beside its runner file.
    FigureDays ImportDays();
    void FillColumnSetBox();
    void OnColumnSetChosen(int index);
    void OnNextRace();
    void OnPreviousRace();
    void OnDayList();
    void OnNextDay();
    void OnPreviousDay();
    void OnArchiveFolders();
    void OnReopenAtStart();
    void OpenNeighbourDay(int step);
    void FillDayList();
    void FillRecentDaysMenu();
    void OnIndexUpdated();
    // After a day was read, however: the bands, the lists at the day's first race, the rules.
    void AfterDayLoaded(bool read);
    // The day read is noted among the recent days.
    void NoteOpenedDay();
    // The race shown is noted as the day's last; and shown again.
    void NoteShownRace();
    void ShowDayRace(const DayRace& race);
    void OnExit();
    void OnToggleToolBar();
    void OnToggleStatusBar();
    void OnToggleRaceChoice();
    void OnToggleRaceInfo();
    void OnToggleWatchFiles();
    void OnQuinellaStandard();
    void OnQuinellaAll();
    void OnQuinellaForm(std::int16_t form);
    void OnHomePage();
    void OnHelp();
    void OnAbout();
    void ShowTableMenu(const QPoint& globalPos);
    void ShowMarkMenu(const QPoint& globalPos);
    // The fan's notes at the table's current row and for the race.
    void SetMarkAtCurrentRow(Mark mark);
    void OnMarkHonmei() { SetMarkAtCurrentRow(Mark::Honmei); }
    void OnMarkTaikou() { SetMarkAtCurrentRow(Mark::Taikou); }
    void OnMarkTanana() { SetMarkAtCurrentRow(Mark::Tanana); }
    void OnMarkRenka() { SetMarkAtCurrentRow(Mark::Renka); }
    void OnMarkHoshi() { SetMarkAtCurrentRow(Mark::Hoshi); }
    void OnMarkChuui() { SetMarkAtCurrentRow(Mark::Chuui); }
    void OnMarkKeshi() { SetMarkAtCurrentRow(Mark::Keshi); }
    void OnMarkNone() { SetMarkAtCurrentRow(Mark::None); }
    void OnHorseMemo();
    void OnRaceMemo();
    // The horse across days (MainFrameHorses.cpp).
    void OnHorseNote();
    void OnWatchHorse();
    void OnWatchList();
    void OnHorseHistory();
    void FillWatchList();
    // Opens the day of that date from the archive (unless it is open) at that race, the row
    // of that horse current.
    bool OpenRun(const std::string& date, int venue, int race, int horse);
    // The race list's entries that hold watched horses get their kind's sign.
    void MarkWatchedRaces();
    // The user's store as the windows over it read it: an unavailable one without the user's.
    UserStore& StoreForWindows();
    // The history window follows the table's current row while it is shown.
    void FollowCurrentHorse();

    // Moving through the day, the day's marks (MainFrameDay.cpp).
    void OnNextVenue();
    void OnPreviousVenue();
    void OnNextPost();
    void OnPreviousPost();
    void OnFindHorse();
    void OnMarkList();
    void OnToggleOneHonmei();
    void NeighbourVenue(int step);
    void NeighbourPost(int step);
    const std::vector<DayRaceEntry>& PostOrder();
    void NoteDayMoveStates(CommandState& state);
    void FillMarkList();
    // The bands' tab order, and the one-◎ setting given to the document.
    void SetUpDayCommands();
    // Every race of the day (only those with marks), printed or previewed.
    void PrintAllRaces(bool preview, bool onlyMarked);

  public:
    CDlgMarkList* MarkList() const;
    CDlgHorseHistory* HorseHistory() const;
    CDlgScorecard* Scorecard() const;

  private:
    void OnUndoNote();
    void OnCopy();
    void ShowRaceMemo();
    void ShowToolWindow(QPointer<QWidget>& window, QWidget* (CMainFrame::*create)());
    // Shows an analysis window above the frame and leaves the keyboard with the table.
    void ShowBesideTable(QPointer<QWidget>& window, QWidget* (CMainFrame::*create)());
    QWidget* CreateSortDialog();
    QWidget* CreateDevelopmentWindow();
    QWidget* CreateOddsWindow();

    // Race choice, applied once a list's choice differs from the document's.
    void CheckVenueList();
    void CheckRaceList();
    void ApplyVenueChoice();
    void ApplyRaceChoice();
    void ShowBand(QWidget* band, bool shown);
    void UpdateCaption();

    // The day, read only: the document's writable day would make it index its races again.
    const RaceDay& Day() const;

    // The files of the day just loaded (justRead) or of the day as it is now, watched when
    // the user has it so.
    void WatchDay(bool justRead);
    // What the readings of one idle moment did, for the status bar.
    struct ReloadReport {
        QStringList read;  // the names of the files read
        int places = 0;    // the cells changed
        bool raceGone = false;
        QString failure;  // the last reading that failed, said
    };
    void ReloadPendingFiles();
    void ReloadDayFile(int type, ReloadReport& report);
    void ShowReloadReport(const ReloadReport& report);

    CNuvraDoc& doc_;
    SettingsStore& settings_;
    FileDialogs desktopDialogs_;
    FileDialogs* dialogs_ = &desktopDialogs_;
    CNuvraView* view_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    CRaceChoiceBar* raceChoiceBar_ = nullptr;
    CRaceInfoBar* raceInfoBar_ = nullptr;
    QLabel* readyLabel_ = nullptr;
    QLabel* reloadLabel_ = nullptr;  // what the last reading again did, until the next load
    std::map<Place, QMenu*> menus_;  // the menu bar's menus and the shared context menus
    std::map<int, QAction*> actions_;
    std::unique_ptr<QPrinter> printer_;      // made when first needed: it asks the print system
    std::optional<QRect> placementAtClose_;  // read as the window closed
    int previewPages_ = 0;  // "Settings"/"PreviewPages"; written at exit when not 0
    std::string captionTitle_;
    bool captionShown_ = false;
    // Set while a load or a race change runs: their message boxes spin the event loop, and the
    // idle pass must not start another change meanwhile.
    bool busy_ = false;
    struct BusyScope {
        BusyScope(CMainFrame& frame, bool waitCursor = true);
        ~BusyScope();
        CMainFrame& frame;
        bool wasBusy;
        bool waitCursor;
    };

    bool dataLoaded_ = false;
    bool watchFiles_ = true;
    CDayWatcher* dayWatcher_ = nullptr;
    std::vector<WatchedFile> dayFiles_;  // as the last load found them; awaited ones stay so
    unsigned pendingReloads_ = 0;        // one bit per file type settled and not yet read
    bool raceChoiceShown_ = true;
    bool raceInfoShown_ = false;
    bool reopenAtStart_ = true;  // "Archive"/"ReopenAtStart", read once
    std::int16_t quinellaForm_ = 1;
    // The analysis windows, made on first use and kept until the frame goes.
    QPointer<QWidget> sortDialog_;
    QPointer<QWidget> developmentWindow_;
    QPointer<QWidget> oddsWindow_;
    // The archive: its last walk, the index's child (made at the first need), the day list.
    std::shared_ptr<ArchiveScan> scan_;
    CSeasonIndexChild* indexChild_ = nullptr;
    bool painted_ = false;            // the window's first paint has come
    bool indexAfterPainted_ = false;  // the start's index update waits for it
    QPointer<CDlgDayList> dayList_;
    QPointer<CDlgWatchList> watchList_;
    QPointer<CDlgHorseHistory> horseHistory_;
    QPointer<CDlgScorecard> scorecard_;
    UserStore* scorecardStore_ = nullptr;
    UserStore* historyStore_ = nullptr;  // the store the history window was made on
    ToolWindowPlace developmentPlace_{settings_, "DevelopmentWindow"};
    ToolWindowPlace oddsPlace_{settings_, "OddsWindow"};
    // The day's races by post time, made again after the race or its data changed.
    std::vector<DayRaceEntry> postOrder_;
    bool postOrderStale_ = true;
    QPointer<CDlgMarkList> markList_;
    bool printingAll_ = false;  // the races are chosen in turn for their sheets

    // Shows the race memo in the race-info band whenever the race or the notes change, and the
    // column set's name when the columns change.
    struct RaceMemoView : DocView {
        explicit RaceMemoView(CMainFrame& f) : frame(f) {}
        void OnUpdate(DocChange change) override;
        int UpdateOrder() const override { return 2; }
        CMainFrame& frame;
    };
    RaceMemoView raceMemoView_{*this};
};
