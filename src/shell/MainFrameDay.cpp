// Moving through the day: the next and previous venue, the next start across the venues, a
// horse found by its name; the list of the day's marks with its printing of every race; one ◎
// per race; the bands' tab order.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

#include "analysis/DlgFindHorse.h"
#include "analysis/DlgMarkList.h"
#include "document/NuvraDoc.h"
#include "qt/QtText.h"
#include "settings/ArchiveSettings.h"
#include "settings/NoteSettings.h"
#include "shell/MainFrame.h"
#include "shell/RaceChoiceBar.h"
#include "shell/RaceInfoBar.h"
#include "table/NuvraView.h"

namespace {

// The text last searched for, offered again in the session.
QString lastFound;

// Builds the text for the status line. The venue is Shift-JIS while the label and post time are
// UTF-8, so each goes through its own conversion. The bracketed time is added only when the entry
// has one, so a race without a post time shows just venue and label.
QString RaceName(const DayRaceEntry& race) {
    QString name = FromSjis(race.venueText) + QLatin1Char(' ') + FromUtf8(race.raceLabel);
    if (!race.postTime.empty()) name += QStringLiteral(" (%1発走)").arg(FromUtf8(race.postTime));
    return name;
}

}  // namespace

// The day's races by post time are worked out once and kept until postOrderStale_ is set again,
// since NoteDayMoveStates asks for them at each state update. The caller gets a reference to the
// member itself, so it must not be held across anything that may cause a rebuild. With no day
// loaded the list is empty.
const std::vector<DayRaceEntry>& CMainFrame::PostOrder() {
    if (postOrderStale_) {
        postOrder_ = dataLoaded_ ? DayRacesByPostTime(doc_) : std::vector<DayRaceEntry>();
        postOrderStale_ = false;
    }
    return postOrder_;
}

void CMainFrame::NoteDayMoveStates(CommandState& state) {
    const QComboBox* venues = raceChoiceBar_->VenueList();
    const int venue = venues->currentIndex();
    // An empty choice has index -1, and -1 + 1 would pass the count test alone, hence the test for
    // venue >= 0. With three venues, index 2 is the last: 2 + 1 < 3 fails and the command is off.
    state.nextVenueEnabled = dataLoaded_ && venue >= 0 && venue + 1 < venues->count();
    state.previousVenueEnabled = dataLoaded_ && venue > 0;
    // Without rows there is no race to step from, so both post flags stay as the caller set them.
    if (dataLoaded_ && !doc_.Rows().empty()) {
        const auto& races = PostOrder();
        const std::string& v = doc_.SelectedVenueText();
        const std::string& r = doc_.SelectedRaceText();
        state.nextPostEnabled = NeighbourPostRace(races, v, r, 1).has_value();
        state.previousPostEnabled = NeighbourPostRace(races, v, r, -1).has_value();
    }
    state.oneHonmei = doc_.OneHonmeiPerRace();
}

void CMainFrame::OnNextVenue() {
    NeighbourVenue(1);
}

void CMainFrame::OnPreviousVenue() {
    NeighbourVenue(-1);
}

// The race of the same number at the other venue, as a fan compares the venues' main races;
// its first race where it has none.
void CMainFrame::NeighbourVenue(int step) {
    const QComboBox* venues = raceChoiceBar_->VenueList();
    const int at = venues->currentIndex() + step;
    // The current index is tested apart from the target: with nothing chosen, a step of 1 gives 0,
    // which would otherwise pass as a valid venue.
    if (!dataLoaded_ || busy_ || venues->currentIndex() < 0 || at < 0 || at >= venues->count())
        return;
    ShowDayRace({ToUtf8(venues->itemText(at)), ToUtf8(FromSjis(doc_.SelectedRaceText()))});
    UpdateCommandStates();
}

void CMainFrame::OnNextPost() {
    NeighbourPost(1);
}

void CMainFrame::OnPreviousPost() {
    NeighbourPost(-1);
}

void CMainFrame::NeighbourPost(int step) {
    if (!dataLoaded_ || busy_) return;
    // A copy, not the reference PostOrder returns: race below points into it and is read again
    // after ShowDayRace, when the kept list may have been rebuilt.
    const std::vector<DayRaceEntry> races = PostOrder();
    const std::optional<std::size_t> at =
        NeighbourPostRace(races, doc_.SelectedVenueText(), doc_.SelectedRaceText(), step);
    if (!at) {
        SetStatusText(step > 0 ? QStringLiteral("この日の最後の発走です")
                               : QStringLiteral("この日の最初の発走です"));
        return;
    }
    const DayRaceEntry& race = races[*at];
    ShowDayRace({ToUtf8(FromSjis(race.venueText)), race.raceLabel});
    SetStatusText((step > 0 ? QStringLiteral("次の発走: ") : QStringLiteral("前の発走: ")) +
                  RaceName(race));
    UpdateCommandStates();
}

