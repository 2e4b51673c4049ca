/*
 * Runs the scorecard window from its condition boxes to the printed page. A changed condition
 * calls Count, which opens the index through EnsureReader, turns the boxes into a ScorecardQuery
 * and keeps the result in card_; ShowCard then fills the table, the chart and the status line from
 * it. Copy, SaveCsv and Print use that same card_ and do nothing while it is empty. The boxes stay
 * empty until Refresh has run, and Refresh also has to follow SetIndexPath, since only it forgets
 * the memo and reads the class names again.
 */
#include "analysis/DlgScorecard.h"

#include <sys/stat.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "analysis/CsvSave.h"
#include "analysis/ScorecardChart.h"
#include "data/SaveFile.h"
#include "data/Sjis.h"
#include "data/UserStore.h"
#include "data/Venues.h"
#include "items/Columns.h"
#include "items/ItemTable.h"
#include "qt/FileDialogs.h"
#include "qt/QtText.h"
#include "season/SeasonDbReader.h"

// The chart beside the table, drawn from the dialog's last count.
class CScorecardChartView : public QWidget {
  public:
    explicit CScorecardChartView(QWidget* parent) : QWidget(parent) { setMinimumSize(320, 240); }
    // Keeps the pointer and copies nothing, so the card has to stay in place until the next call.
    // ShowCard hands over the dialog's card_ or null after each count. Count empties card_ before
    // that, so the event loop must not run in between: update() only schedules a paint, and the
    // paint would read the old pointer.
    void SetCard(const Scorecard* card) {
        card_ = card;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // An empty card is painted while there is no count, so the painting function can take a
        // reference and needs no null case.
        static const Scorecard kNone;
        PaintScorecardChart(painter, QRectF(rect()), card_ ? *card_ : kNone);
    }

  private:
    const Scorecard* card_ = nullptr;
};

namespace {

// Both date boxes have this day as their minimum, and DateOf reads it as no limit. The first of
// January 2000 can therefore not be used as a real limit.
const QDate kOpenDate(2000, 1, 1);  // the date boxes' "指定なし"

// The order of the table's columns. ScorecardHeadings has to give the eleven headings before
// kNote, and ScorecardCells the eleven texts in the same order; ShowCard adds the note as the
// twelfth and indexes the texts up to kColumns, so a shorter list would be read past its end.
enum Column {
    kLabel,
    kRuns,
    kWins,
    kSeconds,
    kThirds,
    kWinRate,
    kTopTwo,
    kTopThree,
    kWinReturn,
    kPlaceReturn,
    kRaces,
    kNote,
    kColumns
};

// A distance range in metres. By the texts both ends belong to the band, so 1400 falls in the
// second row and 1401 in the third; 0 stands for an end without a limit.
struct Band {
    const char* text;
    int min, max;
};
// The distance box stores an index into this array as its data, and Query looks the band up by it.
// The row without limits has to stay first: a box without a valid choice falls back to index 0,
// and ConditionsText leaves entry 0 out.
constexpr Band kBands[] = {{"すべて", 0, 0},
                           {"〜1400m", 0, 1400},
                           {"1401〜1800m", 1401, 1800},
                           {"1801〜2200m", 1801, 2200},
                           {"2201m〜", 2201, 0}};

// Gives the text for the note column and the tooltip, empty for a group with enough runs. The
// group without runs is tested first so that it gets its own wording and not the one for too few.
QString ReasonOf(const ScorecardGroup& group) {
    if (group.runs == 0) return QStringLiteral("出走なし");
    if (group.FewRuns())
        return QStringLiteral("%1走未満 (少なくて当てになりません)").arg(kScorecardFewRuns);
    return {};
}

QDateEdit* DateEdit(QWidget* parent, const char* name) {
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // Qt shows the special text only while the date equals the minimum, so the minimum and the
    // starting date have to be the same day.
    edit->setMinimumDate(kOpenDate);
    edit->setSpecialValueText(QStringLiteral("指定なし"));
    edit->setDate(kOpenDate);
    return edit;
}

// Gives an empty string for a box left open, otherwise the day in ISO form such as 2024-05-01,
// whatever format the box displays.
std::string DateOf(const QDateEdit* edit) {
    return edit->date() == kOpenDate ? std::string() : ToUtf8(edit->date().toString(Qt::ISODate));
}

}  // namespace

