/*
 * Runs the dialog in which the user picks and orders the table's columns. The rules live in
 * state_: a widget's signal calls one of its handlers through Apply, and Mirror then copies the
 * state's lists, selections, enabled buttons and help text back into the widgets. Only the named
 * sets are kept outside it, in the combo box and deletedSets_. Confirm joins both into result_,
 * which Ask returns after the dialog closes; on cancel it is dropped. The widgets must be created
 * and filled before the signals are connected.
 */
#include "table/DlgItemSelect.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include "items/ItemTable.h"
#include "qt/DialogUnits.h"
#include "qt/FontSetup.h"
#include "qt/QtText.h"

namespace {

// The lists allow a single selection, so the first selected item is the only one; -1 means none,
// as SelectRow also takes it.
int SelectedRow(const QListWidget* list) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.front());
}

// Any negative row clears the selection; for others setCurrentRow also selects the row, as the
// list is in single selection mode.
void SelectRow(QListWidget* list, int row) {
    if (SelectedRow(list) == row) return;
    if (row < 0)
        list->clearSelection();
    else
        list->setCurrentRow(row);
}

QLabel* NewLabel(QWidget* parent, const QString& text, const QRect& box) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(box);
    return l;
}

QListWidget* NewList(QWidget* parent, const char* name, const QRect& box) {
    auto* l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(box);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    // A bar that is always there keeps the width for the item names the same however many rows the
    // list has.
    l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return l;
}

QPushButton* NewButton(QWidget* parent, const QString& text, const char* name, const QRect& box) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(box);
    // Push buttons in a QDialog are auto-default unless told otherwise, and one with the focus
    // would then take Enter from OK.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// Builds the dialog in a fixed order: the controls first, then their contents, then the
