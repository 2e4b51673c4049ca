/*
 * Provides the icon and list box for the kinds of watched horses, and two dialogs, one that puts a
 * horse on the list and one that edits the kinds. Neither dialog stores anything: the caller reads
 * Result, Kind and Note, or Kinds, after the dialog has closed. Both clean typed text through
 * OneLine, and a kind whose cleaned name is empty counts as out of use. The kinds dialog checks
 * its names in done and stays open until they are acceptable or the user cancels.
 */
#include "analysis/DlgWatch.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "qt/RgbColour.h"

namespace {

// A note or a name stays on one line: the lists and the CSV show it so.
QString OneLine(const QString& text) {
    // Control characters such as a line break or a tab become spaces, and the ends are trimmed: a
    // tab between "a" and "b" gives "a b". Text of blanks alone becomes empty, which for a kind's
    // name means not in use.
    QString line = text;
    for (QChar& c : line)
        if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
    return line.trimmed();
}

}  // namespace

QIcon WatchKindIcon(const WatchKind& kind) {
    QPixmap square(16, 16);
    // A new QPixmap has undefined contents, so the margin around the square has to be cleared.
    square.fill(Qt::transparent);
    QPainter painter(&square);
    painter.fillRect(QRect(2, 2, 12, 12), ToQColor(kind.colour));
    painter.setPen(QColor(60, 60, 60));
    // With a one-pixel pen drawRect covers one pixel more than the given width and height, so 11
    // puts the frame on the edge of the 12 by 12 fill.
    painter.drawRect(QRect(2, 2, 11, 11));
    return QIcon(square);
}

// Kinds without a name are left out, so a position in the box is not an id. If 1 and 3 have names
// and 2 has none, kind 3 stands at index 1. If the current kind is out of use, the box stays at
// its first entry.
void FillWatchKinds(QComboBox* box, const std::vector<WatchKind>& kinds, int current) {
    box->clear();
    for (const WatchKind& kind : kinds) {
        if (kind.name.empty()) continue;
        box->addItem(WatchKindIcon(kind), QString::fromStdString(kind.name), kind.id);
        if (kind.id == current) box->setCurrentIndex(box->count() - 1);
    }
}

// A null `current` means the horse is not on the list yet: the box starts at kind 1, the note is
// empty and there is no button to take it off. `current` is read only during construction and not
// kept.
CDlgWatchHorse::CDlgWatchHorse(const QString& horse, const std::vector<WatchKind>& kinds,
                               const WatchedHorse* current, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("dlgWatchHorse"));
    setWindowTitle(QStringLiteral("注目馬 - %1").arg(horse));
    auto* form = new QFormLayout;
    kindBox_ = new QComboBox(this);
    kindBox_->setObjectName(QStringLiteral("kindBox"));
    FillWatchKinds(kindBox_, kinds, current ? current->kind : 1);
    noteEdit_ = new QLineEdit(this);
    noteEdit_->setObjectName(QStringLiteral("noteEdit"));
    noteEdit_->setMinimumWidth(320);
    if (current) noteEdit_->setText(QString::fromStdString(current->note));
    form->addRow(QStringLiteral("種類(&K):"), kindBox_);
    form->addRow(QStringLiteral("ﾒﾓ(&N):"), noteEdit_);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* put =
        buttons->addButton(current ? QStringLiteral("変更") : QStringLiteral("注目馬に入れる"),
                           QDialogButtonBox::AcceptRole);
    put->setObjectName(QStringLiteral("putButton"));
    put->setDefault(true);
    if (current) {
        QPushButton* remove =
            buttons->addButton(QStringLiteral("一覧から外す"), QDialogButtonBox::DestructiveRole);
        remove->setObjectName(QStringLiteral("removeButton"));
        // A button with the destructive role does not emit accepted, so it needs its own
        // connection. Both answers close the dialog as accepted, so the caller has to tell them
        // apart by Result(); the answer is set before accept(), which already notifies listeners.
        connect(remove, &QPushButton::clicked, this, [this] {
            answer_ = Answer::Remove;
            accept();
        });
    }
    buttons->addButton(QDialogButtonBox::Cancel)->setText(QStringLiteral("ｷｬﾝｾﾙ"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        answer_ = Answer::Put;
        accept();
    });
    // Cancelling leaves answer_ at its initial Cancel.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// Gives 0 when the box has no entry, that is when no kind has a name.
