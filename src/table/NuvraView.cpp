#include "table/NuvraView.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QRegion>
#include <QScrollBar>
#include <QStyle>
#include <QSvgRenderer>
#include <QToolTip>
#include <algorithm>
#include <utility>

#include "data/HugePages.h"
#include "document/NuvraDoc.h"
#include "items/ColumnCatalog.h"
#include "items/ItemTable.h"
#include "qt/Pictures.h"
#include "qt/QtText.h"
#include "qt/RgbColour.h"
#include "table/CellFormat.h"
#include "table/MarkStrip.h"
#include "table/PageMapping.h"

namespace {

constexpr int kHeaderStripPixels = 15;  // client rows where the mouse works the headings
constexpr int kScrollShortfall = 50;    // the vertical scroll range is this much shorter
constexpr int kHorseNameItem = 1;
constexpr double kThinLineContrast = 4.5;
constexpr std::size_t kFrozenColumns = 2;  // positions 0 and 1: the horse number and name

QCursor MakeSortCursor(const QString& resource, qreal dpr) {
    QSvgRenderer renderer(resource);
    const int side = 32;
    // The pixmap is sized in device pixels: at a ratio of 1.5 it is 48 by 48, and with the ratio
    // set it still shows as 32 by 32.
    QPixmap pixmap(QSize(side, side) * dpr);
    pixmap.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is copied into the cursor.
        QPainter painter(&pixmap);
        renderer.render(&painter);
    }
    pixmap.setDevicePixelRatio(dpr);
    // The hot spot is the point (1, 1), near the top left corner of the picture.
    return QCursor(pixmap, 1, 1);
}

}  // namespace

CNuvraView::CNuvraView(CNuvraDoc& doc, QWidget* parent)
    : QAbstractScrollArea(parent),
      doc_(doc),
      tablePainter_(palette().color(QPalette::Active, QPalette::Button)) {
    InitPictureResources();
    setObjectName(QStringLiteral("raceTable"));
    viewport()->setObjectName(QStringLiteral("raceTableViewport"));
    viewport()->setMouseTracking(true);
    // The main window shows the table's context menu; Qt's own would come on top of it.
    setContextMenuPolicy(Qt::PreventContextMenu);
    viewport()->setContextMenuPolicy(Qt::PreventContextMenu);
    // Every pixel comes from the picture, so Qt need not erase first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);

    backgroundColour_ = palette().color(QPalette::Disabled, QPalette::Text);
    tablePainter_.SetTopRanksShown(true);

    markStrip_ = new CMarkStrip(doc_, *this);
    connect(markStrip_, &CMarkStrip::rowClicked, this, &CNuvraView::OnMarkCellClicked);

    setFocusPolicy(Qt::StrongFocus);
    doc_.AddView(this);
    PlaceMarkStrip();
    UpdateScrollRange();
}

// Signs off so that the document does not notify a deleted view. The document must therefore
// outlive the view.
CNuvraView::~CNuvraView() {
    doc_.RemoveView(this);
}

void CNuvraView::OnUpdate(DocChange change) {
    if (change == DocChange::Notes) {
        // The page holds no notes: only the strip draws them.
        markStrip_->repaint();
        return;
    }
    const std::string race = doc_.SelectedVenueText() + '\n' + doc_.SelectedRaceText();
    if (change == DocChange::Race && race == currentRace_ && currentHorse_ >= 0) {
        // The same race in another order: the current row follows its horse.
        const std::vector<RunnerEntry>& rows = doc_.Rows();
        for (int row = 0; row < int(rows.size()); ++row)
            if (rows[row].horseNumber == currentHorse_) currentRow_ = row;
    }
    currentRow_ = std::clamp(currentRow_, 0, std::max(0, int(doc_.Rows().size()) - 1));
    RememberCurrentHorse();
    markStrip_->update();
    if (change == DocChange::Race) emit currentRowChanged();
    if (change == DocChange::Race) {
        // The marks are of one race: another race, or none, drops them.
        if (beforeReading_) {
            readingChanges_ =
                changes_.Add(*beforeReading_, TakeRaceCells(doc_, doc_.ColumnItems()));
            beforeReading_.reset();
        }
        if (!changes_.Empty() && !changes_.IsOf(doc_.SelectedVenueText(), doc_.SelectedRaceText()))
            changes_.Clear();
    }
    if (change == DocChange::Columns) {
        headerCells_.clear();
        // Narrower columns would leave fragments of the old ones in the gaps.
        backgroundCleared_ = false;
    }
    redrawNeeded_ = true;
    viewport()->repaint();
}

