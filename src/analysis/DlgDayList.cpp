/*
 * Shows a table of days behind a month and a venue filter, and reports the day the user asks for
 * through dayChosen, leaving the opening to whoever listens. SetRows fills the table; what later
 * code needs of a row (date, venue codes, whether its files were missing) is kept as item data on
 * column 0. The filters only hide rows, so choosing by date, by typing or as a fallback has to
 * skip hidden ones. Filter boxes and list signal each other's handlers, which is why refilling
 * them blocks signals and then brings the dependent state up to date by hand.
 */
#include "analysis/DlgDayList.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <set>

#include "qt/FontSetup.h"
#include "qt/QtText.h"

namespace {

constexpr int kDateRole = Qt::UserRole;        // on column 0: the ISO date
constexpr int kVenuesRole = Qt::UserRole + 1;  // on column 0: the venue codes, " 05 06 "
// True once MarkGone has greyed the day; SetRows reads it back so that the mark survives a refill.
constexpr int kGoneRole = Qt::UserRole + 2;

// kColumnCount has to stay last, as it is the number of columns. Loops that run to kNotes rely on
// that being the last real column.
enum Column { kDate, kVenues, kRaces, kRunners, kFiles, kNotes, kColumnCount };

QString DateOf(const QTreeWidgetItem* item) {
    return item->data(kDate, kDateRole).toString();
}

// Two digits with a leading zero, so 5 becomes "05". The stored codes and the filter's search text
// are both made here and so always agree in form.
QString CodeText(int venue) {
    return QStringLiteral("%1").arg(venue, 2, 10, QLatin1Char('0'));
}

}  // namespace

// Replaces the base class's search in the item texts. Keys typed in quick succession add up in
// typed_, so "12" followed by "19" looks for "1219". The first shown match from the top wins,
// which is the newest day as long as the rows come newest first; without a match the current row
// stays.
void CDayListView::keyboardSearch(const QString& search) {
    // Only dates are typed here: digits and '-'; the interval is the desktop's.
    if (search.isEmpty()) return;
    for (QChar c : search)
        if (!c.isDigit() && c != QLatin1Char('-')) return;
    // The timer is not valid before the first key. It restarts at each accepted key, so the
    // interval is measured between two keys and not from the start of the typing.
    if (!sinceTyped_.isValid() || sinceTyped_.elapsed() > QApplication::keyboardInputInterval())
        typed_.clear();
    sinceTyped_.start();
    typed_ += search;
    const std::string typed = ToUtf8(typed_);
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = topLevelItem(i);
        if (item->isHidden() || !DateMatchesTyped(ToUtf8(DateOf(item)), typed)) continue;
        setCurrentItem(item);
        scrollToItem(item);
        return;
    }
}

void CDayListView::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    // This has to come before the base handler, because that is what calls keyboardSearch. Keys
    // without text, such as the arrows, end the typing too.
    if (text.size() != 1 || (!text[0].isDigit() && text[0] != QLatin1Char('-'))) typed_.clear();
    QTreeWidget::keyPressEvent(event);
}