// Builds the widgets but fills no choices and counts nothing; that waits for Refresh. The store is
// kept by reference and has to outlive the dialog.
CDlgScorecard::CDlgScorecard(QWidget* owner, UserStore& store) : QDialog(owner), store_(store) {
    setObjectName(QStringLiteral("dlgScorecard"));
    setWindowTitle(QStringLiteral("成績集計"));
    // The dialog owns this default. SetFileDialogs only redirects dialogs_, so an object given
    // there stays with its owner and has to live as long as the dialog may save.
    ownDialogs_ = std::make_unique<FileDialogs>();
    dialogs_ = ownDialogs_.get();

    groupingBox_ = new QComboBox(this);
    groupingBox_->setObjectName(QStringLiteral("groupingBox"));
    venueBox_ = new QComboBox(this);
    venueBox_->setObjectName(QStringLiteral("venueBox"));
    surfaceBox_ = new QComboBox(this);
    surfaceBox_->setObjectName(QStringLiteral("surfaceBox"));
    distanceBox_ = new QComboBox(this);
    distanceBox_->setObjectName(QStringLiteral("distanceBox"));
    classBox_ = new QComboBox(this);
    classBox_->setObjectName(QStringLiteral("classBox"));
    classBox_->setMinimumContentsLength(10);
    fromEdit_ = DateEdit(this, "fromDate");
    toEdit_ = DateEdit(this, "toDate");

    // The letter after & in a label's text moves the focus to a box only when the label has that
    // box as its buddy.
    auto label = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    auto* conditions = new QGridLayout;
    conditions->addWidget(label(QStringLiteral("区分(&G):"), groupingBox_), 0, 0);
    groupingBox_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    conditions->addWidget(groupingBox_, 0, 1, 1, 3, Qt::AlignLeft);
    conditions->addWidget(label(QStringLiteral("期間(&F):"), fromEdit_), 0, 4);
    auto* dates = new QHBoxLayout;
    dates->addWidget(fromEdit_);
    dates->addWidget(new QLabel(QStringLiteral("〜"), this));
    dates->addWidget(toEdit_);
    dates->addStretch();
    conditions->addLayout(dates, 0, 5, 1, 3);
    conditions->addWidget(label(QStringLiteral("場(&V):"), venueBox_), 1, 0);
    conditions->addWidget(venueBox_, 1, 1);
    conditions->addWidget(label(QStringLiteral("馬場(&S):"), surfaceBox_), 1, 2);
    conditions->addWidget(surfaceBox_, 1, 3);
    conditions->addWidget(label(QStringLiteral("距離(&D):"), distanceBox_), 1, 4);
    conditions->addWidget(distanceBox_, 1, 5);
    conditions->addWidget(label(QStringLiteral("条件(&C):"), classBox_), 1, 6);
    conditions->addWidget(classBox_, 1, 7);
    conditions->setColumnStretch(8, 1);  // the boxes keep their own widths

    table_ = new QTreeWidget(this);
    table_->setObjectName(QStringLiteral("scorecardTable"));
    table_->setRootIsDecorated(false);
    table_->setUniformRowHeights(true);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setColumnCount(kColumns);
    table_->setHeaderLabels(ScorecardHeadings() << QStringLiteral("注記"));
    chart_ = new CScorecardChartView(this);
    statusLabel_ = new QLabel(this);
    statusLabel_->setObjectName(QStringLiteral("statusLabel"));
    statusLabel_->setWordWrap(true);
    statusLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* copyButton = new QPushButton(QStringLiteral("ｺﾋﾟｰ"), this);
    auto* csvButton = new QPushButton(QStringLiteral("CSV保存(&A)..."), this);
    csvButton->setObjectName(QStringLiteral("csvButton"));
    auto* printButton = new QPushButton(QStringLiteral("印刷(&P)..."), this);
    auto* closeButton = new QPushButton(QStringLiteral("閉じる"), this);
    connect(copyButton, &QPushButton::clicked, this, [this] { Copy(); });
    connect(csvButton, &QPushButton::clicked, this, [this] { SaveCsv(); });
    connect(printButton, &QPushButton::clicked, this, [this] { Print(); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a date box
    // would then press one of them, such as the copy button.
    for (QPushButton* b : {copyButton, csvButton, printButton, closeButton})
        b->setAutoDefault(false);

    auto* body = new QHBoxLayout;
    body->addWidget(table_, 3);
    body->addWidget(chart_, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copyButton);
    buttons->addWidget(csvButton);
    buttons->addWidget(printButton);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(conditions);
    layout->addLayout(body, 1);
    layout->addWidget(statusLabel_);
    layout->addLayout(buttons);
    resize(1100, 520);

    // FillChoices clears and refills the boxes, which changes their indexes many times; filling_
    // keeps those changes from each starting a count on half-filled boxes.
    auto recount = [this] {
        if (!filling_) Count();
    };
    // Connected last, so setting the starting dates above does not count.
    for (QComboBox* box : {groupingBox_, venueBox_, surfaceBox_, distanceBox_, classBox_})
        connect(box, &QComboBox::currentIndexChanged, this, recount);
    for (QDateEdit* edit : {fromEdit_, toEdit_})
        connect(edit, &QDateEdit::dateChanged, this, recount);
}

CDlgScorecard::~CDlgScorecard() = default;

// The same path keeps the open reader. Another one drops it, and the next EnsureReader opens the
// new file; memo_ and the class box still hold the old index's rows and names until Refresh.
void CDlgScorecard::SetIndexPath(const std::string& nativePath) {
    if (nativePath == indexPath_) return;
    indexPath_ = nativePath;
    reader_.reset();
}

// Returns true with reader_ open, or false with the reason in status_. The new reader is moved
// into reader_ only after Open succeeded, so a reader_ that is set can be used without asking
// again, and a failed attempt is repeated at the next call.
bool CDlgScorecard::EnsureReader() {
    if (reader_) return true;
    auto reader = std::make_unique<SeasonDbReader>();
    struct stat st {};
    // Tested before Open so that a file that is not there is reported as an index not made yet,
    // and not as one that cannot be read.
    if (indexPath_.empty() || ::stat(indexPath_.c_str(), &st) != 0) {
        status_ = QStringLiteral("開催日の索引がまだありません");
        return false;
    }
    if (!reader->Open(indexPath_)) {
        status_ =
            indexPath_.empty() || reader->Error().japanese.empty()
                ? QStringLiteral("開催日の索引がまだありません")
                : QStringLiteral("開催日の索引を読めません: ") + FromUtf8(reader->Error().japanese);
        return false;
    }
    reader_ = std::move(reader);
    return true;
}

// The order matters: the old reader goes first, so that FillChoices reads the class names from the
// present file, and the count comes last because Query reads the boxes.
void CDlgScorecard::Refresh() {
    reader_.reset();  // the index may have been made anew
    memo_.Forget();
    FillChoices();
    Count();
}

// Refills the boxes and keeps each choice by its data and not by its position, since the figures
// and classes may have changed. The grouping data is a text that Query has parsed: "mark",
// "watch", "rank:" with an item's number, or "rank:f:" with a figure's name.
void CDlgScorecard::FillChoices() {
    filling_ = true;
    const QVariant grouping = groupingBox_->currentData();
    groupingBox_->clear();
    groupingBox_->addItem(QStringLiteral("印"), QStringLiteral("mark"));
    groupingBox_->addItem(QStringLiteral("注目馬の種類"), QStringLiteral("watch"));
    // The number in the data is the item's index in kItemTable, so item 7 is stored as "rank:7".
    for (int item = 0; item < kItemCount; ++item)
        if (IsRankable(item))
            groupingBox_->addItem(QStringLiteral("順位: ") + FromUtf8(kItemTable[item].longName),
                                  QStringLiteral("rank:%1").arg(item));
    // The user's own figures are keyed by name, so after a figure is renamed the choice of it is
    // no longer found and falls back to the first entry. If the store is unavailable, only the
    // built-in items are offered.
    if (store_.Open() != StoreState::Unavailable)
        for (const FigureInfo& figure : store_.Figures())
            groupingBox_->addItem(QStringLiteral("順位: ") + FromUtf8(figure.name),
                                  QStringLiteral("rank:f:") + FromUtf8(figure.name));
    // findData gives -1 when the earlier choice is gone, and the first entry is taken then.
    const int at = groupingBox_->findData(grouping);
    groupingBox_->setCurrentIndex(at >= 0 ? at : 0);

    // The texts and data are parallel lists and need the same length. The choice has to be read
    // before clear(), which loses it; if its data is not in the new list, the box returns to its
    // first entry, which means no restriction.
    auto refill = [](QComboBox* box, const QStringList& texts, const QVariantList& data) {
        const QVariant chosen = box->currentData();
        box->clear();
        for (int i = 0; i < texts.size(); ++i) box->addItem(texts[i], data[i]);
        const int found = box->findData(chosen);
        box->setCurrentIndex(found >= 0 ? found : 0);
    };
    QStringList venues = {QStringLiteral("すべて")};
    QVariantList venueCodes = {0};
    // A code without a name is skipped, so positions in the box need not equal codes. The label
    // pads the code to two digits: code 5 is shown as "05:" and the name, while the data stays the
    // number 5. Data 0 stands for all venues.
    for (int code = 1; code <= 10; ++code)
        if (const char* name = VenueName(code)) {
            venues
                << QStringLiteral("%1:%2").arg(code, 2, 10, QLatin1Char('0')).arg(FromUtf8(name));
            venueCodes << code;
        }
    refill(venueBox_, venues, venueCodes);
    refill(surfaceBox_,
           {QStringLiteral("すべて"), QStringLiteral("芝"), QStringLiteral("ダート"),
            QStringLiteral("障害")},
           {QString(), QStringLiteral("芝"), QStringLiteral("ダート"), QStringLiteral("障害")});
    QStringList bands;
    QVariantList bandIndex;
    for (std::size_t i = 0; i < std::size(kBands); ++i) {
        bands << FromUtf8(kBands[i].text);
        bandIndex << static_cast<int>(i);
    }
    refill(distanceBox_, bands, bandIndex);
    QStringList classes = {QStringLiteral("すべて")};
    QVariantList classTexts = {QString()};
    // Without a reader, or when the class names cannot be read, the box offers only すべて. A reason
    // that EnsureReader leaves in status_ here is cleared and found again by the count that
    // follows in Refresh.
    if (EnsureReader())
        for (const std::string& text :
             reader_->RaceClasses().value_or(std::vector<std::string>())) {
            classes << FromUtf8(text);
            classTexts << FromUtf8(text);
        }
    refill(classBox_, classes, classTexts);
    filling_ = false;
}

// Works before the first fill as well: an empty box gives an invalid QVariant, which reads as 0 or
// as empty text and so restricts nothing.
ScorecardQuery CDlgScorecard::Query() const {
    ScorecardQuery query;
    query.from = DateOf(fromEdit_);
    query.to = DateOf(toEdit_);
    // Venue 0 leaves the list of venues empty instead of adding a 0 to it.
    if (const int venue = venueBox_->currentData().toInt(); venue > 0) query.races.venues = {venue};
    query.races.surface = ToUtf8(surfaceBox_->currentData().toString());
    // The clamp keeps the index within the array. Index 2, for example, gives 1401 to 1800.
    const Band& band = kBands[std::clamp(distanceBox_->currentData().toInt(), 0,
                                         static_cast<int>(std::size(kBands)) - 1)];
    query.races.minDistance = band.min;
    query.races.maxDistance = band.max;
    query.races.raceClass = ToUtf8(classBox_->currentData().toString());
    // A text that cannot be parsed, as from a box not yet filled, gives the default grouping.
    query.grouping = ParseScorecardGrouping(ToUtf8(groupingBox_->currentData().toString()))
                         .value_or(ScorecardGrouping{});
    return query;
}

// Empties card_ and status_ first, so a count that fails cannot leave the former figures beside
// the new conditions. ShowCard is called on success and failure alike, as it also shows the
// reason.
void CDlgScorecard::Count() {
    card_.reset();
    status_.clear();
    if (EnsureReader()) {
        BilingualText error;
        std::vector<SeasonDbReader*> readers = {reader_.get()};
        // The memo is passed to every count, so that a changed condition can use the rows already
        // read; the result depends on it being forgotten whenever the index or the store changes.
        card_ = ComputeScorecard(readers, store_, Query(), error, &memo_);
        if (!card_) {
            status_ = FromUtf8(error.japanese);
            // Reader and memo are dropped together, so the next count starts from the file again
            // and not from rows read before the failure.
            reader_.reset();  // opened again at the next count
            memo_.Forget();
        }
    }
    ShowCard();
}

// Shows card_, or without one an empty table, an empty chart and the reason in status_. The chart
// gets the address of the value inside card_, so card_ may be replaced only where this method
// follows.
void CDlgScorecard::ShowCard() {
    table_->clear();
    chart_->SetCard(card_ ? &*card_ : nullptr);
    if (!card_) {
        statusLabel_->setText(status_);
        return;
    }
    // Taken from the palette's disabled text, so the grey fits the colour scheme in use.
    const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
    for (const ScorecardGroup& g : card_->groups) {
        auto* item = new QTreeWidgetItem;
        const QStringList texts = ScorecardCells(g) << ReasonOf(g);
        for (int c = 0; c < kColumns; ++c) {
            item->setText(c, texts[c]);
            if (c != kLabel && c != kNote)
                item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
            // The whole row is greyed and each cell has the tooltip, so the reason appears
            // wherever the mouse rests on the row.
            if (g.FewRuns()) {
                item->setForeground(c, grey);
                item->setToolTip(c, ReasonOf(g));
            }
        }
        table_->addTopLevelItem(item);
    }
    for (int c = 0; c < kColumns; ++c) table_->resizeColumnToContents(c);
    QString status = QStringLiteral("成績のある日 %1 日").arg(card_->days.size());
    if (!card_->daysWithoutResults.empty()) {
        QStringList named;
        // Names the first eight days at most, to keep the line short. With ten such days, eight
        // are named, "…" follows, and the number before the bracket still says 10.
        for (std::size_t i = 0; i < card_->daysWithoutResults.size() && i < 8; ++i)
            named << FromUtf8(card_->daysWithoutResults[i]);
        if (card_->daysWithoutResults.size() > 8) named << QStringLiteral("…");
        status += QStringLiteral("、成績のない日 %1 日 (%2)")
                      .arg(card_->daysWithoutResults.size())
                      .arg(named.join(QStringLiteral(", ")));
    }
    if (card_->scratched)
        status += QStringLiteral("、取消・除外 %1 頭 (出走に数えず)").arg(card_->scratched);
    if (card_->withoutResult)
        status += QStringLiteral("、成績のない出走馬 %1 頭").arg(card_->withoutResult);
    // With no day to count, this replaces everything put together above and tells the user how to
    // read results in; the number of days without results is kept, but not their names.
    if (card_->days.empty())
        status =
            QStringLiteral(
                "期間内に成績のある日がありません。ﾌｧｲﾙ → 成績の読みこみ... で"
                "成績を読みこんでください。") +
            (card_->daysWithoutResults.empty()
                 ? QString()
                 : QStringLiteral(" (成績のない日 %1 日)").arg(card_->daysWithoutResults.size()));
    // Kept as well, so that StatusText gives what the label shows.
    status_ = status;
    statusLabel_->setText(status_);
}

QString CDlgScorecard::StatusText() const {
    return status_;
}

// The grouping is always named, the other boxes only when they restrict something, as entry 0 is
// すべて in each. An open end of the period stays blank: only a start gives "期間: 2024-01-01〜".
QString CDlgScorecard::ConditionsText() const {
    QStringList parts;
    parts << QStringLiteral("区分: ") + groupingBox_->currentText();
    const QString from = DateOf(fromEdit_).empty() ? QString() : FromUtf8(DateOf(fromEdit_));
    const QString to = DateOf(toEdit_).empty() ? QString() : FromUtf8(DateOf(toEdit_));
    if (!from.isEmpty() || !to.isEmpty()) parts << QStringLiteral("期間: %1〜%2").arg(from, to);
    for (QComboBox* box : {venueBox_, surfaceBox_, distanceBox_, classBox_})
        if (box->currentIndex() > 0) parts << box->currentText();
    if (card_) parts << QStringLiteral("成績のある日 %1 日").arg(card_->days.size());
    return parts.join(QStringLiteral("  "));
}

// Without a count the clipboard keeps what it had.
void CDlgScorecard::Copy() {
    if (!card_) return;
    // The table as tab-separated text, to paste into a spreadsheet.
    std::string text = ScorecardCsv(*card_, true);
    for (char& c : text)
        if (c == ',') c = '\t';
    QApplication::clipboard()->setText(FromUtf8(text));
}

// Returns false without asking for a file when there is no count. The question goes through
// dialogs_, so an object set by SetFileDialogs answers it.
bool CDlgScorecard::SaveCsv() {
    if (!card_) return false;
    return SaveCsvForExcel(this, *dialogs_, QStringLiteral("成績集計.csv"),
                           ScorecardCsv(*card_, false));
}

void CDlgScorecard::Print() {
    if (!card_) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    QPainter painter;
    if (!painter.begin(&printer)) {
        QMessageBox::warning(this, windowTitle(), QStringLiteral("印刷を始められませんでした。"));
        return;
    }
    // Device-independent pixels on the page, as the chart is laid out in.
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    // Brings the layout to 96 units per inch whatever the printer's resolution. At 600 dpi the
    // scale is 6.25, and a page 6600 dots wide is laid out as 1056 units; the painter enlarges by
    // the same factor, so the drawing still fills the page.
    const double scale = printer.logicalDpiX() / 96.0;
    painter.scale(scale, scale);
    PaintScorecardPage(painter, QRectF(0, 0, page.width() / scale, page.height() / scale), *card_,
                       windowTitle(), ConditionsText());
    painter.end();
}

// Receives the copy shortcut when the focused widget has not taken it. Other keys go on to
// QDialog, which closes the window on Escape.
void CDlgScorecard::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        Copy();
        return;
    }
    QDialog::keyPressEvent(event);
}