std::vector<std::string> CNuvraView::DisplayList() const {
    return ColumnHeadings(doc_.ColumnItems());
}

const QImage& CNuvraView::Picture() const {
    return picture_;
}

QSize CNuvraView::PageExtent() const {
    return PageInPixels(doc_.GetExtent(), viewport()->logicalDpiX(), viewport()->logicalDpiY());
}

void CNuvraView::MapToPage(QPainter& painter) const {
    // The screen's DPI, not the off-screen picture's: the page is as large as on the window.
    MapPage(painter, doc_.GetExtent(), viewport()->logicalDpiX(), viewport()->logicalDpiY());
}

FrozenPanes CNuvraView::Panes() const {
    FrozenPanes panes;
    panes.scroll = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QSize page = PageExtent();
    const auto [width, height] = doc_.GetExtent();
    if (width <= 0 || height <= 0) return panes;
    // The band ends where row 0 begins, so that it holds the heading and the gap below it.
    panes.bandHeight = int(static_cast<long long>(TableRowTop(0)) * page.height() / height);
    if (headerCells_.empty()) return panes;
    // The horse's columns with the gap after them.
    const int right = headerCells_.size() > kFrozenColumns ? headerCells_[kFrozenColumns].left
                                                           : headerCells_.back().right;
    const int columns = int(static_cast<long long>(right) * page.width() / width);
    if (columns <= viewport()->width() / 2) panes.columnsWidth = columns;
    return panes;
}

int CNuvraView::WidthForColumns() const {
    // Measured apart, so that the window's painter keeps only texts laid out for its picture.
    CTablePainter measuring(backgroundColour_);
    const std::vector<TableCell> cells = measuring.HeaderCells(doc_.ColumnItems());
    // The last column's edge and, after it, a margin as wide as the one before the first.
    const int right = cells.empty() ? 0 : cells.back().right + cells.front().left;
    const int width = doc_.GetExtent().first;
    // Rounded up, so that the last column's edge is in sight.
    const int pageWidth = int((static_cast<long long>(right) * PageExtent().width() + width - 1) /
                              std::max(width, 1));
    int scrollBar = verticalScrollBar()->sizeHint().width();
    if (style()->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, nullptr, this))
        scrollBar += style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarSpacing, nullptr, this);
    return markStrip_->StripWidth() + pageWidth + scrollBar + 2 * frameWidth();
}

QPoint CNuvraView::PageUnitsAt(const QPoint& viewportPos) const {
    const QSize page = PageExtent();
    if (page.width() <= 0 || page.height() <= 0) return {-1, -1};
    const auto [width, height] = doc_.GetExtent();
    const QPoint p = Panes().ToPage(viewportPos);
    return QPoint(int(static_cast<long long>(p.x()) * width / page.width()),
                  int(static_cast<long long>(p.y()) * height / page.height()));
}

// The ranges are in logical pixels. A page of 1200 by 1000 in a client area of 800 by 600 scrolls
// 0 to 400 sideways and 0 to 350 down (1000 - 50 - 600). A window larger than the page gives a
// range of 0.
void CNuvraView::UpdateScrollRange() {
    const QSize page = PageExtent();
    const int totalX = page.width();
    const int totalY = page.height() - kScrollShortfall;
    const QSize client = viewport()->size();
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    h->setRange(0, std::max(0, totalX - client.width()));
    v->setRange(0, std::max(0, totalY - client.height()));
    // A page is a tenth of the whole, a line a tenth of a page.
    h->setPageStep(std::max(1, totalX / 10));
    h->setSingleStep(std::max(1, totalX / 100));
    v->setPageStep(std::max(1, totalY / 10));
    v->setSingleStep(std::max(1, totalY / 100));
}