// Builds the widgets and their connections; the list and both filter boxes stay empty until
// SetRows is called.
CDlgDayList::CDlgDayList(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dayListWindow"));
    setWindowTitle(QStringLiteral("開催日一覧"));
    setFont(DialogFont());
    setModal(false);

    auto* monthLabel = new QLabel(QStringLiteral("年月(&M):"), this);
    monthBox_ = new QComboBox(this);
    monthBox_->setObjectName(QStringLiteral("monthFilter"));
    monthLabel->setBuddy(monthBox_);
    auto* venueLabel = new QLabel(QStringLiteral("開催場所(&V):"), this);
    venueBox_ = new QComboBox(this);
    venueBox_->setObjectName(QStringLiteral("venueFilter"));
    venueLabel->setBuddy(venueBox_);
    auto* filters = new QHBoxLayout;
    filters->addWidget(monthLabel);
    filters->addWidget(monthBox_);
    filters->addSpacing(12);
    filters->addWidget(venueLabel);
    filters->addWidget(venueBox_);
    filters->addStretch(1);

    auto* listLabel = new QLabel(QStringLiteral("開催日(&D):"), this);
    list_ = new CDayListView(this);
    list_->setObjectName(QStringLiteral("dayList"));
    listLabel->setBuddy(list_);
    list_->setColumnCount(kColumnCount);
    list_->setHeaderLabels({QStringLiteral("日付"), QStringLiteral("開催場所"),
                            QStringLiteral("ﾚｰｽ数"), QStringLiteral("頭数"), QStringLiteral("ﾌｧｲﾙ"),
                            QStringLiteral("印・ﾒﾓ・指数")});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->headerItem()->setTextAlignment(kRaces, Qt::AlignRight | Qt::AlignVCenter);
    list_->headerItem()->setTextAlignment(kRunners, Qt::AlignRight | Qt::AlignVCenter);
    list_->header()->setStretchLastSection(true);

    countLabel_ = new QLabel(this);
    countLabel_->setObjectName(QStringLiteral("dayCount"));
    statusLabel_ = new QLabel(this);
    statusLabel_->setObjectName(QStringLiteral("indexStatus"));
    // Plain text shows a status containing characters such as < as it is, instead of reading it as
    // markup.
    statusLabel_->setTextFormat(Qt::PlainText);
    auto* below = new QHBoxLayout;
    below->addWidget(countLabel_);
    below->addSpacing(12);
    below->addWidget(statusLabel_, 1);

    auto* buttons = new QDialogButtonBox(this);
    openButton_ = buttons->addButton(QStringLiteral("開く(&O)"), QDialogButtonBox::AcceptRole);
    openButton_->setObjectName(QStringLiteral("openDayButton"));
    QPushButton* close = buttons->addButton(QStringLiteral("閉じる"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("closeButton"));
    // Enter in the list opens the day itself: no button may take it a second time.
    for (QPushButton* button : {openButton_, close}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(listLabel);
    layout->addWidget(list_, 1);
    layout->addLayout(below);
    layout->addWidget(buttons);

    connect(openButton_, &QPushButton::clicked, this, &CDlgDayList::OpenChosen);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(list_, &QTreeWidget::itemActivated, this, &CDlgDayList::OpenChosen);
    // This follows each change of the current row, including the change to none when the filters
    // hide everything. SetRows sets the button itself, since it empties the list with signals
    // blocked.
    connect(list_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { openButton_->setEnabled(item != nullptr); });
    connect(monthBox_, &QComboBox::currentIndexChanged, this, &CDlgDayList::ApplyFilters);
    connect(venueBox_, &QComboBox::currentIndexChanged, this, &CDlgDayList::ApplyFilters);
    setTabOrder(monthBox_, venueBox_);
    setTabOrder(venueBox_, list_);
    setTabOrder(list_, openButton_);
    setTabOrder(openButton_, close);

    // The size is counted in widths of the letter M and so grows with the dialog font; a larger
    // size hint wins.
    const int em = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    resize(std::max(sizeHint().width(), 58 * em), std::max(sizeHint().height(), 34 * em));
    openButton_->setEnabled(false);
    list_->setFocus();
}

// The chosen day and the gone days are read first, because clear() destroys the items that hold
// them. Then come the new rows, the gone marks, the filters and last the choice; the choice
// depends on the filters, since ChooseDate refuses hidden rows.
void CDlgDayList::SetRows(const std::vector<DayListRow>& rows, const std::string& date) {
    const std::string before = ChosenDate();
    std::set<QString> gone;
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        if (list_->topLevelItem(i)->data(kDate, kGoneRole).toBool())
            gone.insert(DateOf(list_->topLevelItem(i)));
    list_->setUpdatesEnabled(false);
    {
        // Keeps clear() from reporting a change of the current row while the table is half built.
        // The block ends with these braces, so the choices made further down are reported again.
        const QSignalBlocker quiet(list_);
        list_->clear();
        QList<QTreeWidgetItem*> items;
        items.reserve(static_cast<qsizetype>(rows.size()));
        for (const DayListRow& row : rows) {
            auto* item = new QTreeWidgetItem;
            const QString iso = QString::fromStdString(row.date);
            item->setText(kDate, QStringLiteral("%1 (%2)").arg(iso, FromUtf8(row.weekday)));
            item->setData(kDate, kDateRole, iso);
            // Each code has a space on both sides: venues 5 and 6 give " 05 06 ", in which the
            // filter finds " 05 " as a whole code. A day without venues keeps a single space and
            // matches no venue.
            QString codes = QStringLiteral(" ");
            for (int venue : row.venues) codes += CodeText(venue) + QLatin1Char(' ');
            item->setData(kDate, kVenuesRole, codes);
            // Without an index entry these three cells stay empty instead of showing zeros; the
            // venue codes above are stored either way.
            if (row.indexed) {
                item->setText(kVenues, FromUtf8(VenuesText(row.venues)));
                item->setText(kRaces, QString::number(row.races));
                item->setText(kRunners, QString::number(row.runners));
            }
            item->setTextAlignment(kRaces, Qt::AlignRight | Qt::AlignVCenter);
            item->setTextAlignment(kRunners, Qt::AlignRight | Qt::AlignVCenter);
            item->setText(kFiles, QString::fromStdString(row.types));
            item->setText(kNotes, FromUtf8(NotesText(row.notes)));
            // Which file the day is, in Japanese where the folder's name is Shift-JIS.
            if (!row.runnerPath.empty())
                for (int c = 0; c <= kNotes; ++c) item->setToolTip(c, ShownPath(row.runnerPath));
            items.append(item);
        }
        // The list takes ownership of the items here; until then nothing else would delete them.
        list_->addTopLevelItems(items);
    }
    // MarkGone looks for the day among the list's items, so it can only run after they are added.
    // It also replaces the path tooltip set above, and a date no longer listed simply matches
    // nothing.
    for (const QString& date : gone) MarkGone(ToUtf8(date));
    FillFilterBoxes(rows);
    // A little room between the columns, as the figure list has.
    const int gap = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    // The notes column is left out because the last section stretches over the remaining width.
    for (int c = 0; c < kNotes; ++c) {
        list_->resizeColumnToContents(c);
        list_->setColumnWidth(c, list_->columnWidth(c) + gap);
    }
    list_->setUpdatesEnabled(true);
    // Counts all the rows given, including those the filters hide.
    countLabel_->setText(QStringLiteral("%1 日").arg(rows.size()));
    // An empty date makes ChooseDate return false, so with nothing chosen before the passed date
    // is tried next, and after it the first row shown.
    if (!ChooseDate(before) && !ChooseDate(date)) {
        for (int i = 0; i < list_->topLevelItemCount(); ++i) {
            if (list_->topLevelItem(i)->isHidden()) continue;
            list_->setCurrentItem(list_->topLevelItem(i));
            break;
        }
    }
    openButton_->setEnabled(list_->currentItem() != nullptr);
}

// Offers each month and venue found in the rows once, months newest first: "2026-12-19"
// contributes "2026-12". On the first call the boxes are empty, and their missing data reads as ""
// and 0, the values that mean no filter.
void CDlgDayList::FillFilterBoxes(const std::vector<DayListRow>& rows) {
    // The choices stay what they were where the new rows still offer them.
    const QString month = monthBox_->currentData().toString();
    const int venue = venueBox_->currentData().toInt();
    std::set<QString, std::greater<>> months;
    std::set<int> venues;
    for (const DayListRow& row : rows) {
        months.insert(QString::fromStdString(row.date.substr(0, 7)));
        venues.insert(row.venues.begin(), row.venues.end());
    }
    // Clearing, adding and selecting would each run ApplyFilters on half-filled boxes. The blocked
    // signals are made up for by the one call at the end.
    const QSignalBlocker quietMonths(monthBox_);
    const QSignalBlocker quietVenues(venueBox_);
    monthBox_->clear();
    monthBox_->addItem(QStringLiteral("すべて"), QString());
    for (const QString& m : months) monthBox_->addItem(m, m);
    // findData gives -1 for a month that is no longer offered; max turns that into 0, the entry
    // for all months. The venue box below works the same way.
    monthBox_->setCurrentIndex(std::max(0, monthBox_->findData(month)));
    venueBox_->clear();
    venueBox_->addItem(QStringLiteral("すべて"), 0);
    for (int v : venues) venueBox_->addItem(FromUtf8(VenuesText({v})), v);
    venueBox_->setCurrentIndex(std::max(0, venueBox_->findData(venue)));
    ApplyFilters();
}

// Hides the rows that fail either filter, then makes sure the current row is a visible one: it
// stays if still shown, otherwise the first shown row takes over.
void CDlgDayList::ApplyFilters() {
    const QString month = monthBox_->currentData().toString();
    const int venue = venueBox_->currentData().toInt();
    // For venue 0 this text is built but not used, as the test below accepts every row before
    // looking at it.
    const QString code = QLatin1Char(' ') + CodeText(venue) + QLatin1Char(' ');
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        const bool shown = (month.isEmpty() || DateOf(item).startsWith(month)) &&
                           (venue == 0 || item->data(kDate, kVenuesRole).toString().contains(code));
        item->setHidden(!shown);
    }
    QTreeWidgetItem* current = list_->currentItem();
    if (current && !current->isHidden()) return;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        if (list_->topLevelItem(i)->isHidden()) continue;
        list_->setCurrentItem(list_->topLevelItem(i));
        return;
    }
    // Nothing is shown, so nothing may stay chosen; the change to no current row also disables the
    // open button.
    list_->setCurrentItem(nullptr);
}

