// Watching the open day's files, and reading one again once it has changed, where the user is.
#include <QApplication>
#include <QLabel>
#include <QTime>
#include <algorithm>
#include <utility>

#include "data/DataArchive.h"
#include "data/FileError.h"
#include "data/FileNames.h"
#include "document/NuvraDoc.h"
#include "qt/QtText.h"
#include "settings/DataFileNames.h"
#include "shell/DayWatcher.h"
#include "shell/MainFrame.h"
#include "shell/RaceInfoBar.h"
#include "table/NuvraView.h"

namespace {

// What the status bar says of a reading that failed; what was loaded stays.
QString ReloadFailureText(const DataReload& reload, const std::string& path) {
    const QString name = ShownPath(FileName(path));
    if (reload.noRecords)
        return QStringLiteral("%1 にﾃﾞｰﾀがありません。読みこんであったﾃﾞｰﾀのままです。").arg(name);
    if (reload.cause == FileErrorCause::FileChanged)
        return QStringLiteral("%1 は書きこみ中です。書きおわったら読みなおします。").arg(name);
    return FromSjis(FileErrorMessage(reload.cause, FileName(path))) +
           QStringLiteral("読みこんであったﾃﾞｰﾀのままです。");
}

}  // namespace

void CMainFrame::WatchDay(bool justRead) {
    if (justRead) {
        view_->ClearChanges();
        reloadLabel_->clear();
        reloadLabel_->setToolTip(QString());
        pendingReloads_ = 0;
        dayFiles_.clear();
        if (dataLoaded_ && Day().runnerDataLoaded) dayFiles_ = DayFilesToWatch(Day());
    }
    if (!dayWatcher_) {
        if (dayFiles_.empty()) return;  // made when a day is first loaded
        dayWatcher_ = new CDayWatcher(this);
        dayWatcher_->setObjectName(QStringLiteral("dayWatcher"));
        connect(dayWatcher_, &CDayWatcher::fileSettled, this, &CMainFrame::OnDayFileSettled);
        if (!watchFiles_) dayWatcher_->Pause();
    }
    std::vector<CDayWatcher::File> files;
    for (const WatchedFile& file : dayFiles_) {
        // A member of an archive changes with its archive, which is what the system can watch.
        const std::optional<ArchivePath> member = SplitArchivePath(file.path);
        files.push_back({file.type, member ? member->archive : file.path});
    }
    dayWatcher_->Watch(files, justRead);
}

void CMainFrame::OnToggleWatchFiles() {
    watchFiles_ = !watchFiles_;
    settings_.SetInt("Settings", "WatchFiles", watchFiles_ ? 1 : 0);
    if (dayWatcher_) {
        if (watchFiles_)
            dayWatcher_->Resume();
        else
            dayWatcher_->Pause();
    }
    if (!watchFiles_) pendingReloads_ = 0;
    UpdateCommandStates();
}

void CMainFrame::OnDayFileSettled(int type) {
    if (type < 0 || type >= kFileTypeCount) return;
    pendingReloads_ |= 1u << type;
    ReloadPendingFiles();
}

void CMainFrame::ReloadPendingFiles() {
    if (!pendingReloads_) return;
    // Not under a dialog, a menu or an open list (a memo being written belongs to its row):
    // the idle moment after it closes reads the files.
    if (busy_ || QApplication::activeModalWidget() || QApplication::activePopupWidget()) return;
    const unsigned types = std::exchange(pendingReloads_, 0);
    if (!watchFiles_ || !dataLoaded_) return;
    ReloadReport report;
    for (int type : {kKya, kJo, kTy, kOz, kBa})
        if (types & (1u << type)) ReloadDayFile(type, report);
    ShowReloadReport(report);
    UpdateCommandStates();
}

void CMainFrame::ReloadDayFile(int type, ReloadReport& report) {
    const auto file = std::find_if(dayFiles_.begin(), dayFiles_.end(),
                                   [&](const WatchedFile& f) { return f.type == type; });
    if (file == dayFiles_.end()) return;
    bool arrived = false;
    if (file->awaited) {
        if (!TakeArrivedFile(doc_, *file)) return;  // not there, or not yet a file
        arrived = true;
    } else if (!Day().fileEnabled[type] ||
               Day().dataPaths.ForType(static_cast<FileType>(type)) != file->path) {
        return;  // the settings name other files since the load; the next load watches them
    }
    BusyScope busy(*this, false);
    view_->BeginReading();
    const DataReload reload = doc_.ReloadDataFile(type);
    const int places = view_->EndReading();
    if (!reload.read) {
        if (arrived) doc_.Day().fileEnabled[type] = false;  // awaited again
        // Caught while being written: once more when it has been still again, quietly.
        if (reload.cause == FileErrorCause::FileChanged && dayWatcher_ && dayWatcher_->Retry(type))
            return;
        report.failure = ReloadFailureText(reload, file->path);
        return;
    }
    file->awaited = false;
    report.read << ShownPath(FileName(file->path));
    report.places += places;
    report.raceGone = report.raceGone || !reload.sameRace;
    if (type == kKya || !reload.sameRace) ShowDocumentChoice();
    if (arrived && type == kBa) {
        // As a load that found it: the band shows the race's programme.
        raceInfoShown_ = true;
        ShowBand(raceInfoBar_, true);
    }
    if (Day().fileEnabled[kBa] && (type == kBa || type == kKya || !reload.sameRace))
        ShowRaceDescription();
    UpdateCaption();
}

void CMainFrame::ShowReloadReport(const ReloadReport& report) {
    QStringList parts;
    if (!report.read.isEmpty()) {
        QString text =
            report.read.join(QStringLiteral("、")) + QStringLiteral(" を読みなおしました");
        if (report.raceGone)
            text += QStringLiteral(" (表示していたレースがなくなりました)");
        else if (report.places == 0)
            text += QStringLiteral(" (変わった値はありません)");
        else
            text += QStringLiteral(" (%1 か所が変わりました)").arg(report.places);
        parts << text;
    }
    if (!report.failure.isEmpty()) parts << report.failure;
    if (parts.isEmpty()) return;  // a reading caught while the file was written comes again
    reloadLabel_->setText(QTime::currentTime().toString(QStringLiteral("HH:mm ")) +
                          parts.join(QStringLiteral(" ")));
    reloadLabel_->setToolTip(reloadLabel_->text());
}