namespace {
// The page's picture is megabytes of memory new to the process, all written at once: in huge
// pages that is one page fault for every 2 MB instead of one for every 4 KB (some 0.7 ms of the
// first paint). Its last huge page is taken whole, so that a picture of under 2 MB gets one too.
// Pictures under half a huge page, or of unusual size, are made as before.
struct PictureMemory {
    void* block;
    std::size_t bytes;
};

void ReleasePicture(void* memory) {
    auto* picture = static_cast<PictureMemory*>(memory);
    UnmapHugePages(picture->block, picture->bytes);
    delete picture;
}

QImage PictureImage(QSize size) {
    constexpr std::size_t kLargest = 64 * 1024 * 1024;
    const auto plain = [size] { return QImage(size, QImage::Format_RGB32); };
    if (size.width() <= 0 || size.height() <= 0) return plain();
    const std::size_t bytesPerLine = static_cast<std::size_t>(size.width()) * 4;
    const std::size_t bytes = bytesPerLine * static_cast<std::size_t>(size.height());
    if (bytesPerLine > kLargest || bytes < kHugePageBytes / 2 || bytes > kLargest) return plain();
    const std::size_t whole = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
    void* block = MapInHugePages(whole);
    if (!block) return plain();
    return QImage(static_cast<uchar*>(block), size.width(), size.height(),
                  static_cast<qsizetype>(bytesPerLine), QImage::Format_RGB32, ReleasePicture,
                  new PictureMemory{block, whole});
}
}  // namespace

void CNuvraView::EnsurePicture() {
    const qreal dpr = viewport()->devicePixelRatioF();
    const QSize size = PageExtent() * dpr;
    if (pictureCreated_ && picture_.size() == size && picture_.devicePixelRatio() == dpr) return;
    picture_ = PictureImage(size);
    picture_.setDevicePixelRatio(dpr);
    picture_.fill(backgroundColour_);
    pictureCreated_ = true;
    redrawNeeded_ = true;
    backgroundCleared_ = false;
}

// The table is drawn over the old picture, and the background is filled again only after a column
// change or on a new picture. The painter works in page units once MapToPage has run.
void CNuvraView::RenderPicture() {
    QPainter painter(&picture_);
    MapToPage(painter);
    if (!backgroundCleared_) {
        const auto [width, height] = doc_.GetExtent();
        painter.fillRect(QRect(0, 0, width, height), backgroundColour_);
        backgroundCleared_ = true;
    }
    DrawTable(painter);
    lastDrawSucceeded_ = true;
    redrawNeeded_ = false;
}

void CNuvraView::paintEvent(QPaintEvent* event) {
    EnsurePicture();
    if (redrawNeeded_) RenderPicture();
    QPainter painter(viewport());
    const FrozenPanes panes = Panes();
    // Each pane copies its part of the picture; unscrolled they all copy it to one place.
    for (const FrozenPanes::Pane& pane : panes.Panes(viewport()->size())) {
        const QRect area = pane.area.intersected(event->rect());
        if (area.isEmpty()) continue;
        painter.setClipRect(area);
        const QRect page(-pane.offset, PageExtent());
        if (lastDrawSucceeded_) painter.drawImage(page.topLeft(), picture_);
        const QRegion outside = lastDrawSucceeded_ ? QRegion(area).subtracted(page) : QRegion(area);
        for (const QRect& r : outside) painter.fillRect(r, backgroundColour_);
    }
    // The keyboard's heading, over the picture: the picture is the page as printed.
    if (hasFocus() && lastDrawSucceeded_) {
        const QRect cell = KeyColumnRect();
        if (cell.isValid()) {
            // A scrolled heading goes under the frozen ones.
            painter.setClipRect(KeyColumnArea());
            // A dotted line of one pixel needs more contrast than text: the highlight on a dark
            // theme's headings is hardly seen.
            const QPalette& p = palette();
            const QColor frame = ReadableOn(p.color(QPalette::Active, QPalette::Button),
                                            {p.color(QPalette::Active, QPalette::Highlight),
                                             p.color(QPalette::Active, QPalette::HighlightedText),
                                             p.color(QPalette::Active, QPalette::ButtonText)},
                                            kThinLineContrast);
            painter.setPen(QPen(frame, 1, Qt::DashLine));
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
        }
    }
}

void CNuvraView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The strip comes first because its margin changes the viewport size that the scroll range is
    // computed from.
    PlaceMarkStrip();
    UpdateScrollRange();
}

void CNuvraView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    // The DPI is the screen's only once the window is placed.
    PlaceMarkStrip();
    UpdateScrollRange();
}

void CNuvraView::PlaceMarkStrip() {
    const int width = markStrip_->StripWidth();
    // Setting the margins resizes the viewport, which can lead back here through resizeEvent. The
    // comparison ends that loop, as the second pass finds the margin already right.
    if (viewportMargins().left() != width) setViewportMargins(width, 0, 0, 0);
    // Read after the margin is set, so that the strip fits exactly into the gap to the left of the
    // viewport.
    const QRect client = viewport()->geometry();
    markStrip_->setGeometry(client.left() - width, client.top(), width, client.height());
}

