// The fan's archive of days in the main window: the archive folders, the index's child
// process, the day list, the days before and after the open one, the recent days and the
// start's reopening.
#include <sys/stat.h>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <memory>

#include "analysis/DlgDayList.h"
#include "analysis/DlgScorecard.h"
#include "analysis/DlgWatchList.h"
#include "data/DataArchive.h"
#include "data/FileNames.h"
#include "document/NuvraDoc.h"
#include "qt/QtText.h"
#include "season/ArchiveDays.h"
#include "season/DayList.h"
#include "season/SeasonDbReader.h"
#include "season/SeasonIndex.h"
#include "settings/ArchiveSettings.h"
#include "settings/DlgArchiveFolders.h"
#include "shell/MainFrame.h"
#include "shell/RaceChoiceBar.h"
#include "shell/RaceInfoBar.h"
#include "shell/SeasonIndexChild.h"

namespace {

bool Exists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

// The day as it can be opened now: the types whose file (or its archive) is gone are left
// out; none when the runner file is gone.
std::optional<ArchiveDay> DayAsThere(const ArchiveDay& day) {
    ArchiveDay there = day;
    for (std::optional<DayFile>& file : there.files)
        if (file && !Exists(file->archive.empty() ? file->path : file->archive)) file.reset();
    if (!there.Runner()) return std::nullopt;
    return there;
}

// "2026-12-19 (土)"
QString DateShown(const std::string& date) {
    const std::string weekday = WeekdayText(date);
    return weekday.empty()
               ? QString::fromStdString(date)
               : QStringLiteral("%1 (%2)").arg(QString::fromStdString(date), FromUtf8(weekday));
}

}  // namespace

CDlgDayList* CMainFrame::DayList() const {
    return dayList_.data();
}

void CMainFrame::StartUp(bool dayNamed) {
    if (!dayNamed && reopenAtStart_) ReopenLastDay();
    // Only folders the fan named are walked at start: without them the start stays as it was.
    if (LoadArchiveFolders(settings_).empty()) return;
    // The child's start and its walk of the folders would share the processor with the first
    // paint (a quarter more time to it on one processor): it waits for the paint.
    if (painted_)
        UpdateArchiveIndex();
    else
        indexAfterPainted_ = true;
}

bool CMainFrame::ReopenLastDay() {
    const std::vector<RecentDay> days = LoadRecentDays(settings_);
    if (days.empty()) return false;
    return OpenRecentDay(days.front().date, days.front().runnerPath);
}

bool CMainFrame::OpenRecentDay(const std::string& date, const std::string& runnerPath) {
    if (scan_) {
        const ArchiveDay* day = scan_->Find(date);
        if (day && day->Runner() && day->Runner()->path == runnerPath) return OpenArchiveDay(*day);
    }
    if (!FileExists(runnerPath)) {
        // A member of an archive: the archive alone is walked for the day.
        if (const std::optional<ArchivePath> member = SplitArchivePath(runnerPath);
            member && Exists(member->archive)) {
            const ArchiveScan walked = ScanArchive({member->archive});
            if (const ArchiveDay* day = walked.Find(date)) return OpenArchiveDay(*day);
        }
        SetStatusText(QStringLiteral("%1 のﾌｧｲﾙが見つかりません (%2)")
                          .arg(DateShown(date), ShownPath(runnerPath)));
        return false;
    }
    // Read before the day is opened: opening it notes its first race as shown.
    const std::optional<DayRace> race = LastRaceOf(settings_, date);
    if (!OpenDay(runnerPath)) return false;
    if (race) ShowDayRace(*race);
    return true;
}

bool CMainFrame::OpenArchiveDay(const ArchiveDay& day) {
    const std::optional<ArchiveDay> there = DayAsThere(day);
    if (!there) {
        SetStatusText(QStringLiteral("%1 のﾌｧｲﾙが見つかりません").arg(DateShown(day.date)));
        if (dayList_) dayList_->MarkGone(day.date);
        return false;
    }
    const std::optional<DayRace> race = LastRaceOf(settings_, day.date);
    bool read = false;
    {
        BusyScope busy(*this);
        read = LoadArchiveDay(doc_, *there);
        AfterDayLoaded(read);
        if (read && race) ShowDayRace(*race);
    }
    WatchDay(true);
    UpdateCommandStates();
    return read;
}