int CDlgWatchHorse::Kind() const {
    return kindBox_->currentData().toInt();
}

QString CDlgWatchHorse::Note() const {
    return OneLine(noteEdit_->text());
}

// Edits a copy of the kinds. A chosen colour goes into kinds_ at once, while the names stay in the
// line edits until Kinds() collects them. One index serves kinds_, names_ and colours_; the grid
// row is one higher because of the headings.
CDlgWatchKinds::CDlgWatchKinds(const std::vector<WatchKind>& kinds, QWidget* parent)
    : QDialog(parent), kinds_(kinds) {
    setObjectName(QStringLiteral("dlgWatchKinds"));
    setWindowTitle(QStringLiteral("注目馬の種類"));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("名前"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("色"), this), 0, 2);
    for (std::size_t i = 0; i < kinds_.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        grid->addWidget(new QLabel(QString::number(kinds_[i].id), this), row, 0);
        auto* name = new QLineEdit(QString::fromStdString(kinds_[i].name), this);
        name->setMaxLength(10);
        name->setPlaceholderText(QStringLiteral("(使わない)"));
        auto* colour = new QPushButton(this);
        colour->setText(QStringLiteral("色..."));
        // Captures the index and reads kinds_ at the click, so a second choice starts from the
        // colour chosen before.
        connect(colour, &QPushButton::clicked, this, [this, i] {
            const QColor chosen = QColorDialog::getColor(ToQColor(kinds_[i].colour), this,
                                                         QStringLiteral("注目馬の種類の色"));
            // An invalid colour means the colour dialog was cancelled; the old one stays.
            if (!chosen.isValid()) return;
            kinds_[i].colour = {static_cast<std::uint8_t>(chosen.red()),
                                static_cast<std::uint8_t>(chosen.green()),
                                static_cast<std::uint8_t>(chosen.blue())};
            ShowColour(static_cast<int>(i));
        });
        grid->addWidget(name, row, 1);
        grid->addWidget(colour, row, 2);
        names_.push_back(name);
        colours_.push_back(colour);
        // Has to come after the push_back, since ShowColour looks the button up in colours_.
        ShowColour(static_cast<int>(i));
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("ｷｬﾝｾﾙ"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("名前を空にした種類は使いません (%1 つ以上に名前が要ります)。")
                       .arg(kWatchKindsInUse),
                   this));
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

void CDlgWatchKinds::ShowColour(int slot) {
    WatchKind kind = kinds_[slot];
    colours_[slot]->setIcon(WatchKindIcon(kind));
}

// Joins the edited colours with the cleaned names. The order and ids are those given to the
// constructor, and kinds out of use are included with an empty name.
std::vector<WatchKind> CDlgWatchKinds::Kinds() const {
    std::vector<WatchKind> kinds = kinds_;
    for (std::size_t i = 0; i < kinds.size(); ++i)
        kinds[i].name = OneLine(names_[i]->text()).toStdString();
    return kinds;
}

// QDialog's accept() and reject() both end here. Only accepting is checked, so cancelling is
// possible with any names. Returning without calling QDialog::done keeps the dialog open with the
// input as it was.
void CDlgWatchKinds::done(int result) {
    if (result == QDialog::Accepted) {
        int named = 0;
        for (const WatchKind& kind : Kinds()) named += kind.name.empty() ? 0 : 1;
        const std::vector<WatchKind> kinds = Kinds();
        // Compares the cleaned names, so "A" and "A " count as the same. Empty names are passed
        // over, because several kinds may be out of use at once.
        for (std::size_t i = 0; i < kinds.size(); ++i)
            for (std::size_t j = i + 1; j < kinds.size(); ++j)
                if (!kinds[i].name.empty() && kinds[i].name == kinds[j].name) {
                    QMessageBox::warning(this, windowTitle(),
                                         QStringLiteral("種類の名前「%1」が二つあります。")
                                             .arg(QString::fromStdString(kinds[i].name)));
                    return;
                }
        if (named < kWatchKindsInUse) {
            QMessageBox::warning(
                this, windowTitle(),
                QStringLiteral("種類は %1 つ以上に名前を付けてください。").arg(kWatchKindsInUse));
            return;
        }
    }
    QDialog::done(result);
}
