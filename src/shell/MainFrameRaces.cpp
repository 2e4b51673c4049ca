// The venue and race lists of the main window and the race description in its bars.
#include <QAbstractItemView>
#include <QByteArray>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <optional>

#include "document/NuvraDoc.h"
#include "qt/QtText.h"
#include "race/RaceChoice.h"
#include "shell/MainFrame.h"
#include "shell/RaceChoiceBar.h"
#include "shell/RaceInfoBar.h"

namespace {

// Each entry keeps its Shift-JIS text as data: the document compares bytes, and the idle check
// needs no conversion.
void FillList(QComboBox* list, const std::vector<std::string>& texts) {
    const QSignalBlocker blocker(list);
    list->clear();
    for (const std::string& text : texts)
        list->addItem(FromSjis(text), QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    if (list->count() > 0) list->setCurrentIndex(0);
}

std::optional<std::string> SelectedText(const QComboBox* list) {
    const int index = list->currentIndex();
    if (index < 0) return std::nullopt;
    const QByteArray bytes = list->itemData(index).toByteArray();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

bool SelectedTextIs(const QComboBox* list, const std::string& text) {
    const QByteArray bytes = list->itemData(list->currentIndex()).toByteArray();
    return QByteArrayView(bytes) == QByteArrayView(text.data(), qsizetype(text.size()));
}

// Selects the entry of that text, if the list has one, without telling anybody.
void SelectText(QComboBox* list, const std::string& text) {
    const QSignalBlocker blocker(list);
    const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
    const int index = list->findData(bytes);
    if (index >= 0) list->setCurrentIndex(index);
}

bool DropDownOpen(const QComboBox* list) {
    return list->view() && list->view()->isVisible();
}

void ShowText(QLineEdit* box, const std::string& sjis) {
    box->setText(FromSjis(sjis));
    box->setCursorPosition(0);  // long lines scroll sideways from their start
}

}  // namespace

void CMainFrame::FillVenueList() {
    FillList(raceChoiceBar_->VenueList(), VenueListOrder(Day().venueNames));
}

void CMainFrame::FillRaceList() {
    FillList(raceChoiceBar_->RaceList(), RaceListOrder(doc_.RaceLabels()));
    MarkWatchedRaces();
}

void CMainFrame::ShowDocumentChoice() {
    BusyScope busy(*this, false);
    FillVenueList();
    SelectText(raceChoiceBar_->VenueList(), doc_.SelectedVenueText());
    FillRaceList();
    SelectText(raceChoiceBar_->RaceList(), doc_.SelectedRaceText());
}

void CMainFrame::RefreshRaceChoice() {
    BusyScope busy(*this, false);
    FillVenueList();
    ApplyVenueChoice();  // the first venue, at its first race
}

void CMainFrame::CheckVenueList() {
    const QComboBox* venues = raceChoiceBar_->VenueList();
    if (busy_ || !dataLoaded_ || venues->currentIndex() < 0) return;
    if (SelectedTextIs(venues, doc_.SelectedVenueText()) || DropDownOpen(venues)) return;
    ApplyVenueChoice();
}

void CMainFrame::CheckRaceList() {
    const QComboBox* races = raceChoiceBar_->RaceList();
    if (busy_ || !dataLoaded_ || races->currentIndex() < 0) return;
    if (SelectedTextIs(races, doc_.SelectedRaceText()) || DropDownOpen(races)) return;
    ApplyRaceChoice();
}

void CMainFrame::ApplyVenueChoice() {
    BusyScope busy(*this, false);
    // A new venue always starts at its first race, which the refilled list then shows.
    doc_.ChooseVenue(SelectedText(raceChoiceBar_->VenueList()));
    FillRaceList();
    if (Day().fileEnabled[kBa]) ShowRaceDescription();
    UpdateCaption();
    NoteShownRace();
}

void CMainFrame::ApplyRaceChoice() {
    BusyScope busy(*this, false);
    doc_.ChooseRace(SelectedText(raceChoiceBar_->RaceList()));
    if (Day().fileEnabled[kBa]) ShowRaceDescription();
    UpdateCaption();
    NoteShownRace();
}

void CMainFrame::ShowRaceDescription() {
    int index = 0;
    if (!doc_.FindRaceProgram(index)) return;  // the boxes keep what they show
    std::string text;
    if (doc_.ComposeStartLine(index, text)) ShowText(raceChoiceBar_->RaceName(), text);
    text.clear();
    if (doc_.ComposeCourseText(index, text)) ShowText(raceInfoBar_->TrackBox(), text);
    text.clear();
    if (doc_.ComposeConditionText(index, text)) ShowText(raceInfoBar_->ConditionsBox(), text);
}
