/*
 * Shows the past runs of one horse as a table and a two-line chart. ShowHorse notes a code, Load
 * reads its runs from the season index into history_, and Present derives the title, the message
 * lines, the table and the chart from history_, added_ and notes_. The model only points at rows_,
 * so after each rebuild of rows_ it must be given the table again. Row r of the table is taken to
 * be run r of history_, which is how an opened row finds its race. The chosen columns and chart
 * items travel as text, both through the settings and as the data of list and combo entries.
 */
#include "analysis/DlgHorseHistory.h"

#include <sys/stat.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "analysis/CsvSave.h"
#include "analysis/HorseChart.h"
#include "data/Marks.h"
#include "data/SaveFile.h"
#include "data/Sjis.h"
#include "data/UserStore.h"
#include "qt/FileDialogs.h"
#include "qt/FontSetup.h"
#include "qt/QtSettingsStore.h"
#include "qt/QtText.h"

namespace {

constexpr const char* kSection = "HorseHistory";
constexpr const char* kColumnsKey = "Columns";
// Position 0 belongs to chartFirst_ and 1 to chartSecond_; the same 0 or 1 picks the default
// below, the box in ChartSource and the series in UpdateChart.
constexpr const char* kChartKeys[] = {"ChartFirst", "ChartSecond"};
const HistorySource kDefaultChart[] = {{HistorySource::Kind::Index, "IDM(KYA)"},
                                       {HistorySource::Kind::Index, "総合指数(KYA)"}};
// A query waits this long at most for a writer holding the index: the window must not stall.
constexpr int kBusyMilliseconds = 100;

// Load and Present both ask this before using a code. Without the test for eight zeros, horses
// that carry them would all be looked up under one key and share a history and a note.
bool HasCode(const std::string& code) {
    return IsHorseCodeText(code) && code != "00000000";
}

// "27/01/09" of "2027-01-09".
QString ShortDate(const std::string& iso) {
    // Only the length is tested, which also keeps the three offsets in range. Text of another
    // length comes back as it is, so an odd date still gives a chart label.
    return iso.size() == 10 ? QString::fromStdString(iso.substr(2, 2) + "/" + iso.substr(5, 2) +
                                                     "/" + iso.substr(8, 2))
                            : QString::fromStdString(iso);
}

// The suffix tells a figure from an index item of the same name. The label is for reading only:
// entries are recognised by the text of HistorySourcesText kept beside it.
QString SourceLabel(const HistorySource& source) {
    return FromUtf8(source.name) + (source.kind == HistorySource::Kind::Figure
                                        ? QStringLiteral(" (自分の指数)")
                                        : QString());
}

}  // namespace

// The runs' table: the history table's texts, numbers set right, a memo's lines on one.
class CHorseHistoryModel : public QAbstractTableModel {
  public:
    using QAbstractTableModel::QAbstractTableModel;

    // The table is borrowed, not copied, and must outlive its use here. Passing the same pointer
    // again is meaningful: the reset makes the view drop its old row and column counts, its
    // selection and its current cell.
    void SetTable(const HistoryTable* table) {
        beginResetModel();
        table_ = table;
        endResetModel();
    }
    // A valid parent gives 0 because the table is flat and cells have no children; the same holds
    // for the columns.
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() || !table_ ? 0 : static_cast<int>(table_->rows.size());
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() || !table_ ? 0 : static_cast<int>(table_->headings.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!table_ || !index.isValid()) return {};
        const auto r = static_cast<std::size_t>(index.row());
        const auto c = static_cast<std::size_t>(index.column());
        // The row's own length is checked, so a row shorter than the headings gives empty cells
        // instead of a read past its end.
        if (r >= table_->rows.size() || c >= table_->rows[r].size()) return {};
        const std::string& text = table_->rows[r][c].text;
        switch (role) {
            case Qt::DisplayRole: {
                QString shown = FromUtf8(text);
                // The rows are one line high, so a memo's line breaks become spaces here; the
                // tooltip keeps them.
                shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
                return shown;
            }
            case Qt::ToolTipRole:
                // size() counts UTF-8 bytes, not letters: eleven kanji of three bytes make 33 and
                // get a tooltip, ten make 30 and get none unless the text has a line break. An
                // empty QVariant means no tooltip.
                return text.find('\n') != std::string::npos || text.size() > 30 ? FromUtf8(text)
                                                                                : QVariant();
            case Qt::TextAlignmentRole:
                // numeric is indexed without a check of its own, so it needs an entry for each
                // column that a row can have.
                return static_cast<int>((table_->numeric[c] ? Qt::AlignRight : Qt::AlignLeft) |
                                        Qt::AlignVCenter);
            default:
                return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // Whatever is not a known column's heading text goes to the base class, which also deals
        // with the other roles and the vertical header.
        if (!table_ || orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
            section >= static_cast<int>(table_->headings.size()))
            return QAbstractTableModel::headerData(section, orientation, role);
        return FromUtf8(table_->headings[static_cast<std::size_t>(section)]);
    }

