// The horse across days: the note on it, the watch list, and opening one of its runs.
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QStatusBar>
#include <algorithm>
#include <cstdio>

#include "analysis/DlgHorseHistory.h"
#include "analysis/DlgWatch.h"
#include "analysis/DlgWatchList.h"
#include "document/NuvraDoc.h"
#include "qt/QtText.h"
#include "qt/RgbColour.h"
#include "season/SeasonDbReader.h"
#include "season/WatchRuns.h"
#include "settings/ArchiveSettings.h"
#include "shell/MainFrame.h"
#include "shell/RaceChoiceBar.h"
#include "shell/SeasonIndexChild.h"
#include "table/DlgNoteEdit.h"
#include "table/NuvraView.h"

namespace {

// The race list's sign of a race with watched horses: a dot in each kind's colour, up to three.
QIcon WatchedRaceIcon(const std::vector<QColor>& colours) {
    QPixmap icon(16, 16);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 40, 40), 1));
    // Only the first three colours are drawn; further horses show in the tooltip alone.
    const int n = static_cast<int>(std::min<std::size_t>(colours.size(), 3));
    for (int i = 0; i < n; ++i) {
        painter.setBrush(colours[i]);
        // A single dot is larger and centred: 10 wide from 3, leaving 3 on each side of the 16.
        // Several are 7 wide, set 5 apart and alternately high and low, so the first two start at
        // (1, 2) and (6, 8) and barely touch.
        const int size = n == 1 ? 10 : 7;
        const int x = n == 1 ? 3 : 1 + i * 5;
        const int y = n == 1 ? 3 : (i % 2 ? 8 : 2);
        painter.drawEllipse(QRect(x, y, size, size));
    }
    return QIcon(icon);
}

}  // namespace

// The note belongs to the horse's code, so a row without a code has nothing to attach it to and
// the command does nothing.
void CMainFrame::OnHorseNote() {
    const int row = view_->CurrentRow();
    if (!RaceShown() || doc_.HorseCodeOf(row).empty()) return;
    const HorseNote* note = doc_.HorseNoteOf(row);
    const std::optional<QString> text = CDlgNoteEdit::Ask(
        this, QStringLiteral("馬の覚え書き - %1").arg(FromUtf8(doc_.HorseNameOf(row))),
        note ? QString::fromStdString(note->text) : QString());
    // No value means the dialog was cancelled and the note stays untouched. An emptied text is
    // still a value and is passed on to the document.
    if (text) doc_.SetHorseNote(row, text->toStdString());
    UpdateCommandStates();
}

void CMainFrame::OnWatchHorse() {
    const int row = view_->CurrentRow();
    if (!RaceShown() || doc_.HorseCodeOf(row).empty()) return;
    CDlgWatchHorse dialog(FromUtf8(doc_.HorseNameOf(row)), doc_.WatchKinds(), doc_.WatchedOf(row),
                          this);
    // An accepted dialog can answer Remove or Put; any other answer changes nothing. The row was
    // taken before the dialog opened and serves for both.
    if (dialog.exec() != QDialog::Accepted) return;
    if (dialog.Result() == CDlgWatchHorse::Answer::Remove)
        doc_.RemoveWatched(doc_.HorseCodeOf(row));
    else if (dialog.Result() == CDlgWatchHorse::Answer::Put)
        doc_.SetWatched(row, dialog.Kind(), dialog.Note().toStdString());
    // A hidden list needs no refill here, as OnWatchList fills it before showing it.
    if (watchList_ && watchList_->isVisible()) FillWatchList();
    UpdateCommandStates();
}