bool CMainFrame::OpenArchiveDate(const std::string& date) {
    if (!scan_) ScanArchiveFolders();
    if (const ArchiveDay* day = scan_->Find(date)) return OpenArchiveDay(*day);
    SetStatusText(QStringLiteral("%1 はﾃﾞｰﾀの保存場所にありません").arg(DateShown(date)));
    if (dayList_) dayList_->MarkGone(date);
    return false;
}

void CMainFrame::AfterDayLoaded(bool read) {
    if (read) dataLoaded_ = true;
    // As after the settings sheet: the race-info band follows the programme file.
    raceInfoShown_ = Day().fileEnabled[kBa];
    ShowBand(raceInfoBar_, raceInfoShown_);
    RefreshRaceChoice();
    if (read) NoteOpenedDay();
}

void CMainFrame::NoteOpenedDay() {
    if (doc_.RaceDate().empty()) return;
    NoteRecentDay(settings_, {doc_.RaceDate(), Day().dataPaths[PathSlot::Kya]});
    FillRecentDaysMenu();
    if (dayList_) dayList_->ChooseDate(doc_.RaceDate());
}

void CMainFrame::NoteShownRace() {
    if (!dataLoaded_ || doc_.RaceDate().empty() || doc_.SelectedRaceText().empty()) return;
    NoteLastRace(
        settings_, doc_.RaceDate(),
        {ToUtf8(FromSjis(doc_.SelectedVenueText())), ToUtf8(FromSjis(doc_.SelectedRaceText()))});
}

void CMainFrame::ShowDayRace(const DayRace& race) {
    QComboBox* venues = raceChoiceBar_->VenueList();
    const int venue = venues->findText(FromUtf8(race.venue));
    if (venue < 0) return;
    if (venue != venues->currentIndex()) {
        venues->setCurrentIndex(venue);
        ApplyVenueChoice();
    }
    QComboBox* races = raceChoiceBar_->RaceList();
    const int at = races->findText(FromUtf8(race.race));
    if (at >= 0 && at != races->currentIndex()) {
        races->setCurrentIndex(at);
        ApplyRaceChoice();
    }
}

std::vector<std::string> CMainFrame::ArchiveFolders() {
    return ArchiveFoldersOrDefault(settings_, Day().dataPaths[PathSlot::Kya]);
}

const ArchiveScan& CMainFrame::ScanArchiveFolders() {
    // The archives the index has listed are not listed again while unchanged.
    ArchiveScanOptions options;
    SeasonDbReader index;
    if (index.Open(IndexChild().IndexPath()))
        options = WithKnownArchives(options, index.Archives().value_or(std::vector<ArchiveFile>()));
    scan_ = std::make_shared<ArchiveScan>(ScanArchive(ArchiveFolders(), options));
    return *scan_;
}

CSeasonIndexChild& CMainFrame::IndexChild() {
    if (!indexChild_) {
        indexChild_ = new CSeasonIndexChild(this);
        connect(indexChild_, &CSeasonIndexChild::statusChanged, this, [this](const QString& text) {
            SetStatusText(text);
            if (dayList_) dayList_->SetStatus(text);
        });
        connect(indexChild_, &CSeasonIndexChild::indexUpdated, this, &CMainFrame::OnIndexUpdated);
    }
    return *indexChild_;
}

void CMainFrame::UpdateArchiveIndex() {
    indexAfterPainted_ = false;
    const std::vector<std::string> folders = ArchiveFolders();
    if (folders.empty()) {
        if (dayList_)
            dayList_->SetStatus(
                QStringLiteral("ﾃﾞｰﾀの保存場所を、設定の「ﾃﾞｰﾀの保存場所...」で指定して下さい"));
        return;
    }
    IndexChild().Update(folders);
}