  private:
    const HistoryTable* table_ = nullptr;
};

// The chart as a widget: the painter of HorseChart over its whole area.
class CHorseChartView : public QWidget {
  public:
    explicit CHorseChartView(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("horseChart"));
        setMinimumHeight(150);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    // update() only schedules a repaint, so several charts set in a row before the event loop runs
    // cost one painting, of the last.
    void SetChart(HorseChart chart) {
        chart_ = std::move(chart);
        update();
    }
    const HorseChart& Chart() const { return chart_; }
    QSize sizeHint() const override { return {560, 170}; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        PaintHorseChart(painter, QRectF(rect()), chart_);
    }

  private:
    HorseChart chart_;
};

CDlgHorseHistory::CDlgHorseHistory(QWidget* owner, UserStore& store, SettingsStore* settings)
    : QDialog(owner), store_(store), settings_(settings), notes_(store) {
    // A store made here is also synced here after each change; one passed in is only written to,
    // and syncing it is left to its owner. ownSettings_ being set is the sign of the first case.
    if (!settings_) {
        ownSettings_ = std::make_unique<QtSettingsStore>();
        settings_ = ownSettings_.get();
    }
    ownDialogs_ = std::make_unique<FileDialogs>();
    // dialogs_ may later point to another object through SetFileDialogs, while ownDialogs_ keeps
    // this one alive. SaveCsv dereferences the pointer without a test.
    dialogs_ = ownDialogs_.get();
    // Read before the first Present, which builds the table's columns from it.
    added_ = HistorySourcesFromText(settings_->GetText(kSection, kColumnsKey, ""));

    setObjectName(QStringLiteral("horseHistoryWindow"));
    setWindowTitle(QStringLiteral("馬の履歴"));
    setFont(DialogFont());
    setModal(false);

    titleLabel_ = new QLabel(this);
    titleLabel_->setObjectName(QStringLiteral("horseTitle"));
    titleLabel_->setTextFormat(Qt::PlainText);
    QFont bold = titleLabel_->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    titleLabel_->setFont(bold);
    // Makes a message line that stays hidden until Present has text for it. Plain text matters
    // because names and notes come from data: a "<" in them must show as typed, not start markup.
    auto line = [this](const char* name) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->hide();
        return label;
    };
    namesLabel_ = line("horseNames");
    sharedLabel_ = line("sharedRaces");
    noteLabel_ = line("horseNote");
    statusLabel_ = line("indexStatus");
    for (QLabel* fault : {namesLabel_, sharedLabel_})
        fault->setStyleSheet(QStringLiteral("color: #b03000;"));

    auto* chartLabel = new QLabel(QStringLiteral("ｸﾞﾗﾌ(&G):"), this);
    chartFirst_ = new QComboBox(this);
    chartFirst_->setObjectName(QStringLiteral("chartFirst"));
    chartSecond_ = new QComboBox(this);
    chartSecond_->setObjectName(QStringLiteral("chartSecond"));
    chartLabel->setBuddy(chartFirst_);
    auto* chartRow = new QHBoxLayout;
    chartRow->addWidget(chartLabel);
    chartRow->addWidget(chartFirst_);
    chartRow->addWidget(new QLabel(QStringLiteral("と"), this));
    chartRow->addWidget(chartSecond_);
    chartRow->addStretch(1);
    chart_ = new CHorseChartView(this);

    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("horseRuns"));
    model_ = new CHorseHistoryModel(table_);
    // rows_ is a member, so its address holds for the window's life although its content is
    // replaced at each Present.
    model_->SetTable(&rows_);
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // The last column takes the width left over, which is why Present sets no width for it.
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->horizontalHeader()->setHighlightSections(false);
    // Lets eventFilter see the table's keys before the table handles them.
    table_->installEventFilter(this);

    auto* buttons = new QDialogButtonBox(this);
    columnsButton_ = buttons->addButton(QStringLiteral("列(&L)..."), QDialogButtonBox::ActionRole);
    columnsButton_->setObjectName(QStringLiteral("columnsButton"));
    csvButton_ = buttons->addButton(QStringLiteral("CSV保存(&S)..."), QDialogButtonBox::ActionRole);
    csvButton_->setObjectName(QStringLiteral("csvButton"));
    QPushButton* close = buttons->addButton(QStringLiteral("閉じる"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("closeButton"));
    // Enter in the table opens the run: no button may take it.
    for (QPushButton* button : {columnsButton_, csvButton_, close}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titleLabel_);
    layout->addWidget(namesLabel_);
    layout->addWidget(sharedLabel_);
    layout->addWidget(noteLabel_);
    layout->addWidget(statusLabel_);
    layout->addLayout(chartRow);
    layout->addWidget(chart_);
    layout->addWidget(table_, 1);
    layout->addWidget(buttons);

    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(columnsButton_, &QPushButton::clicked, this, &CDlgHorseHistory::ChooseColumns);
    connect(csvButton_, &QPushButton::clicked, this, [this] { SaveCsv(); });
    connect(table_, &QTableView::doubleClicked, this, [this] { OpenCurrent(); });
    for (int which = 0; which < 2; ++which) {
        QComboBox* box = which ? chartSecond_ : chartFirst_;
        // The two boxes share this handler, told apart by which. Only the chart depends on them,
        // so the table is not rebuilt. The connection exists before the boxes are filled, hence
        // the signal blocker in FillChartChoices.
        connect(box, &QComboBox::currentIndexChanged, this, [this, which] {
            if (const auto source = ChartSource(which))
                settings_->SetText(kSection, kChartKeys[which], HistorySourcesText({*source}));
            if (ownSettings_) ownSettings_->Sync();
            UpdateChart();
        });
    }

    // Must come before Present, whose last step reads the chart's items out of the boxes.
    FillChartChoices();
    const int em = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    // Wide enough for the fixed columns, the mark and a short memo.
    resize(std::max(sizeHint().width(), 100 * em), std::max(sizeHint().height(), 44 * em));
    table_->setFocus();
    // No horse is known yet, so this puts up the headings and the title saying that none is
    // chosen.
    Present();
}