void CMainFrame::OnWatchList() {
    // Made on first use and kept, so the four connections below exist once. The handlers that
    // change the list go through the document and then refill the window from it.
    if (!watchList_) {
        watchList_ = new CDlgWatchList(this);
        connect(watchList_, &CDlgWatchList::runChosen, this,
                [this](const QString& date, int venue, int race, int horse) {
                    // A day whose files are gone says so where the user looks.
                    if (!OpenRun(ToUtf8(date), venue, race, horse))
                        watchList_->SetStatus(statusBar()->currentMessage());
                });
        connect(
            watchList_, &CDlgWatchList::removeRequested, this, [this](const QStringList& codes) {
                const QString question =
                    codes.size() == 1 ? QStringLiteral("選んだ馬を注目馬の一覧から外しますか?")
                                      : QStringLiteral("選んだ %1 頭を注目馬の一覧から外しますか?")
                                            .arg(codes.size());
                if (QMessageBox::question(watchList_, watchList_->windowTitle(), question) !=
                    QMessageBox::Yes)
                    return;
                for (const QString& code : codes) doc_.RemoveWatched(ToUtf8(code));
                FillWatchList();
            });
        connect(watchList_, &CDlgWatchList::kindChangeRequested, this,
                [this](const QStringList& codes, int kind) {
                    // Each code is looked up afresh, since PutWatched may alter the list between
                    // rounds. A horse no longer in it is skipped, and the rest of its record is
                    // kept by changing only the kind in a copy.
                    for (const QString& code : codes) {
                        auto it = doc_.WatchList().find(ToUtf8(code));
                        if (it == doc_.WatchList().end()) continue;
                        WatchedHorse changed = it->second;
                        changed.kind = kind;
                        doc_.PutWatched(changed);
                    }
                    FillWatchList();
                });
        connect(watchList_, &CDlgWatchList::kindsEditRequested, this, [this] {
            CDlgWatchKinds dialog(doc_.WatchKinds(), watchList_);
            if (dialog.exec() == QDialog::Accepted) doc_.SetWatchKinds(dialog.Kinds());
            FillWatchList();
        });
    }
    doc_.ReloadNotes();  // another window may have changed the list
    // Started before the fill but not waited for: the fill shows what the index holds now, and
    // OnIndexUpdated fills a visible list again when the update is done.
    UpdateArchiveIndex();
    FillWatchList();
    watchList_->show();
    watchList_->raise();
    watchList_->activateWindow();
}

// Rows come from the document and the runs from the season index. If the index can't be read the
// horses are still listed, with last and next runs empty and the reason in the status text.
void CMainFrame::FillWatchList() {
    if (!watchList_) return;
    std::vector<WatchListRow> rows;
    std::vector<std::string> codes;
    for (const auto& [code, horse] : doc_.WatchList()) {
        rows.push_back({horse, {}, {}});
        codes.push_back(code);
    }
    // The runs around the open day, else around today.
    const std::string date = !doc_.RaceDate().empty()
                                 ? doc_.RaceDate()
                                 : ToUtf8(QDate::currentDate().toString(Qt::ISODate));
    QString status;
    SeasonDbReader index;
    // The empty list is tested first, so the index isn't opened for nothing. After it come an
    // index that won't open, a successful search and a failed one, each with its own status text.
    if (rows.empty()) {
        status = QStringLiteral(
            "注目馬はいません。表で馬を選び、W (または右ｸﾘｯｸの「注目馬に入れる...」) "
            "で入れてください。");
    } else if (!IndexChild().OpenReader(index)) {
        status =
            LoadArchiveFolders(settings_).empty()
                ? QStringLiteral("前走・次走は、設定の「ﾃﾞｰﾀの保存場所...」を指定すると探せます。")
                : QStringLiteral("前走・次走: ﾃﾞｰﾀの保存場所の索引を読めません。");
    } else if (const auto runs = FindLastAndNextRuns(index, codes, date)) {
        for (WatchListRow& row : rows) {
            // A horse the index has no runs for keeps its empty last and next fields.
            auto it = runs->find(row.horse.code);
            if (it == runs->end()) continue;
            row.last = it->second.last;
            row.next = it->second.next;
        }
        status = QStringLiteral("前走・次走は %1 を基準に、ﾃﾞｰﾀの保存場所から探しています。")
                     .arg(QString::fromStdString(date));
    } else {
        status = QStringLiteral("前走・次走: 索引を読めません (%1)")
                     .arg(QString::fromStdString(index.Error().japanese));
    }
    watchList_->SetRows(rows, doc_.WatchKinds());
    watchList_->SetStatus(status);
}

// Opens the day if needed, then the venue, race and horse. On false the reason is already in the
// main window's status bar, which the watch list's handler copies into its own window.
bool CMainFrame::OpenRun(const std::string& date, int venue, int race, int horse) {
    // A day already open is not read again; only the race and row change.
    if (date != doc_.RaceDate() || !dataLoaded_) {
        if (!OpenArchiveDate(date)) return false;
    }
    char venueCode[8], raceLabel[8];
    // Venue 5 becomes "05:" and race 7 becomes "07R". The venue's number is only the start of its
    // entry in the list, so it is matched as a prefix, and the full entry text then goes to
    // ShowDayRace.
    std::snprintf(venueCode, sizeof venueCode, "%02d:", venue);
    std::snprintf(raceLabel, sizeof raceLabel, "%02dR", race);
    QComboBox* venues = raceChoiceBar_->VenueList();
    int at = -1;
    for (int i = 0; i < venues->count(); ++i)
        if (venues->itemText(i).startsWith(QLatin1String(venueCode))) at = i;
    if (at < 0) {
        SetStatusText(QStringLiteral("%1 に場 %2 のﾚｰｽはありません")
                          .arg(QString::fromStdString(date))
                          .arg(venue));
        return false;
    }
    ShowDayRace({ToUtf8(venues->itemText(at)), raceLabel});
    // Row numbers are tenfold here too: horse 12 is looked for as 120. If no row matches, the
    // current row is left alone and the run still counts as opened.
    for (std::size_t row = 0; row < doc_.Rows().size(); ++row)
        if (doc_.Rows()[row].horseNumber == horse * 10) {
            view_->SetCurrentRow(static_cast<int>(row));
            break;
        }
    raise();
    activateWindow();
    view_->setFocus();
    UpdateCommandStates();
    return true;
}