void CNuvraView::scrollContentsBy(int dx, int dy) {
    QAbstractScrollArea::scrollContentsBy(dx, dy);
    // The strip does not move sideways, so a purely horizontal scroll leaves it alone.
    if (dy != 0) markStrip_->update();
}

void CNuvraView::RememberCurrentHorse() {
    currentRace_ = doc_.SelectedVenueText() + '\n' + doc_.SelectedRaceText();
    const std::vector<RunnerEntry>& rows = doc_.Rows();
    currentHorse_ = currentRow_ < int(rows.size()) ? rows[currentRow_].horseNumber : -1;
}

void CNuvraView::SetCurrentRow(int row) {
    const int rows = std::min<int>(doc_.Rows().size(), kTableRowCount);
    row = std::clamp(row, 0, std::max(0, rows - 1));
    if (row != currentRow_) {
        currentRow_ = row;
        RememberCurrentHorse();
        markStrip_->update();
        emit currentRowChanged();
    }
    // Scrolled up or down so that the row is in sight below the heading band.
    const QRect cell = markStrip_->RowRect(row);
    const int band = Panes().bandHeight;
    QScrollBar* v = verticalScrollBar();
    if (cell.isValid()) {
        if (cell.top() < band)
            v->setValue(v->value() + cell.top() - band);
        else if (cell.bottom() >= viewport()->height())
            v->setValue(v->value() + cell.bottom() - viewport()->height() + 1);
    }
}

void CNuvraView::OnMarkCellClicked(int row) {
    setFocus(Qt::MouseFocusReason);
    SetCurrentRow(row);
    // Read only now because SetCurrentRow may have scrolled, and the menu must open at the cell's
    // new place.
    const QRect cell = markStrip_->RowRect(row);
    emit markMenuRequested(markStrip_->mapToGlobal(cell.bottomLeft()));
}

QString CNuvraView::HorseToolTipAt(const QPoint& pos) const {
    const std::vector<int>& columns = doc_.ColumnItems();
    const QPoint at = PageUnitsAt(pos);
    const int lx = at.x();
    const int row = TableRowAt(at.y());
    for (std::size_t j = 0; j < headerCells_.size() && j < columns.size(); ++j) {
        if (columns[j] != kHorseNameItem) continue;
        if (headerCells_[j].left <= lx && lx < headerCells_[j].right)
            return markStrip_->RowToolTip(row);
    }
    return {};
}

void CNuvraView::BeginReading() {
    beforeReading_ = TakeRaceCells(doc_, doc_.ColumnItems());
    readingChanges_ = 0;
}

int CNuvraView::EndReading() {
    beforeReading_.reset();
    return std::exchange(readingChanges_, 0);
}

void CNuvraView::ClearChanges() {
    if (changes_.Empty()) return;
    changes_.Clear();
    redrawNeeded_ = true;
    viewport()->update();
}

QString CNuvraView::ChangeToolTipAt(const QPoint& pos) const {
    if (changes_.Empty()) return {};
    const std::vector<int>& columns = doc_.ColumnItems();
    const QPoint at = PageUnitsAt(pos);
    const int row = TableRowAt(at.y());
    if (row < 0 || row >= int(doc_.Rows().size())) return {};
    for (std::size_t j = 0; j < headerCells_.size() && j < columns.size(); ++j) {
        if (headerCells_[j].left <= at.x() && at.x() < headerCells_[j].right)
            return QString::fromStdString(
                PreviousValueText(changes_, RowSlots(doc_)[row], columns[j]));
    }
    return {};
}

bool CNuvraView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        QString tip = HorseToolTipAt(help->pos());
        const QString change = ChangeToolTipAt(help->pos());
        if (!change.isEmpty()) tip = tip.isEmpty() ? change : tip + QLatin1Char('\n') + change;
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void CNuvraView::DrawTable(QPainter& painter) {
    headerCells_ = tablePainter_.Draw(painter, doc_, doc_.ColumnItems(), &changes_);
}

int CNuvraView::HeaderCellAt(const QPoint& pos) const {
    const QPoint at = PageUnitsAt(pos);
    const int lx = at.x(), ly = at.y();
    for (std::size_t j = 0; j < headerCells_.size(); ++j) {
        const TableCell& c = headerCells_[j];
        if (c.left <= lx && lx < c.right && c.top <= ly && ly < c.bottom)
            return static_cast<int>(j);
    }
    return -1;
}