CDlgHorseHistory::~CDlgHorseHistory() {
    // The table outlives the rows it shows: QDialog hides it after these members are gone.
    model_->SetTable(nullptr);
}

void CDlgHorseHistory::SetIndexPath(const QString& path) {
    // The path is kept in the file system's own encoding, because stat takes bytes and not a
    // QString.
    const std::string native = QFile::encodeName(path).toStdString();
    if (native == indexPath_) return;
    indexPath_ = native;
    // Nothing is read here: what is on screen stays until the next Load, which opens the new path.
    // An unchanged path returns earlier and keeps the open reader.
    reader_.reset();
}

void CDlgHorseHistory::ShowHorse(const std::string& code, const std::string& name) {
    code_ = code;
    name_ = name;
    // While hidden, a later horse simply replaces the noted one: passing over ten rows and then
    // showing the window costs one read, not ten.
    if (!isVisible()) {
        pending_ = true;
        return;
    }
    Load();
}

void CDlgHorseHistory::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A show event without a noted horse, such as after the window was hidden and shown again,
    // keeps the data already loaded.
    if (pending_) Load();
}

// Returns true with reader_ open on the file now at indexPath_, or false with status_ saying why
// not. The file is looked up at each call, so an index that appears, vanishes or is replaced is
// noticed at the next horse.
bool CDlgHorseHistory::EnsureReader() {
    struct stat st {};
    if (indexPath_.empty() || ::stat(indexPath_.c_str(), &st) != 0) {
        reader_.reset();
        status_ = QStringLiteral("開催日の索引がまだありません");
        return false;
    }
    // The index made anew is another file: the open one is let go.
    if (reader_ && (st.st_dev != device_ || st.st_ino != inode_)) reader_.reset();
    if (reader_) return true;
    // Held in a local until Open succeeds, so reader_ is either null or usable and a failed
    // attempt is simply repeated at the next call.
    auto reader = std::make_unique<SeasonDbReader>();
    reader->SetBusyTimeout(kBusyMilliseconds);
    if (!reader->Open(indexPath_)) {
        status_ = QStringLiteral("開催日の索引を読めません (作っている途中か、壊れています): ") +
                  FromUtf8(reader->Error().japanese);
        return false;
    }
    // These come from the stat made before Open. Should the file be replaced between the two, the
    // numbers are the older ones, and the next call sees a difference and opens it again.
    device_ = st.st_dev;
    inode_ = st.st_ino;
    reader_ = std::move(reader);
    return true;
}

