/*
 * Asks for a horse by part of its name and hands back the chosen match. Each change of the text
 * runs Search, which refills matches_ and the list together; a list item carries only its index
 * into matches_, and Chosen turns that back into a match. The keyboard focus starts in the text
 * line, from where an event filter passes the vertical movement keys on to the list. Every way of
 * accepting ends in done, which refuses to close while nothing is chosen.
 */
#include "analysis/DlgFindHorse.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "qt/QtText.h"

namespace {
enum Column { kVenue, kRace, kNumber, kName, kTime, kColumns };
}  // namespace

// Blocks until the dialog is closed. Cancelling gives no value; after acceptance there is one,
// because done lets the dialog close as accepted only with a match chosen. The match is returned
// by value and so outlives the dialog.
std::optional<HorseMatch> CDlgFindHorse::Ask(QWidget* parent, const CNuvraDoc& doc,
                                             const QString& initial) {
    CDlgFindHorse dialog(doc, initial, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Chosen();
}

CDlgFindHorse::CDlgFindHorse(const CNuvraDoc& doc, const QString& initial, QWidget* parent)
    : QDialog(parent), doc_(doc) {
    setObjectName(QStringLiteral("dlgFindHorse"));
    setWindowTitle(QStringLiteral("馬名で探す"));
    auto* prompt = new QLabel(QStringLiteral("馬名 (一部でも可)(&N):"), this);
    line_ = new QLineEdit(initial, this);
    line_->setObjectName(QStringLiteral("findLine"));
    line_->setClearButtonEnabled(true);
    line_->setToolTip(QStringLiteral("ひらがなでもｶﾀｶﾅの馬名を探します"));
    prompt->setBuddy(line_);
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("matchList"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setColumnCount(kColumns);
    list_->setHeaderLabels({QStringLiteral("開催場所"), QStringLiteral("ﾚｰｽ"),
                            QStringLiteral("馬番"), QStringLiteral("馬名"),
                            QStringLiteral("発走")});
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionResizeMode(kName, QHeaderView::Stretch);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("findStatus"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("表示"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("ｷｬﾝｾﾙ"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(line_, &QLineEdit::textChanged, this, [this] { Search(); });
    // Activating a row accepts the dialog just as the OK button does.
    connect(list_, &QTreeWidget::itemActivated, this, &QDialog::accept);
    line_->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(line_);
    layout->addWidget(list_);
    layout->addWidget(status_);
    layout->addWidget(buttons);
    resize(460, 360);
    // The initial text was set before textChanged was connected, so the first search has to be
    // started by hand.
    Search();
    // With the initial text selected, typing replaces it at once.
    line_->selectAll();
    line_->setFocus();
}

QString CDlgFindHorse::Text() const {
    return line_->text();
}

// Empty when the list has no current row. The range check guards the index stored in the item,
// which refers to the matches of the latest search.
std::optional<HorseMatch> CDlgFindHorse::Chosen() const {
    const QTreeWidgetItem* item = list_->currentItem();
    if (!item) return std::nullopt;
    const int at = item->data(0, Qt::UserRole).toInt();
    if (at < 0 || at >= static_cast<int>(matches_.size())) return std::nullopt;
    return matches_[static_cast<std::size_t>(at)];
}

void CDlgFindHorse::Search() {
    // Spaces around the name are ignored here and in the status texts below.
    matches_ = FindHorses(doc_, ToUtf8(line_->text().trimmed()));
    list_->clear();
    for (std::size_t i = 0; i < matches_.size(); ++i) {
        const HorseMatch& m = matches_[i];
        auto* item = new QTreeWidgetItem;
        item->setText(kVenue, FromSjis(m.race.venueText));
        item->setText(kRace, FromUtf8(m.race.raceLabel));
        item->setText(kNumber, QString::number(m.horse));
        item->setTextAlignment(kNumber, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(kName, FromUtf8(m.name));
        item->setText(kTime, FromUtf8(m.race.postTime));
        // The position in matches_, stored on column 0 where Chosen reads it; the two must
        // therefore be refilled in the same order.
        item->setData(0, Qt::UserRole, static_cast<int>(i));
        list_->addTopLevelItem(item);
    }
    // The name column is left out, as it stretches over the rest of the width.
    for (int c : {kVenue, kRace, kNumber, kTime}) list_->resizeColumnToContents(c);
    // The first match is chosen straight away, so Enter in the text line can accept it without a
    // visit to the list.
    if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
    // Tested first, so that an empty line asks for input instead of reporting that nothing was
    // found.
    if (line_->text().trimmed().isEmpty())
        status_->setText(QStringLiteral("馬名の一部を入力してください。"));
    else if (matches_.empty())
        status_->setText(QStringLiteral("「%1」を含む馬名は、この日のﾚｰｽにありません。")
                             .arg(line_->text().trimmed()));
    else
        status_->setText(QStringLiteral("%1 頭").arg(matches_.size()));
}

bool CDlgFindHorse::eventFilter(QObject* watched, QEvent* event) {
    // ↑ ↓ PgUp PgDn in the line choose in the list, so that Enter takes what is chosen.
    if (watched == line_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                // The list handles the key while the focus stays in the line. Returning true keeps
                // the line from handling it as well.
                QApplication::sendEvent(list_, key);
                return true;
            default:
                break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// QDialog's accept and reject both come through here, so this one check covers the button, Enter
// and an activated row, while cancelling always passes.
void CDlgFindHorse::done(int result) {
    // Enter with nothing found leaves the dialog open, saying so.
    if (result == QDialog::Accepted && !Chosen()) {
        QApplication::beep();
        return;
    }
    QDialog::done(result);
}