void CMainFrame::OnIndexUpdated() {
    if (dayList_ && dayList_->isVisible()) FillDayList();
    // The windows that read the index read it again.
    if (watchList_ && watchList_->isVisible()) FillWatchList();
    if (scorecard_ && scorecard_->isVisible()) scorecard_->Refresh();
    FollowCurrentHorse();
}

void CMainFrame::FillDayList() {
    const ArchiveScan& scan = ScanArchiveFolders();
    std::vector<DayListRow> rows = DayListRows(scan);
    PutNoteCounts(rows, doc_.NoteCountsByDay());
    SeasonDbReader index;
    if (IndexChild().OpenReader(index) &&
        !CompleteFromIndex(rows, scan, index, IndexChild().Aliases()) &&
        index.Error().english.find(" is damaged") != std::string::npos)
        IndexChild().Distrust();
    dayList_->SetRows(rows, doc_.RaceDate());
}

void CMainFrame::OnDayList() {
    if (!dayList_) {
        dayList_ = new CDlgDayList(this);
        connect(dayList_, &CDlgDayList::dayChosen, this,
                [this](const QString& date) { OpenArchiveDate(ToUtf8(date)); });
    }
    // The index's child first: a folder named only now gets its link before the list reads.
    UpdateArchiveIndex();
    FillDayList();
    dayList_->show();
    dayList_->raise();
    dayList_->activateWindow();
}

void CMainFrame::OpenNeighbourDay(int step) {
    const std::string date = doc_.RaceDate();
    if (date.empty()) return;
    const ArchiveDay* day = NeighbourDay(ScanArchiveFolders(), date, step);
    if (!day) {
        SetStatusText(step < 0 ? QStringLiteral("前の開催日はありません")
                               : QStringLiteral("次の開催日はありません"));
        return;
    }
    OpenArchiveDay(*day);
}

void CMainFrame::OnPreviousDay() {
    OpenNeighbourDay(-1);
}

void CMainFrame::OnNextDay() {
    OpenNeighbourDay(1);
}

void CMainFrame::OnArchiveFolders() {
    const std::optional<std::vector<std::string>> chosen =
        CDlgArchiveFolders::Ask(this, ArchiveFolders(), *dialogs_);
    if (!chosen) return;
    const bool changed = *chosen != LoadArchiveFolders(settings_);
    SaveArchiveFolders(settings_, *chosen);
    scan_.reset();
    if (!changed) return;
    UpdateArchiveIndex();
    if (dayList_ && dayList_->isVisible()) FillDayList();
}

void CMainFrame::OnReopenAtStart() {
    reopenAtStart_ = !reopenAtStart_;
    SetReopensAtStart(settings_, reopenAtStart_);
    UpdateCommandStates();
}

void CMainFrame::FillRecentDaysMenu() {
    QMenu* menu = Menu(Place::RecentDaysMenu);
    // Later, not now: the entry that opened a day may be the one being triggered.
    for (QAction* action : menu->actions()) {
        menu->removeAction(action);
        action->deleteLater();
    }
    const std::vector<RecentDay> days = LoadRecentDays(settings_);
    if (days.empty()) {
        QAction* none = menu->addAction(QStringLiteral("(なし)"));
        none->setObjectName(QStringLiteral("actionNoRecentDay"));
        none->setEnabled(false);
        return;
    }
    for (std::size_t i = 0; i < days.size(); ++i) {
        const RecentDay& day = days[i];
        QAction* action = menu->addAction(
            QStringLiteral("&%1 %2  %3")
                .arg(i + 1)
                .arg(DateShown(day.date), ShownPath(FileName(day.runnerPath))));
        action->setObjectName(QStringLiteral("actionRecentDay%1").arg(i + 1));
        action->setStatusTip(ShownPath(day.runnerPath));
        connect(action, &QAction::triggered, this,
                [this, day] { OpenRecentDay(day.date, day.runnerPath); });
    }
}
