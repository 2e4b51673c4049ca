/*
 * Shows the watched horses with their last and next runs and turns what the user does into
 * signals. SetRows sorts its own copy of the rows and builds the list from it; each item carries
 * its index in rows_, through which OpenChosen finds the run. Removing a horse or changing its
 * kind is only requested by horse code, and the list changes when SetRows is called again.
 * Selection and current row are separate: opening uses the current row, the other actions use all
 * selected rows.
 */
#include "analysis/DlgWatchList.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "analysis/DlgWatch.h"

namespace {

// The heading texts in the constructor follow this order. kCode is also read back by ChosenCodes
// and ChooseCode, so that column has to hold the plain code.
enum Column { kKind, kName, kCode, kNote, kLast, kNext, kAdded, kColumns };

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

CDlgWatchList::CDlgWatchList(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgWatchList"));
    setWindowTitle(QStringLiteral("注目馬の一覧"));
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("watchList"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setColumnCount(kColumns);
    list_->setHeaderLabels({QStringLiteral("種類"), QStringLiteral("馬名"),
                            QStringLiteral("馬コード"), QStringLiteral("ﾒﾓ"),
                            QStringLiteral("前走"), QStringLiteral("次走"),
                            QStringLiteral("登録日時")});
    // Qt would stretch the last column by default; here the note takes the spare width instead.
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionResizeMode(kNote, QHeaderView::Stretch);
    // Qt emits this for Enter and, depending on the platform's style, for a double or single
    // click.
    connect(list_, &QTreeWidget::itemActivated, this, [this] { OpenChosen(); });
    connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });

    openButton_ = new QPushButton(QStringLiteral("開く(&O)"), this);
    openButton_->setObjectName(QStringLiteral("openButton"));
    openButton_->setToolTip(QStringLiteral("次走 (なければ前走) の日をそのﾚｰｽで開きます"));
    kindButton_ = new QPushButton(QStringLiteral("種類の変更(&K)"), this);
    kindButton_->setObjectName(QStringLiteral("kindButton"));
    removeButton_ = new QPushButton(QStringLiteral("一覧から外す(&D)"), this);
    removeButton_->setObjectName(QStringLiteral("removeButton"));
    auto* kindsButton = new QPushButton(QStringLiteral("種類の設定..."), this);
    kindsButton->setObjectName(QStringLiteral("kindsButton"));
    auto* closeButton = new QPushButton(QStringLiteral("閉じる"), this);
    connect(openButton_, &QPushButton::clicked, this, [this] { OpenChosen(); });
    connect(kindButton_, &QPushButton::clicked, this, [this] { OfferKinds(); });
    // Only asks for the removal; the rows stay until SetRows brings the new list.
    connect(removeButton_, &QPushButton::clicked, this, [this] {
        const QStringList codes = ChosenCodes();
        if (!codes.isEmpty()) emit removeRequested(codes);
    });
    connect(kindsButton, &QPushButton::clicked, this, &CDlgWatchList::kindsEditRequested);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);

    statusLabel_ = new QLabel(this);
    statusLabel_->setObjectName(QStringLiteral("statusLabel"));
    statusLabel_->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(openButton_);
    buttons->addWidget(kindButton_);
    buttons->addWidget(removeButton_);
    buttons->addStretch();
    buttons->addWidget(kindsButton);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(statusLabel_);
    layout->addLayout(buttons);
    resize(860, 420);
    // Sets the buttons for the still empty list, as no selection signal has come yet.
    UpdateButtons();
}