// Every way through ends in Present, with either runs in history_ or a reason in status_.
void CDlgHorseHistory::Load() {
    pending_ = false;
    status_.clear();
    // Emptied before anything can fail; otherwise the runs of the previous horse would stand under
    // the new one's name.
    history_ = HorseHistory();
    if (!HasCode(code_)) {
        status_ = QStringLiteral("この馬には馬コードがありません");
    } else if (EnsureReader()) {
        BilingualText error;
        std::optional<HorseHistory> history = ReadHorseHistory(code_, {reader_.get()}, &error);
        // No value means that the reading failed; a value without runs is a good answer for a
        // horse the index does not hold. The two get different messages, and only the first gives
        // up the reader.
        if (!history) {
            status_ = QStringLiteral("開催日の索引を読めません: ") + FromUtf8(error.japanese);
            reader_.reset();  // opened afresh next time
        } else {
            history_ = std::move(*history);
            if (history_.runs.empty())
                status_ = QStringLiteral("この馬の出走は開催日の索引にありません");
        }
    }
    Present();
}

// Rebuilds all that is shown from the members, without reading the index, so it also serves a
// change of columns or notes. The model reset in it loses the selection, and the current row goes
// back to the first.
void CDlgHorseHistory::Present() {
    std::string name = name_;
    // The caller's name comes first; without one, the name in the first run, the newest, stands
    // in.
    if (name.empty() && !history_.runs.empty()) name = history_.runs.front().name;
    const QString horse = FromUtf8(name);
    const QString label =
        HasCode(code_) ? QStringLiteral("%1 (%2)").arg(horse, FromUtf8(code_)) : horse;
    setWindowTitle(label.isEmpty() ? QStringLiteral("馬の履歴")
                                   : QStringLiteral("馬の履歴 - ") + label);
    titleLabel_->setText(
        label.isEmpty() ? QStringLiteral("（馬が選ばれていません）")
        : history_.runs.empty()
            ? label
            : QStringLiteral("%1　出走 %2 回").arg(label).arg(history_.runs.size()));

    // An empty text hides its label, so the layout leaves no gap for a message that does not
    // apply.
    auto show = [](QLabel* l, const QString& text) {
        l->setText(text);
        l->setVisible(!text.isEmpty());
    };
    show(namesLabel_, FromUtf8(HorseNamesMessage(history_).japanese));
    show(sharedLabel_, FromUtf8(SharedRacesMessage(history_).japanese));
    // One branch is a temporary, so the whole expression yields a string of its own, which the
    // reference keeps alive to the end of the function.
    const std::string& note = HasCode(code_) ? notes_.NoteOnHorse(code_) : std::string();
    show(noteLabel_, note.empty() ? QString() : QStringLiteral("覚え書き: ") + FromUtf8(note));
    show(statusLabel_, status_);

    // Painting stops until the widths are set, so the table does not flicker through half-made
    // states.
    table_->setUpdatesEnabled(false);
    rows_ = BuildHistoryTable(history_, added_, notes_);
    // The pointer is the same as before, but the rows behind it are new, and only the reset tells
    // the view so.
    model_->SetTable(&rows_);
    const QFontMetrics metrics(table_->font());
    const int gap = metrics.horizontalAdvance(QLatin1Char('M'));
    // Stops before the last column, which stretches. With no columns at all the condition is false
    // at once.
    for (int c = 0; c + 1 < model_->columnCount({}); ++c) {
        // Widths from the heading and a few rows: resizeColumnToContents measures them all.
        int width = metrics.horizontalAdvance(
            model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
        for (int r = 0; r < std::min(model_->rowCount({}), 40); ++r)
            width =
                std::max(width, metrics.horizontalAdvance(model_->index(r, c).data().toString()));
        // One M of space is added and 24 M's are the limit. With an M of 10 pixels, a text of 95
        // gives 105, while a memo of 400 is cut to 240.
        table_->setColumnWidth(c, std::min(width + gap, 24 * gap));
    }
    table_->setUpdatesEnabled(true);
    // The reset left no current row; with one set, Enter has a run to open at once.
    if (model_->rowCount({}) > 0) table_->setCurrentIndex(model_->index(0, 0));
    csvButton_->setEnabled(!rows_.rows.empty());
    UpdateChart();
}

// Fills both boxes with "none", the index items and the user's figures, and selects the wanted
// item again. It does not redraw the chart: the callers run Present afterwards.
void CDlgHorseHistory::FillChartChoices() {
    const std::vector<std::string> items = HistoryIndexColumns(history_.rows, true);
    const std::vector<FigureInfo> figures = store_.Figures();
    for (int which = 0; which < 2; ++which) {
        QComboBox* box = which ? chartSecond_ : chartFirst_;
        const std::vector<HistorySource> stored =
            HistorySourcesFromText(settings_->GetText(kSection, kChartKeys[which], ""));
        // A box without entries is being filled for the first time, so the stored choice decides,
        // or the default if none is stored. On a refill, the source now selected in the box is
        // carried over.
        const HistorySource wanted = box->count() > 0
                                         ? ChartSource(which).value_or(kDefaultChart[which])
                                     : stored.empty() ? kDefaultChart[which]
                                                      : stored.front();
        // Clearing and adding entries moves the current index. Unblocked, each move would run the
        // handler, which could write a passing entry over the user's stored choice.
        const QSignalBlocker quiet(box);
        box->clear();
        box->addItem(QStringLiteral("（なし）"), QString());
        for (const std::string& item : items)
            box->addItem(FromUtf8(item),
                         FromUtf8(HistorySourcesText({{HistorySource::Kind::Index, item}})));
        if (!figures.empty()) box->insertSeparator(box->count());
        for (const FigureInfo& figure : figures) {
            const HistorySource source{HistorySource::Kind::Figure, figure.name};
            box->addItem(SourceLabel(source), FromUtf8(HistorySourcesText({source})));
        }
        // Compared by the encoded text, not the label. An item no longer offered, such as a
        // deleted figure, is not found and the box falls to entry 0, "none".
        const int at = box->findData(FromUtf8(HistorySourcesText({wanted})));
        box->setCurrentIndex(at >= 0 ? at : 0);
    }
}

// The boxes themselves hold the choice; it is decoded from the current entry's data. No value
// means that this line of the chart is not drawn.
std::optional<HistorySource> CDlgHorseHistory::ChartSource(int which) const {
    const QComboBox* box = which ? chartSecond_ : chartFirst_;
    const std::vector<HistorySource> sources =
        HistorySourcesFromText(ToUtf8(box->currentData().toString()));
    if (sources.empty()) return std::nullopt;
    return sources.front();
}

void CDlgHorseHistory::UpdateChart() {
    HorseChart chart;
    const std::size_t runs = history_.runs.size();
    // Runs are stored newest first and the chart goes from old to new, so both loops count down:
    // three runs give 2, 1, 0. Testing before the decrement lets the unsigned index end at 0, and
    // no runs means no pass.
    for (std::size_t i = runs; i-- > 0;) chart.labels << ShortDate(history_.runs[i].key.date);
    for (int which = 0; which < 2; ++which) {
        const std::optional<HistorySource> source = ChartSource(which);
        if (!source) continue;
        // The series keeps the place of its box: with the first box at "none", the second item
        // still goes to slot 1. Values are added in the order of the labels, so equal positions
        // belong to one run.
        HorseChartSeries& series = chart.series[static_cast<std::size_t>(which)];
        series.name = SourceLabel(*source);
        for (std::size_t i = runs; i-- > 0;)
            series.values.push_back(HistorySourceValue(history_, i, *source, notes_));
    }
    chart_->SetChart(std::move(chart));
}

void CDlgHorseHistory::SetAddedColumns(const std::vector<HistorySource>& columns) {
    // The runs already loaded serve the new columns too, so nothing is read from the index.
    added_ = columns;
    settings_->SetText(kSection, kColumnsKey, HistorySourcesText(added_));
    if (ownSettings_) ownSettings_->Sync();
    Present();
}

void CDlgHorseHistory::ChooseColumns() {
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("historyColumnsDialog"));
    dialog.setWindowTitle(QStringLiteral("馬の履歴の列"));
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("historyColumns"));
    auto add = [&](const HistorySource& source) {
        auto* item = new QListWidgetItem(SourceLabel(source), list);
        item->setData(Qt::UserRole, FromUtf8(HistorySourcesText({source})));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        // Ticked when it is among the present columns, compared by kind and name as a whole
        // source.
        item->setCheckState(std::find(added_.begin(), added_.end(), source) != added_.end()
                                ? Qt::Checked
                                : Qt::Unchecked);
    };
    for (const std::string& column : HistoryIndexColumns(history_.rows, false))
        add({HistorySource::Kind::Index, column});
    for (const FigureInfo& figure : store_.Figures())
        add({HistorySource::Kind::Figure, figure.name});
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("表に加える列(&C):"), &dialog));
    layout->addWidget(list, 1);
    layout->addWidget(buttons);
    dialog.resize(320, 420);
    // Cancelling or closing leaves added_ and the settings untouched.
    if (dialog.exec() != QDialog::Accepted) return;
    // Collected from top to bottom, so the columns stand in list order, index items before
    // figures, whatever the order of ticking. An added column that the list no longer offers drops
    // out here.
    std::vector<HistorySource> chosen;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            for (const HistorySource& source :
                 HistorySourcesFromText(ToUtf8(list->item(i)->data(Qt::UserRole).toString())))
                chosen.push_back(source);
    SetAddedColumns(chosen);
}

