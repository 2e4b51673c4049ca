/*
 * Lists races with their marks and memo and turns the user's choices into signals: one to open a
 * race, one to print or preview them all. It opens and prints nothing itself. SetRaces replaces
 * the rows and the two counts, and UpdateButtons derives from the counts, the check box and the
 * current row which buttons work. Each row carries its venue and race number as data; this pair
 * finds a row again after a refill and is what the signal reports.
 */
#include "analysis/DlgMarkList.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "qt/QtText.h"

namespace {

// The order must match the header labels in the constructor. SetRaces also relies on kMemo being
// the last column, and kColumns is their count.
enum Column { kTime, kVenue, kRace, kMarks, kMemo, kColumns };
// Both roles are stored on column 0 and must be read from there.
constexpr int kVenueRole = Qt::UserRole;
constexpr int kRaceRole = Qt::UserRole + 1;

}  // namespace

CDlgMarkList::CDlgMarkList(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgMarkList"));
    setWindowTitle(QStringLiteral("印の一覧"));
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("markList"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setColumnCount(kColumns);
    list_->setHeaderLabels({QStringLiteral("発走"), QStringLiteral("開催場所"),
                            QStringLiteral("ﾚｰｽ"), QStringLiteral("印"), QStringLiteral("ﾚｰｽﾒﾓ")});
    list_->header()->setStretchLastSection(true);
    connect(list_, &QTreeWidget::itemActivated, this, [this] { OpenChosen(); });
    connect(list_, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });

    onlyMarked_ = new QCheckBox(QStringLiteral("印のあるﾚｰｽだけ印刷する(&M)"), this);
    onlyMarked_->setObjectName(QStringLiteral("onlyMarkedBox"));
    onlyMarked_->setToolTip(QStringLiteral("印を1つ以上付けたﾚｰｽの新聞だけを印刷します"));
    openButton_ = new QPushButton(QStringLiteral("開く(&O)"), this);
    openButton_->setObjectName(QStringLiteral("openButton"));
    openButton_->setToolTip(QStringLiteral("選んだﾚｰｽを表示します"));
    printButton_ = new QPushButton(QStringLiteral("全レース印刷(&P)..."), this);
    printButton_->setObjectName(QStringLiteral("printAllButton"));
    printButton_->setToolTip(QStringLiteral("全てのﾚｰｽの新聞を発走順に1頁ずつ印刷します"));
    previewButton_ = new QPushButton(QStringLiteral("印刷ﾌﾟﾚﾋﾞｭｰ(&V)..."), this);
    previewButton_->setObjectName(QStringLiteral("previewAllButton"));
    previewButton_->setToolTip(QStringLiteral("全レース印刷の印刷ｲﾒｰｼﾞを表示します"));
    auto* closeButton = new QPushButton(QStringLiteral("閉じる"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    // Buttons in a dialog take Enter by default; without this, Enter in the list could press one
    // instead of only opening the race.
    for (QPushButton* b : {openButton_, printButton_, previewButton_, closeButton})
        b->setAutoDefault(false);
    connect(openButton_, &QPushButton::clicked, this, [this] { OpenChosen(); });
    connect(printButton_, &QPushButton::clicked, this,
            [this] { emit printRequested(false, onlyMarked_->isChecked()); });
    connect(previewButton_, &QPushButton::clicked, this,
            [this] { emit printRequested(true, onlyMarked_->isChecked()); });
    // The box changes which races count as pages, so the print buttons may have to change with it.
    connect(onlyMarked_, &QCheckBox::toggled, this, [this] { UpdateButtons(); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);

    countLabel_ = new QLabel(this);
    countLabel_->setObjectName(QStringLiteral("countLabel"));
    auto* printRow = new QHBoxLayout;
    printRow->addWidget(countLabel_);
    printRow->addStretch();
    printRow->addWidget(onlyMarked_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(openButton_);
    buttons->addStretch();
    buttons->addWidget(printButton_);
    buttons->addWidget(previewButton_);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(printRow);
    layout->addLayout(buttons);
    resize(820, 520);
    UpdateButtons();
}

// One line for the cell: mark, number and name of each horse, with a full-width space between
// horses, as the parts themselves hold normal ones. No marked horses give an empty text.
QString CDlgMarkList::MarksText(const RaceMarks& race) {
    QStringList parts;
    for (const MarkedHorse& horse : race.horses)
        parts << QStringLiteral("%1 %2 %3")
                     .arg(FromUtf8(MarkSymbol(horse.mark)))
                     .arg(horse.horse)
                     .arg(FromUtf8(horse.name));
    return parts.join(QStringLiteral("\u3000"));
}

void CDlgMarkList::SetRaces(const std::vector<RaceMarks>& races) {
    // The chosen race stays chosen.
    const QTreeWidgetItem* current = list_->currentItem();
    // Copied out before clear(), which deletes the item. Without a current row, -1 stands for
    // none.
    const int venue = current ? current->data(0, kVenueRole).toInt() : -1;
    const int raceNumber = current ? current->data(0, kRaceRole).toInt() : -1;
    list_->clear();
    races_ = static_cast<int>(races.size());
    marked_ = 0;
    for (const RaceMarks& race : races) {
        auto* item = new QTreeWidgetItem;
        item->setText(kTime, FromUtf8(race.race.postTime));
        // The venue's text is in Shift_JIS while the others are UTF-8; the wrong converter would
        // garble it.
        item->setText(kVenue, FromSjis(race.race.venueText));
        item->setText(kRace, FromUtf8(race.race.raceLabel));
        const QString marks = MarksText(race);
        item->setText(kMarks, marks);
        QStringList lines;
        for (const MarkedHorse& horse : race.horses)
            lines << QStringLiteral("%1 %2 %3")
                         .arg(FromUtf8(MarkSymbol(horse.mark)))
                         .arg(horse.horse, 2)
                         .arg(FromUtf8(horse.name));
        if (!lines.isEmpty()) item->setToolTip(kMarks, lines.join(QLatin1Char('\n')));
        QString memo = FromUtf8(race.memo);
        // Set before the next step, because replace() changes memo itself and the tooltip is to
        // keep the line breaks.
        item->setToolTip(kMemo, memo);
        item->setText(kMemo, memo.replace(QLatin1Char('\n'), QLatin1Char(' ')));
        item->setData(0, kVenueRole, race.race.venue);
        item->setData(0, kRaceRole, race.race.race);
        if (!race.horses.empty()) ++marked_;
        list_->addTopLevelItem(item);
    }
    for (int c = kTime; c < kMemo; ++c) list_->resizeColumnToContents(c);
    // Many marks must not push the memo out of sight, nor none make the column vanish: a content
    // width of 700 becomes 460, and 60 becomes 120.
    list_->setColumnWidth(kMarks, std::clamp(list_->columnWidth(kMarks), 120, 460));
    ShowRace(venue, raceNumber);
    // With no earlier choice, or with its race gone from the new list, the first row is taken.
    if (!list_->currentItem() && list_->topLevelItemCount() > 0)
        list_->setCurrentItem(list_->topLevelItem(0));
    countLabel_->setText(QStringLiteral("ﾚｰｽ %1 (印のあるﾚｰｽ %2)").arg(races_).arg(marked_));
    // Needed even though a change of row also calls it: an empty list selects nothing, yet its
    // counts have changed.
    UpdateButtons();
}

// Selects the first row with this venue and race; if there is none, the current row stays as it
// is.
void CDlgMarkList::ShowRace(int venue, int race) {
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        if (item->data(0, kVenueRole).toInt() == venue &&
            item->data(0, kRaceRole).toInt() == race) {
            list_->setCurrentItem(item);
            return;
        }
    }
}

void CDlgMarkList::OpenChosen() {
    const QTreeWidgetItem* item = list_->currentItem();
    // An empty list has no current item, and then no signal is sent.
    if (item) emit raceChosen(item->data(0, kVenueRole).toInt(), item->data(0, kRaceRole).toInt());
}

void CDlgMarkList::UpdateButtons() {
    openButton_->setEnabled(list_->currentItem() != nullptr);
    // Limited to marked races, printing needs at least one of them: twelve races without a mark
    // enable the buttons only while the box is off.
    const bool pages = onlyMarked_->isChecked() ? marked_ > 0 : races_ > 0;
    printButton_->setEnabled(pages);
    previewButton_->setEnabled(pages);
}