// connections, so that filling the lists runs no handler. Mirror comes last and brings in the
// shown list, which is not filled here, and the first state of the buttons.
CDlgItemSelect::CDlgItemSelect(const std::vector<int>& columnItems,
                               const std::vector<int>& figureColumns,
                               const std::vector<std::string>& setNames, QWidget* parent)
    : QDialog(parent), state_(columnItems, figureColumns) {
    setObjectName(QStringLiteral("itemSelectDialog"));
    setWindowTitle(QStringLiteral("表示項目の選択"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    const QFont dialogFont = DialogFont();
    setFont(dialogFont);
    const DialogUnitScale du(dialogFont);
    setFixedSize(du(0, 0, 215, 217).size());

    CreateControls(du);
    OrderTabs();
    for (int item : state_.Available()) {
        // The group entry becomes a heading with a row of its own, which keeps the list's rows in
        // step with the entries of Available(): handlers pass the state plain row numbers.
        if (item == ItemSelectState::kFigureGroup) {
            auto* group = new QListWidgetItem(QStringLiteral("―― 自分の指数 ――"), availableList_);
            // Enabled but without the selectable flag, the heading cannot become the selection.
            group->setFlags(Qt::ItemIsEnabled);
            continue;
        }
        availableList_->addItem(FromSjis(ItemLongName(item)));
    }
    for (const std::string& name : setNames) setNameBox_->addItem(QString::fromStdString(name));
    // A combo box makes the first item it gets the current one. Left so, its name would stand in
    // the edit field and Confirm would return it as the name to save under.
    setNameBox_->setCurrentIndex(-1);
    setNameBox_->setEditText(QString());
    ConnectLists();
    ConnectButtons();
    Mirror();
}

// Positions are in dialog units, which du turns into pixels for the dialog's font. The members set
// here are used by every later step of the constructor.
void CDlgItemSelect::CreateControls(const DialogUnitScale& du) {
    NewLabel(this, QStringLiteral("選択可能な項目"), du(11, 6, 48, 8));
    availableList_ = NewList(this, "availableList", du(7, 17, 82, 126));
    rankButton_ = NewButton(this, QStringLiteral("順位>>"), "rankButton", du(92, 19, 32, 16));
    rankButton_->setToolTip(QStringLiteral("選んだ項目のレース内の順位を加えます"));
    addButton_ = NewButton(this, QStringLiteral("選択>>"), "addButton", du(92, 42, 32, 19));
    removeButton_ = NewButton(this, QStringLiteral("解除<<"), "removeButton", du(92, 76, 32, 19));
    removeAllButton_ =
        NewButton(this, QStringLiteral("全て解除"), "removeAllButton", du(92, 108, 32, 19));
    NewLabel(this, QStringLiteral("表示する項目"), du(128, 6, 41, 8));
    shownList_ = NewList(this, "shownList", du(126, 17, 82, 125));
    helpText_ = NewLabel(this, QString(), du(7, 149, 201, 26));
    helpText_->setObjectName(QStringLiteral("helpText"));
    helpText_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    helpText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    helpText_->setWordWrap(true);
    // Three lines fill the box; the frame's default indent would push the third out of it, so
    // the text keeps just a pixel from the frame's left and top. (Contents margins would move
    // the frame itself, which is drawn around them: margins of 0 put its top and bottom
    // outside the box.)
    helpText_->setIndent(1);
    okButton_ = NewButton(this, QStringLiteral("OK"), "okButton", du(30, 178, 50, 14));
    okButton_->setDefault(true);
    cancelButton_ = NewButton(this, QStringLiteral("ｷｬﾝｾﾙ"), "cancelButton", du(87, 178, 50, 14));
    restoreButton_ =
        NewButton(this, QStringLiteral("標準に戻す"), "restoreButton", du(147, 178, 50, 14));
    NewLabel(this, QStringLiteral("列ｾｯﾄ名"), du(7, 199, 30, 8));
    setNameBox_ = new QComboBox(this);
    setNameBox_->setObjectName(QStringLiteral("setNameBox"));
    setNameBox_->setEditable(true);
    // Enter in the field must not add the typed name to the list, which holds the existing sets
    // that can be deleted.
    setNameBox_->setInsertPolicy(QComboBox::NoInsert);
    setNameBox_->setGeometry(du(40, 197, 110, 13));
    setNameBox_->setToolTip(
        QStringLiteral("名前を入れると、OKでこの列の並びをその名前でも保存します"));
    deleteSetButton_ =
        NewButton(this, QStringLiteral("ｾｯﾄ削除"), "deleteSetButton", du(158, 197, 50, 13));
    upButton_ = NewButton(this, QStringLiteral("↑"), "upButton", du(177, 4, 11, 12));
    downButton_ = NewButton(this, QStringLiteral("↓"), "downButton", du(192, 4, 11, 12));
}

// As the controls stand from left to right, then the bottom row.
void CDlgItemSelect::OrderTabs() {
    QWidget* order[] = {availableList_,   rankButton_, addButton_,  removeButton_,
                        removeAllButton_, shownList_,  okButton_,   cancelButton_,
                        restoreButton_,   upButton_,   downButton_, setNameBox_,
                        deleteSetButton_};
    // Each call links one neighbouring pair, so the pairs have to run from front to back to form
    // the whole chain.
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void CDlgItemSelect::ConnectLists() {
    // A click on the entry that is already selected must pick it again (the shown list may
    // have changed since), so clicks count as well as changes of the selection.
    // Selections, not the current row: a list that takes the focus makes its first row current
    // without selecting it, and that must not pick anything.
    auto pickAvailable = [this](int row) { Apply([&] { state_.PickAvailable(row); }); };
    // When the selection is cleared, SelectedRow gives -1 and the state is told that too.
    connect(availableList_, &QListWidget::itemSelectionChanged, this,
            [=, this] { pickAvailable(SelectedRow(availableList_)); });
    connect(availableList_, &QListWidget::itemClicked, this,
            [=, this](QListWidgetItem* item) { pickAvailable(availableList_->row(item)); });
    // A double click picks and adds in one call, with the row taken from the clicked item rather
    // than from the selection.
    connect(availableList_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        const int row = availableList_->row(item);
        Apply([&] { state_.PickAndAddAvailable(row); });
    });
    auto selectShown = [this](int row) { Apply([&] { state_.SelectShown(row); }); };
    connect(shownList_, &QListWidget::itemSelectionChanged, this,
            [=, this] { selectShown(SelectedRow(shownList_)); });
    connect(shownList_, &QListWidget::itemClicked, this,
            [=, this](QListWidgetItem* item) { selectShown(shownList_->row(item)); });
    // No row is passed: the first click of the pair has already gone through selectShown, so the
    // state knows which row is meant.
    connect(shownList_, &QListWidget::itemDoubleClicked, this,
            [this] { Apply([&] { state_.RemoveSelected(); }); });
}

void CDlgItemSelect::ConnectButtons() {
    connect(addButton_, &QPushButton::clicked, this,
            [this] { Apply([&] { state_.AddPending(); }); });
    connect(rankButton_, &QPushButton::clicked, this,
            [this] { Apply([&] { state_.AddRankOfPick(); }); });
    connect(deleteSetButton_, &QPushButton::clicked, this, [this] {
        // The name is trimmed as in Confirm. Text that matches no listed set deletes nothing.
        const int index = setNameBox_->findText(setNameBox_->currentText().trimmed());
        if (index < 0) return;
        // The deletion is only noted here and leaves the dialog with the answer, so cancelling
        // keeps the set. The name is read before removeItem, after which the index means another
        // entry.
        deletedSets_.push_back(setNameBox_->itemText(index).toStdString());
        setNameBox_->removeItem(index);
        // Removing the current entry lets the box move to a neighbour; without this reset OK would
        // save the columns under that neighbour's name.
        setNameBox_->setCurrentIndex(-1);
        setNameBox_->setEditText(QString());
    });
    connect(removeButton_, &QPushButton::clicked, this,
            [this] { Apply([&] { state_.RemoveSelected(); }); });
    connect(removeAllButton_, &QPushButton::clicked, this,
            [this] { Apply([&] { state_.RemoveAll(); }); });
    connect(restoreButton_, &QPushButton::clicked, this,
            [this] { Apply([&] { state_.RestoreStandard(); }); });
    connect(upButton_, &QPushButton::clicked, this, [this] { Apply([&] { state_.MoveUp(); }); });
    connect(downButton_, &QPushButton::clicked, this,
            [this] { Apply([&] { state_.MoveDown(); }); });
    connect(okButton_, &QPushButton::clicked, this, &CDlgItemSelect::Confirm);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

// Every change of state_ made from a widget goes through here; a handler called without it would
// leave the lists and buttons showing the old state.
template <typename Handler>
void CDlgItemSelect::Apply(Handler&& handler) {
    handler();
    Mirror();
}

void CDlgItemSelect::Mirror() {
    const std::vector<int>& shown = state_.Shown();
    {
        // The state decides the selections; mirroring them must not run the handlers again.
        const QSignalBlocker blockShown(shownList_);
        // The rows are refilled only if their count or a text differs. A plain change of selection
        // thus leaves the items in place, where clear() would throw them away.
        bool same = shownList_->count() == static_cast<int>(shown.size());
        for (int i = 0; same && i < shownList_->count(); ++i)
            same = shownList_->item(i)->text() == FromSjis(ItemLongName(shown[i]));
        if (!same) {
            shownList_->clear();
            for (int item : shown) shownList_->addItem(FromSjis(ItemLongName(item)));
        }
        // This must follow the refill, since clear() drops the selection and the row may exist
        // only in the new list.
        SelectRow(shownList_, state_.ShownSelection());
    }
    {
        // The rows of this list stay as the constructor made them; just the selection follows the
        // state.
        const QSignalBlocker blockAvailable(availableList_);
        SelectRow(availableList_, state_.AvailableSelection());
    }
    const ItemSelectState::Buttons& enabled = state_.Enabled();
    okButton_->setEnabled(enabled.ok);
    addButton_->setEnabled(enabled.add);
    rankButton_->setEnabled(enabled.rank);
    removeButton_->setEnabled(enabled.remove);
    removeAllButton_->setEnabled(enabled.removeAll);
    upButton_->setEnabled(enabled.up);
    downButton_->setEnabled(enabled.down);
    helpText_->setText(FromSjis(state_.HelpText()));
}

// The dialog lives on the stack for the length of exec(), and result_ is copied out before it
// goes.
std::optional<CDlgItemSelect::Answer> CDlgItemSelect::Ask(
    QWidget* parent, const std::vector<int>& columnItems, const std::vector<int>& figureColumns,
    const std::vector<std::string>& setNames) {
    CDlgItemSelect dialog(columnItems, figureColumns, setNames, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.result_;
}

void CDlgItemSelect::Confirm() {
    const std::optional<ItemSelectState::Result> chosen = state_.Confirm();
    if (!chosen) return;  // an empty list confirms nothing; the dialog stays open
    Answer answer;
    // This fills only the part Answer inherits from Result; its own two fields follow.
    static_cast<ItemSelectState::Result&>(answer) = *chosen;
    answer.setName = setNameBox_->currentText().trimmed().toStdString();
    // A set deleted and then typed in again stands both here and in setName.
    answer.deletedSets = deletedSets_;
    // The result is stored before accept() ends the exec() in Ask, which reads it next.
    result_ = std::move(answer);
    accept();
}