const QCursor* CNuvraView::SortCursor(bool descending) {
    // Drawn when the mouse first comes to the headings, not before the first paint.
    if (!sortCursorsMade_) {
        const qreal dpr = devicePixelRatioF();
        descendingCursor_ = MakeSortCursor(QStringLiteral(":/cursors/sort_descending.svg"), dpr);
        ascendingCursor_ = MakeSortCursor(QStringLiteral(":/cursors/sort_ascending.svg"), dpr);
        sortCursorsMade_ = true;
    }
    return descending ? &descendingCursor_ : &ascendingCursor_;
}

void CNuvraView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (pos.y() < kHeaderStripPixels) {
        const int j = HeaderCellAt(pos);
        const QCursor* cursor =
            SortCursor(j >= 0 ? SortsDescendingNext(doc_.ColumnItems()[j]) : sortDescending_);
        if (cursor != currentCursor_) {
            viewport()->setCursor(*cursor);
            currentCursor_ = cursor;
        }
        if (j >= 0) emit statusTextRequested(FromSjis(ItemLongName(doc_.ColumnItems()[j])));
    } else {
        if (currentCursor_) {
            viewport()->unsetCursor();
            currentCursor_ = nullptr;
        }
        emit statusTextRequested(QStringLiteral("ﾚﾃﾞｨ"));
    }
    event->accept();
}

bool CNuvraView::SortsDescendingNext(int item) const {
    const std::array<std::int16_t, 3> single = {static_cast<std::int16_t>(item), kNoSortItem,
                                                kNoSortItem};
    return item == lastSortedItem_ && doc_.SortItems() == single ? sortDescending_ : true;
}

void CNuvraView::SortByColumn(int j) {
    const int item = doc_.ColumnItems()[j];
    sortDescending_ = SortsDescendingNext(item);
    lastSortedItem_ = item;
    // The sort redraws the table before the toggle flips.
    doc_.ApplySort(SortDescription::ByItem(item, sortDescending_));
    sortDescending_ = !sortDescending_;
    if (currentCursor_) {
        currentCursor_ = SortCursor(sortDescending_);
        viewport()->setCursor(*currentCursor_);
    }
}

void CNuvraView::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        if (pos.y() <= kHeaderStripPixels) {
            const int j = HeaderCellAt(pos);
            if (j >= 0) {
                // Set before the sort, so that the redraw it causes already frames the clicked
                // heading, and the keyboard goes on from there.
                keyColumn_ = j;
                SortByColumn(j);
            }
        }
    } else if (event->button() == Qt::RightButton) {
        emit contextMenuRequested(viewport()->mapToGlobal(pos));
    }
    event->accept();
}

QRect CNuvraView::KeyColumnPageRect() const {
    if (keyColumn_ < 0 || keyColumn_ >= int(headerCells_.size())) return {};
    const auto [width, height] = doc_.GetExtent();
    const QSize page = PageExtent();
    const TableCell& c = headerCells_[keyColumn_];
    auto x = [&](int lx) { return int(static_cast<long long>(lx) * page.width() / width); };
    auto y = [&](int ly) { return int(static_cast<long long>(ly) * page.height() / height); };
    return QRect(QPoint(x(c.left), y(c.top)), QPoint(x(c.right) - 1, y(c.bottom) - 1));
}

QRect CNuvraView::KeyColumnRect() const {
    const QRect cell = KeyColumnPageRect();
    if (!cell.isValid()) return {};
    return cell.translated(Panes().ToViewport(cell.topLeft()) - cell.topLeft());
}

QRect CNuvraView::KeyColumnArea() const {
    const QRect cell = KeyColumnPageRect();
    return cell.isValid() ? Panes().AreaOf(cell.topLeft(), viewport()->size()) : QRect();
}

QPoint CNuvraView::KeyboardMenuPoint() const {
    // Below the current heading, kept inside its pane when it is scrolled away.
    const QRect cell = KeyColumnRect();
    QPoint p = cell.isValid() ? cell.bottomLeft() : QPoint(0, 0);
    QRect client = viewport()->rect();
    if (cell.isValid()) {
        const QRect area = KeyColumnArea();
        client.setLeft(std::min(area.left(), client.right()));
    }
    p.setX(std::clamp(p.x(), client.left(), client.right()));
    p.setY(std::clamp(p.y(), client.top(), client.bottom()));
    return viewport()->mapToGlobal(p);
}

