#include "race/SortDlg.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

#include "qt/DialogUnits.h"
#include "qt/FontSetup.h"
#include "qt/QtText.h"

namespace {

// Vertical positions of one level's widgets, in dialog units.
struct LevelGeometry {
    int labelY, listY, tickY;
};
constexpr LevelGeometry kLevels[3] = {{18, 16, 20}, {40, 37, 40}, {64, 61, 64}};
constexpr int kVisibleEntries = 18;

// Wide enough for the longest entry beside the scroll bar.
int PopupWidth(const QComboBox* list) {
    // Measured with the popup's own font, so the entries must be in the list before this is
    // called.
    const QFontMetrics metrics(list->view()->font());
    int widest = 0;
    for (int i = 0; i < list->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(list->itemText(i)));
    const QStyle* style = list->view()->style();
    // The frame and the focus margin count on both sides, the scroll bar once, plus 8 pixels to
    // spare.
    const int margins = 2 * list->view()->frameWidth() +
                        style->pixelMetric(QStyle::PM_ScrollBarExtent) +
                        2 * style->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
    // The popup is never narrower than the field, so the field's geometry must be set first.
    return std::max(list->width(), widest + margins);
}

}  // namespace

CSortDlg::CSortDlg(const std::vector<int>& columnItems, QWidget* parent)
    : QDialog(parent), choice_(columnItems) {
    setObjectName(QStringLiteral("sortDialog"));
    setWindowTitle(QStringLiteral("複合ｿｰﾄ"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setModal(false);
    const QFont dialogFont = DialogFont();
    setFont(dialogFont);
    const DialogUnitScale du(dialogFont);
    setFixedSize(du(0, 0, 139, 105).size());

    auto* priority = new QLabel(QStringLiteral("優先度"), this);
    priority->setGeometry(du(8, 3, 22, 8));
    QStringList entries;
    for (const std::string& entry : choice_.Entries()) entries << FromSjis(entry);
    const int editHeight = du(0, 0, 0, 12).height();
    for (int level = 0; level < 3; ++level) {
        const LevelGeometry& g = kLevels[level];
        auto* number = new QLabel(QStringLiteral("%1:").arg(level + 1), this);
        number->setGeometry(du(16, g.labelY, 8, 8));

        auto* list = new QComboBox(this);
        list->setObjectName(QStringLiteral("sortList%1").arg(level + 1));
        list->setEditable(true);
        // Typing is allowed; a typed text must match an entry exactly, so the completion is
        // case-sensitive and nothing typed is added to the list.
        list->setInsertPolicy(QComboBox::NoInsert);
        list->completer()->setCaseSensitivity(Qt::CaseSensitive);
        list->addItems(entries);
        const QRect box = du(25, g.listY, 67, 12);
        list->setGeometry(box.x(), box.y(), box.width(), editHeight);
        // The field is narrow; the opened list shows its entries whole and many at a time.
        list->setMaxVisibleItems(kVisibleEntries);
        list->view()->setMinimumWidth(PopupWidth(list));
        // The field scrolls to keep its cursor in view, which stands at the end of a chosen
        // text: a name longer than the field would lose its first characters.
        connect(list, &QComboBox::currentIndexChanged, list,
                [list] { list->lineEdit()->setCursorPosition(0); });
        list->setCurrentIndex(0);
        connect(list, &QComboBox::activated, this,
                [this, level](int index) { OnEntryChosen(level, index); });
        lists_[level] = list;

        auto* tick = new QCheckBox(QStringLiteral("昇順"), this);
        tick->setObjectName(QStringLiteral("ascending%1").arg(level + 1));
        tick->setGeometry(du(99, g.tickY, 34, 8));
        ticks_[level] = tick;
    }

    auto* start = new QPushButton(QStringLiteral("ソート開始"), this);
    start->setObjectName(QStringLiteral("startSortButton"));
    start->setGeometry(du(16, 84, 50, 14));
    start->setDefault(true);
    connect(start, &QPushButton::clicked, this, &CSortDlg::StartSort);
    // "OK" closes, as Esc and the close box do.
    auto* close = new QPushButton(QStringLiteral("OK"), this);
    close->setObjectName(QStringLiteral("okButton"));
    close->setGeometry(du(75, 84, 50, 14));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    QWidget* order[] = {lists_[0], ticks_[0], lists_[1], ticks_[1],
                        lists_[2], ticks_[2], start,     close};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    Mirror();
}

void CSortDlg::OnEntryChosen(int level, int index) {
    if (index < 0 || index >= static_cast<int>(choice_.Entries().size())) return;
    // The tick may have been changed by hand since the last choice.
    for (int l = 0; l < 3; ++l) choice_.ascending[l] = ticks_[l]->isChecked();
    // The index fits both sides because the list was filled from Entries() in the same order and
    // typing adds nothing. The text is taken from choice_, already in Shift-JIS.
    choice_.ChooseEntry(level, choice_.Entries()[index]);
    Mirror();
}

void CSortDlg::StartSort() {
    for (int level = 0; level < 3; ++level) {
        // A text typed by hand may never have passed through OnEntryChosen, so the fields are read
        // here.
        choice_.levelText[level] = ToSjisBytes(lists_[level]->currentText());
        choice_.ascending[level] = ticks_[level]->isChecked();
    }
    emit sortRequested(choice_.Request());
}

// Writes only ticks and enabled states; the lists' texts are left as the user has them.
void CSortDlg::Mirror() {
    for (int level = 0; level < 3; ++level) {
        lists_[level]->setEnabled(choice_.LevelEnabled(level));
        ticks_[level]->setEnabled(choice_.LevelEnabled(level));
        ticks_[level]->setChecked(choice_.ascending[level]);
    }
}