void CMainFrame::OnFindHorse() {
    if (!dataLoaded_) return;
    CDlgFindHorse dialog(doc_, lastFound, this);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    // Kept after a cancelled search too, so the next dialog starts with the same text.
    lastFound = dialog.Text();
    const std::optional<HorseMatch> horse = chosen ? dialog.Chosen() : std::nullopt;
    if (!horse) return;
    ShowDayRace({ToUtf8(FromSjis(horse->race.venueText)), horse->race.raceLabel});
    // ShowDayRace comes first, because the rows searched are those of the race now shown. The rows
    // hold the horse number times ten: horse 7 is the row with 70.
    for (std::size_t row = 0; row < doc_.Rows().size(); ++row)
        if (doc_.Rows()[row].horseNumber == horse->horse * 10) {
            view_->SetCurrentRow(static_cast<int>(row));
            break;
        }
    view_->setFocus();
    UpdateCommandStates();
}

CDlgMarkList* CMainFrame::MarkList() const {
    return markList_;
}

void CMainFrame::OnMarkList() {
    // The window is made and connected once and then reused; connecting on each call would run the
    // handlers several times per signal.
    if (!markList_) {
        markList_ = new CDlgMarkList(this);
        LendKeys(markList_);
        // The signal carries numbers, but ShowDayRace needs texts, so the entry is looked up in
        // the day's list. The loop ends right after the race is shown, as that list may be rebuilt
        // by then.
        connect(markList_, &CDlgMarkList::raceChosen, this, [this](int venue, int race) {
            for (const DayRaceEntry& entry : PostOrder())
                if (entry.venue == venue && entry.race == race) {
                    ShowDayRace({ToUtf8(FromSjis(entry.venueText)), entry.raceLabel});
                    break;
                }
            raise();
            activateWindow();
            view_->setFocus();
            UpdateCommandStates();
        });
        connect(markList_, &CDlgMarkList::printRequested, this, &CMainFrame::PrintAllRaces);
    }
    doc_.ReloadNotes();  // another window may have set some
    // Shown before it is filled, because FillMarkList returns at once for a hidden window.
    markList_->show();
    FillMarkList();
    markList_->raise();
    markList_->activateWindow();
}

void CMainFrame::FillMarkList() {
    // A hidden list is filled when it is shown again.
    if (!markList_ || !markList_->isVisible() || printingAll_) return;
    markList_->SetRaces(dataLoaded_ ? DayMarks(doc_) : std::vector<RaceMarks>());
    // The first row's key is enough to name the race on screen for the list; an empty table leaves
    // the list without this call.
    if (!doc_.Rows().empty()) {
        const RunnerKey key = doc_.KeyOf(0);
        markList_->ShowRace(key.venue, key.race);
    }
}

void CMainFrame::PrintAllRaces(bool preview, bool onlyMarked) {
    if (!dataLoaded_ || busy_) return;
    std::vector<DayRaceEntry> races;
    // Takes the races in the order DayMarks gives them. With onlyMarked a race whose horses list
    // is empty is left out, and if none remains the status line says so and nothing is printed.
    for (const RaceMarks& race : DayMarks(doc_))
        if (!onlyMarked || !race.horses.empty()) races.push_back(race.race);
    if (races.empty()) {
        SetStatusText(QStringLiteral("印を付けたﾚｰｽはありません"));
        return;
    }
    if (preview)
        PreviewSheets(&races);
    else
        PrintWithDialog(&races);
    ShowRaceMemo();
    FillMarkList();
}

void CMainFrame::OnToggleOneHonmei() {
    doc_.SetOneHonmeiPerRace(!doc_.OneHonmeiPerRace());
    // The setting is read back from the document, so what is saved is what the document now holds.
    SetOneHonmeiPerRace(settings_, doc_.OneHonmeiPerRace());
    UpdateCommandStates();
}

void CMainFrame::SetUpDayCommands() {
    doc_.SetOneHonmeiPerRace(OneHonmeiPerRace(settings_));
    // The table, then the bands from left to right and top to bottom, and back to the table.
    QWidget* chain[] = {view_,
                        raceChoiceBar_->VenueList(),
                        raceChoiceBar_->RaceList(),
                        raceChoiceBar_->RaceName(),
                        raceInfoBar_->TrackBox(),
                        raceInfoBar_->ConditionsBox(),
                        raceInfoBar_->RaceMemoBox(),
                        raceInfoBar_->ColumnSetBox()};
    // setTabOrder links one pair at a time, so the loop starts at the second widget and joins each
    // to the one before it.
    for (std::size_t i = 1; i < std::size(chain); ++i) setTabOrder(chain[i - 1], chain[i]);
    // Goes through the command's own action, so the band's request does nothing while the command
    // is disabled.
    connect(raceInfoBar_, &CRaceInfoBar::raceMemoRequested, this, [this] {
        if (QAction* memo = Action(kIdRaceMemo); memo && memo->isEnabled()) memo->trigger();
    });
}