void CNuvraView::MoveKeyColumn(int step) {
    if (doc_.ColumnItems().empty()) return;
    keyColumn_ = std::clamp(keyColumn_ + step, 0, int(doc_.ColumnItems().size()) - 1);
    emit statusTextRequested(FromSjis(ItemLongName(doc_.ColumnItems()[keyColumn_])));
    // Scrolled sideways so that the heading is in sight beside the frozen ones.
    const QRect cell = KeyColumnRect();
    QScrollBar* h = horizontalScrollBar();
    if (cell.isValid()) {
        const int left = KeyColumnArea().left();
        if (cell.left() < left)
            h->setValue(h->value() + cell.left() - left);
        else if (cell.right() >= viewport()->width())
            h->setValue(h->value() +
                        std::min(cell.left() - left, cell.right() - viewport()->width() + 1));
    }
    viewport()->update();
}

int CNuvraView::HeightForRows() const {
    const int height = std::max(doc_.GetExtent().second, 1);
    // Rounded up, so that the last row's lower edge is in sight.
    const int rows = int(
        (static_cast<long long>(TableRowTop(kTableRowCount)) * PageExtent().height() + height - 1) /
        height);
    return rows + horizontalScrollBar()->sizeHint().height() + 2 * frameWidth();
}

int CNuvraView::RowTopPixels(int row) const {
    const int height = doc_.GetExtent().second;
    return height > 0
               ? int(static_cast<long long>(TableRowTop(row)) * PageExtent().height() / height)
               : 0;
}

void CNuvraView::ScrollByRow(int step) {
    // The scroll value that puts row k's top at the band's lower edge; the pixels of a step
    // would leave a row cut by the band.
    QScrollBar* v = verticalScrollBar();
    const int band = RowTopPixels(0);
    const auto at = [&](int row) { return RowTopPixels(row) - band; };
    int target = v->value();
    if (step > 0) {
        int row = 0;
        while (row < kTableRowCount && at(row) <= v->value()) ++row;
        target = at(row);
    } else {
        int row = kTableRowCount;
        while (row > 0 && at(row) >= v->value()) --row;
        target = at(row);
    }
    v->setValue(std::clamp(target, v->minimum(), v->maximum()));
}

void CNuvraView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (key == Qt::Key_Menu || (key == Qt::Key_F10 && mods == Qt::ShiftModifier)) {
        emit contextMenuRequested(KeyboardMenuPoint());
    } else if ((key == Qt::Key_Left || key == Qt::Key_Right) && mods == Qt::ControlModifier) {
        MoveKeyColumn(key == Qt::Key_Left ? -1 : 1);
    } else if ((key == Qt::Key_Up || key == Qt::Key_Down) && mods == Qt::ControlModifier) {
        SetCurrentRow(currentRow_ + (key == Qt::Key_Up ? -1 : 1));
    } else if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) &&
               mods == Qt::NoModifier) {
        if (keyColumn_ >= 0 && keyColumn_ < int(doc_.ColumnItems().size()))
            SortByColumn(keyColumn_);
    } else if (key == Qt::Key_Home && mods == Qt::NoModifier) {
        horizontalScrollBar()->setValue(0);
        verticalScrollBar()->setValue(0);
    } else if (key == Qt::Key_End && mods == Qt::NoModifier) {
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    } else if ((key == Qt::Key_Up || key == Qt::Key_Down) && mods == Qt::NoModifier) {
        ScrollByRow(key == Qt::Key_Up ? -1 : 1);
    } else {
        // The arrows and the page keys scroll.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void CNuvraView::contextMenuEvent(QContextMenuEvent* event) {
    // The right button has its own handler; this is the menu key as the window system sends it.
    if (event->reason() == QContextMenuEvent::Keyboard)
        emit contextMenuRequested(KeyboardMenuPoint());
    event->accept();
}

// The dashed heading and the filled or outlined current row depend on the focus, so both widgets
// are repainted. The picture holds neither and is not redrawn.
void CNuvraView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
    markStrip_->update();
}

// Takes the dashed frame away and turns the current row in the strip into an outline.
void CNuvraView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
    markStrip_->update();
}

void CNuvraView::mouseReleaseEvent(QMouseEvent* event) {
    // The press did the work; the release must not reach the main window either.
    event->accept();
}