void CDlgHorseHistory::NotesChanged() {
    // First of the three, since what follows reads the notes again and would otherwise get the
    // kept ones.
    notes_.Forget();
    FillChartChoices();  // a figure may have come or gone
    Present();
}

QString CDlgHorseHistory::StatusText() const {
    return status_;
}

QString CDlgHorseHistory::FaultText() const {
    QStringList lines;
    // Asks for the text and not for visibility, as a label counts as invisible while its window is
    // hidden.
    for (const QLabel* l : {namesLabel_, sharedLabel_})
        if (!l->text().isEmpty()) lines << l->text();
    return lines.join(QLatin1Char('\n'));
}

void CDlgHorseHistory::OpenCurrent() {
    const QModelIndex current = table_->currentIndex();
    if (!current.isValid()) return;
    // The view does not sort, so the row number is used directly as the index of the run. The
    // run's key goes out in the signal; showing it is left to the receiver.
    const auto r = static_cast<std::size_t>(current.row());
    if (r >= history_.runs.size()) return;
    const RunnerKey& key = history_.runs[r].key;
    emit openRunRequested(QString::fromStdString(key.date), key.venue, key.race, key.horse);
}

QString CDlgHorseHistory::CopyText() const {
    std::vector<std::size_t> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows())
        rows.push_back(static_cast<std::size_t>(index.row()));
    // The selection lists rows in no promised order: row 5 clicked before row 2 must still be
    // copied as 2, 5. An empty list asks for all rows.
    std::sort(rows.begin(), rows.end());
    return FromUtf8(HistoryTableText(rows_, rows, '\t'));
}

void CDlgHorseHistory::CopyRows() {
    QApplication::clipboard()->setText(CopyText());
}

bool CDlgHorseHistory::SaveCsv() {
    // The same condition that disables the button, repeated for callers that come here directly.
    if (rows_.rows.empty()) return false;
    return SaveCsvForExcel(this, *dialogs_, QStringLiteral("馬の履歴_%1.csv").arg(FromUtf8(code_)),
                           HistoryTableText(rows_, {}, ','));
}

bool CDlgHorseHistory::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            OpenCurrent();
            // True ends the event here, so neither the table nor the dialog acts on the key as
            // well.
            return true;
        }
        // Left to itself, the table would copy only the current cell.
        if (key->matches(QKeySequence::Copy)) {
            CopyRows();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