// Puts an icon and a tooltip on each race in the race list that has watched horses. The items'
// data holds the race label as bytes, which is the key of the document's map.
void CMainFrame::MarkWatchedRaces() {
    QComboBox* races = raceChoiceBar_->RaceList();
    const auto watched = dataLoaded_ ? doc_.WatchedByRace()
                                     : std::map<std::string, std::vector<const WatchedHorse*>>();
    for (int i = 0; i < races->count(); ++i) {
        const QByteArray label = races->itemData(i).toByteArray();
        auto it = watched.find(std::string(label.constData(), label.size()));
        // Icon and tooltip are cleared explicitly: an item keeps its old ones after its last
        // watched horse is removed or the day is gone.
        if (it == watched.end()) {
            races->setItemIcon(i, QIcon());
            races->setItemData(i, QVariant(), Qt::ToolTipRole);
            continue;
        }
        std::vector<QColor> colours;
        QStringList names;
        // One colour is added per horse, not per kind, so two horses of the same kind give two
        // equal dots.
        for (const WatchedHorse* horse : it->second) {
            // A horse may carry a kind that is not in the list of kinds; it is then shown grey
            // with "?" for the name.
            const WatchKind* kind = FindWatchKind(doc_.WatchKinds(), horse->kind);
            colours.push_back(kind ? ToQColor(kind->colour) : QColor(Qt::gray));
            names << QStringLiteral("%1 (%2)").arg(
                QString::fromStdString(horse->horseName),
                kind ? QString::fromStdString(kind->name) : QStringLiteral("?"));
        }
        races->setItemIcon(i, WatchedRaceIcon(colours));
        races->setItemData(i, QStringLiteral("注目馬: ") + names.join(QStringLiteral("、")),
                           Qt::ToolTipRole);
    }
}

// Gives the document's store, or one static stand-by marked unavailable. Being static, it outlives
// the windows that hold a reference to it and has the same address at each call, which
// OnHorseHistory compares.
UserStore& CMainFrame::StoreForWindows() {
    // The windows need one; without the user's they read nothing.
    static MemoryUserStore none;
    none.state = StoreState::Unavailable;
    return doc_.Store() ? *doc_.Store() : none;
}

CDlgHorseHistory* CMainFrame::HorseHistory() const {
    return horseHistory_;
}

void CMainFrame::OnHorseHistory() {
    UserStore* store = &StoreForWindows();
    // The window holds the store it was made with, so a change of store means a new window. The
    // test below relies on horseHistory_ reading as null after the delete.
    if (horseHistory_ && historyStore_ != store) delete horseHistory_;
    if (!horseHistory_) {
        horseHistory_ = new CDlgHorseHistory(this, *store, &settings_);
        historyStore_ = store;
        connect(horseHistory_, &CDlgHorseHistory::openRunRequested, this,
                [this](const QString& date, int venue, int race, int horse) {
                    OpenRun(ToUtf8(date), venue, race, horse);
                });
    }
    // The path is in the file system's bytes, so it is decoded as a file name rather than as
    // UTF-8. It is set at each opening, also for a window kept from before.
    horseHistory_->SetIndexPath(QFile::decodeName(IndexChild().IndexPath().c_str()));
    // The index brought up to date (only changed days are read): the window reads it again
    // when that is done.
    UpdateArchiveIndex();
    horseHistory_->show();
    FollowCurrentHorse();
    horseHistory_->raise();
    // The table keeps the keyboard: the window follows its rows.
    activateWindow();
    view_->setFocus();
}

// Shows the horse of the table's current row in the history window. OnIndexUpdated calls it too,
// so it must cope with there being no window, no race or no row.
void CMainFrame::FollowCurrentHorse() {
    if (!horseHistory_) return;
    const int row = view_->CurrentRow();
    // The row is checked against both ends before it is used. When it is out of range, empty texts
    // are sent, so the window does not go on showing the previous horse.
    const bool shown = RaceShown() && row >= 0 && row < static_cast<int>(doc_.Rows().size());
    horseHistory_->ShowHorse(shown ? doc_.HorseCodeOf(row) : std::string(),
                             shown ? doc_.HorseNameOf(row) : std::string());
}