void CDlgWatchList::SetRows(const std::vector<WatchListRow>& rows,
                            const std::vector<WatchKind>& kinds) {
    // Read before clear() drops the selection. Horses are found again by code, so the selection
    // survives a new order or a changed kind.
    const QStringList chosen = ChosenCodes();
    rows_ = rows;
    kinds_ = kinds;
    // Orders by kind id, then by the name's bytes; rows equal in both keep the order they were
    // given in.
    std::stable_sort(rows_.begin(), rows_.end(), [](const auto& a, const auto& b) {
        return std::tie(a.horse.kind, a.horse.horseName) <
               std::tie(b.horse.kind, b.horse.horseName);
    });
    const std::string year = QDate::currentDate().toString(QStringLiteral("yyyy")).toStdString();
    list_->clear();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const WatchListRow& row = rows_[i];
        auto* item = new QTreeWidgetItem;
        if (const WatchKind* kind = FindWatchKind(kinds_, row.horse.kind)) {
            item->setIcon(kKind, WatchKindIcon(*kind));
            item->setText(kKind, Text(kind->name));
        } else {
            // A kind id that kinds_ does not have is shown as its number, so the row is still
            // listed.
            item->setText(kKind, QString::number(row.horse.kind));
        }
        item->setText(kName, Text(row.horse.horseName));
        item->setText(kCode, Text(row.horse.code));
        item->setText(kNote, Text(row.horse.note));
        item->setToolTip(kNote, Text(row.horse.note));
        item->setText(kLast, row.last ? Text(RunPlaceText(*row.last, year)) : QString());
        item->setText(kNext, row.next ? Text(RunPlaceText(*row.next, year)) : QString());
        item->setText(kAdded, Text(row.horse.addedAt));
        // The index refers to rows_ after the sort, so rows_ must not be reordered or shortened
        // without rebuilding the items.
        item->setData(0, Qt::UserRole, static_cast<int>(i));
        list_->addTopLevelItem(item);
        // An item can be selected only once it belongs to the tree, so this follows
        // addTopLevelItem.
        if (chosen.contains(Text(row.horse.code))) item->setSelected(true);
    }
    for (int c = 0; c < kColumns; ++c)
        if (c != kNote) list_->resizeColumnToContents(c);
    // When none of the chosen horses is left, or on the first fill, the first row becomes current
    // and selected. Otherwise the first selected row becomes current with NoUpdate, because a
    // plain setCurrentItem would reduce a selection of several rows to that one.
    if (list_->selectedItems().isEmpty() && list_->topLevelItemCount() > 0)
        list_->setCurrentItem(list_->topLevelItem(0));
    else if (!list_->selectedItems().isEmpty())
        list_->setCurrentItem(list_->selectedItems().front(), 0, QItemSelectionModel::NoUpdate);
    UpdateButtons();
}

// An empty text hides the label, so it takes no room in the layout.
void CDlgWatchList::SetStatus(const QString& text) {
    statusLabel_->setText(text);
    statusLabel_->setVisible(!text.isEmpty());
}

// Gives the codes of all selected rows, which may be an empty list; the callers check for that
// before they emit.
QStringList CDlgWatchList::ChosenCodes() const {
    QStringList codes;
    for (QTreeWidgetItem* item : list_->selectedItems()) codes << item->text(kCode);
    return codes;
}

// Makes the horse's row current, which also replaces the selection by that row. Returns false and
// leaves the list as it was when the code is not there.
bool CDlgWatchList::ChooseCode(const std::string& code) {
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        if (item->text(kCode) != Text(code)) continue;
        list_->setCurrentItem(item);
        return true;
    }
    return false;
}

void CDlgWatchList::OpenChosen() {
    QTreeWidgetItem* item = list_->currentItem();
    if (!item) return;
    const WatchListRow& row = rows_[item->data(0, Qt::UserRole).toInt()];
    // The next run goes before the last one. A horse with neither gets a message in the status
    // line and no signal.
    const std::optional<RunPlace>& run = row.next ? row.next : row.last;
    if (!run) {
        SetStatus(QStringLiteral("%1 の出走はﾃﾞｰﾀの保存場所に見つかりません。")
                      .arg(Text(row.horse.horseName)));
        return;
    }
    emit runChosen(Text(run->date), run->venue, run->race, run->horse);
}

// Offers the named kinds for all selected horses. Each action holds its own copy of the codes and
// the id, so a choice applies to the rows selected when the menu opened.
void CDlgWatchList::OfferKinds() {
    const QStringList codes = ChosenCodes();
    if (codes.isEmpty()) return;
    QMenu menu(this);
    for (const WatchKind& kind : kinds_) {
        if (kind.name.empty()) continue;
        QAction* action = menu.addAction(WatchKindIcon(kind), Text(kind.name));
        connect(action, &QAction::triggered, this,
                [this, codes, id = kind.id] { emit kindChangeRequested(codes, id); });
    }
    // Opens at the button's lower left corner and returns once the menu has closed, so the local
    // menu lives long enough.
    menu.exec(kindButton_->mapToGlobal(QPoint(0, kindButton_->height())));
}

// Each button follows what its action needs: opening a current row, the other two a selection.
// With Ctrl a user can deselect the current row, and then only opening stays enabled.
void CDlgWatchList::UpdateButtons() {
    const bool chosen = !list_->selectedItems().isEmpty();
    openButton_->setEnabled(list_->currentItem() != nullptr);
    kindButton_->setEnabled(chosen);
    removeButton_->setEnabled(chosen);
}

void CDlgWatchList::keyPressEvent(QKeyEvent* event) {
    // Does the same as the remove button, and uses the key up even when nothing is selected.
    if (event->key() == Qt::Key_Delete) {
        const QStringList codes = ChosenCodes();
        if (!codes.isEmpty()) emit removeRequested(codes);
        return;
    }
    // Enter reaches the dialog only from the list, which has opened the run (its activation):
    // it must not press a button as well.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(event);
}