// Changes only the row's colour, tooltip and mark. The day can still be chosen and asked for
// again.
void CDlgDayList::MarkGone(const std::string& date) {
    const QString iso = QString::fromStdString(date);
    const QBrush grey = palette().brush(QPalette::Disabled, QPalette::Text);
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        if (DateOf(item) != iso) continue;
        item->setData(kDate, kGoneRole, true);
        for (int c = 0; c < kColumnCount; ++c) {
            item->setForeground(c, grey);
            item->setToolTip(c, QStringLiteral("この日のﾌｧｲﾙが見つかりません"));
        }
    }
}

void CDlgDayList::SetStatus(const QString& text) {
    statusLabel_->setText(text);
}

// A hidden current row counts as none, so a day the filters conceal cannot be opened.
std::string CDlgDayList::ChosenDate() const {
    const QTreeWidgetItem* item = list_->currentItem();
    return item && !item->isHidden() ? ToUtf8(DateOf(item)) : std::string();
}

// Returns false and leaves the choice alone for an empty, unknown or hidden date; it does not
// loosen the filters to reach a day.
bool CDlgDayList::ChooseDate(const std::string& date) {
    if (date.empty()) return false;
    const QString iso = QString::fromStdString(date);
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        if (item->isHidden() || DateOf(item) != iso) continue;
        list_->setCurrentItem(item);
        list_->scrollToItem(item);
        return true;
    }
    return false;
}

// Reached from the button and from activating a row. The dialog stays open after the signal.
void CDlgDayList::OpenChosen() {
    const std::string date = ChosenDate();
    if (!date.empty()) emit dayChosen(QString::fromStdString(date));
}
