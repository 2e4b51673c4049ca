#include "table/NuvraView.h"

#include <QFont>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QRegion>
#include <QScrollBar>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>

#include "data/NuvraDoc.h"
#include "qt/QtText.h"
#include "table/CellFormat.h"
#include "table/ColumnCatalog.h"
#include "table/ItemTable.h"
#include "table/Rgb.h"

namespace {

constexpr int kFontHeight = 40;         // the table font's height, which the row geometry follows
constexpr int kFirstColumnX = 3;        // left margin of the first column
constexpr int kHeadingPadding = 4;      // a column is its heading's width plus this
constexpr int kColumnGap = 5;           // grey gap between two columns
constexpr int kFirstRowGap = 5;         // between the header and row 0
constexpr int kRowGap = 8;              // between two rows
constexpr int kRowCount = 18;           // rows drawn whatever the race's size
constexpr int kBracketMargin = 5;       // the bracket box's inset in column 0
constexpr int kHeaderStripPixels = 15;  // client rows where the mouse works the headings
constexpr int kScrollShortfall = 50;    // the vertical scroll range is this much shorter
constexpr std::size_t kTextCacheLimit = 4096;

QColor ToQColor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

QCursor MakeSortCursor(const QString& resource, qreal dpr) {
    QSvgRenderer renderer(resource);
    const int side = 32;
    QPixmap pixmap(QSize(side, side) * dpr);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        renderer.render(&painter);
    }
    pixmap.setDevicePixelRatio(dpr);
    return QCursor(pixmap, 1, 1);
}

}  // namespace

// Outside any namespace, as the resource macro requires. kebario_ui is a static library: its
// resources stay out of the link unless named.
static void InitResources() {
    Q_INIT_RESOURCE(resources);
}

CNuvraView::CNuvraView(CNuvraDoc& doc, SettingsStore& settings, QWidget* parent)
    : QAbstractScrollArea(parent), doc_(doc), settings_(settings) {
    InitResources();
    setObjectName(QStringLiteral("raceTable"));
    viewport()->setObjectName(QStringLiteral("raceTableViewport"));
    viewport()->setMouseTracking(true);
    // The main window shows the table's context menu; Qt's own would come on top of it.
    setContextMenuPolicy(Qt::PreventContextMenu);
    viewport()->setContextMenuPolicy(Qt::PreventContextMenu);
    // Every pixel comes from the picture, so Qt need not erase first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);

    const QPalette colours = palette();
    headerColour_ = colours.color(QPalette::Active, QPalette::Button);
    backgroundColour_ = colours.color(QPalette::Disabled, QPalette::Text);

    const qreal dpr = devicePixelRatioF();
    descendingCursor_ = MakeSortCursor(QStringLiteral(":/cursors/sort_descending.svg"), dpr);
    ascendingCursor_ = MakeSortCursor(QStringLiteral(":/cursors/sort_ascending.svg"), dpr);

    SetColumnItems(LoadColumnSet(settings_));
    doc_.AddView(this);
    UpdateScrollRange();
}

CNuvraView::~CNuvraView() {
    doc_.RemoveView(this);
}

void CNuvraView::OnUpdate() {
    redrawNeeded_ = true;
    viewport()->repaint();
    if (updateHook_) updateHook_();
}

void CNuvraView::RefreshColumns() {
    redrawNeeded_ = false;
    // Narrower columns would leave fragments of the old ones in the gaps.
    backgroundCleared_ = false;
    doc_.UpdateAllViews();
    viewport()->repaint();
}

const std::vector<int>& CNuvraView::ColumnItems() const {
    return columnItems_;
}

std::vector<std::string> CNuvraView::DisplayList() const {
    return ColumnHeadings(columnItems_);
}

void CNuvraView::SetColumnItems(const std::vector<int>& items) {
    columnItems_ = items;
    headerCells_.clear();
}

void CNuvraView::SetUpdateHook(std::function<void()> hook) {
    updateHook_ = std::move(hook);
}

const QImage& CNuvraView::Picture() const {
    return picture_;
}

QSize CNuvraView::PageExtent() const {
    const auto [width, height] = doc_.GetExtent();
    return {width * viewport()->logicalDpiX() / 254, height * viewport()->logicalDpiY() / 254};
}

void CNuvraView::MapToPage(QPainter& painter) const {
    const auto [width, height] = doc_.GetExtent();
    const QSize page = PageExtent();
    painter.setWindow(0, 0, width, height);
    painter.setViewport(0, 0, page.width(), page.height());
}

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

void CNuvraView::EnsurePicture() {
    const qreal dpr = viewport()->devicePixelRatioF();
    const QSize size = PageExtent() * dpr;
    if (pictureCreated_ && picture_.size() == size && picture_.devicePixelRatio() == dpr) return;
    picture_ = QImage(size, QImage::Format_RGB32);
    picture_.setDevicePixelRatio(dpr);
    picture_.fill(backgroundColour_);
    pictureCreated_ = true;
    redrawNeeded_ = true;
    backgroundCleared_ = false;
}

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
    const QPoint origin(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    const QRect page(origin, PageExtent());
    if (lastDrawSucceeded_) painter.drawImage(origin, picture_);
    const QRegion outside =
        lastDrawSucceeded_ ? QRegion(event->rect()).subtracted(page) : QRegion(event->rect());
    for (const QRect& r : outside) painter.fillRect(r, backgroundColour_);
}

void CNuvraView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRange();
}

void CNuvraView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    UpdateScrollRange();  // the DPI is the screen's only once the window is placed
}

const CNuvraView::LaidOutText& CNuvraView::LaidOut(const std::string& sjis,
                                                   const QFontMetricsF& metrics) {
    auto found = textCache_.find(sjis);
    if (found != textCache_.end()) return found->second;
    if (textCache_.size() >= kTextCacheLimit) textCache_.clear();
    LaidOutText laidOut;
    const QString text = FromSjis(sjis);
    laidOut.text.setText(text);
    laidOut.text.setTextFormat(Qt::PlainText);
    laidOut.width = metrics.horizontalAdvance(text);
    return textCache_.emplace(sjis, std::move(laidOut)).first->second;
}

void CNuvraView::DrawTable(QPainter& painter) {
    painter.save();
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPixelSize(kFontHeight);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    painter.setFont(font);
    painter.setBackgroundMode(Qt::TransparentMode);
    const QFontMetricsF metrics(font, painter.device());
    const int h = kFontHeight;

    // Header: each cell as wide as its heading plus the padding, the heading centred.
    headerCells_.clear();
    headerCells_.reserve(columnItems_.size());
    const QColor black(Qt::black);
    painter.setPen(black);
    int x = kFirstColumnX;
    for (int item : columnItems_) {
        const LaidOutText& heading = LaidOut(ItemHeading(item), metrics);
        const int w = qRound(heading.width);
        const Cell cell{x, 0, x + w + kHeadingPadding, h};
        painter.fillRect(QRect(cell.left, cell.top, cell.right - cell.left, h), headerColour_);
        const int textX = cell.left + (cell.right - cell.left - w) / 2;
        painter.drawStaticText(QPointF(textX, cell.top), heading.text);
        headerCells_.push_back(cell);
        x = cell.right + kColumnGap;
    }

    // Rows: as high as the header, black, filled only for the race's runners.
    const std::size_t filled =
        doc_.runnerDataLoaded ? std::min<std::size_t>(doc_.entries.size(), kRowCount) : 0;
    for (int i = 0; i < kRowCount; ++i) {
        for (std::size_t j = 0; j < headerCells_.size(); ++j) {
            const Cell& head = headerCells_[j];
            const int rowTop = head.bottom + kFirstRowGap + i * (h + kRowGap);
            const Cell cell{head.left, rowTop, head.right, rowTop + h};
            const QRect area(cell.left, cell.top, cell.right - cell.left, h);
            painter.fillRect(area, black);
            if (static_cast<std::size_t>(i) >= filled) continue;

            const int item = columnItems_[j];
            const CellText formatted = FormatItem(doc_, i, item);
            if (!formatted.text.empty()) {
                const LaidOutText& text = LaidOut(formatted.text, metrics);
                qreal textX = cell.left;
                const ItemAlign align = CellAlignment(j, item);
                if (align != ItemAlign::Left) {
                    const qreal room = cell.right - cell.left - text.width;
                    textX += align == ItemAlign::Right ? room : std::floor(room / 2);
                }
                painter.setPen(ToQColor(formatted.colour));
                // Top-aligned and unclipped: a long text runs over its neighbours.
                painter.drawStaticText(QPointF(textX, cell.top), text.text);
            }
            if (j == 0) {
                // The box fills the left half of the cell, less the margins.
                const int l = cell.left + kBracketMargin;
                const int t = cell.top + kBracketMargin;
                const int r = (cell.right - cell.left) / 2 - kBracketMargin;
                const int b = cell.bottom - kBracketMargin;
                if (r <= l || b <= t) continue;
                const BracketStyle style = BracketColour(doc_.entries[i].bracketNumber);
                const QRect box(l, t, r - l, b - t);
                painter.fillRect(box, ToQColor(style.fill));
                if (style.whiteOutline) {
                    // A one-pixel frame inside the box, whatever the mapping.
                    const QTransform map = painter.combinedTransform();
                    const qreal px = map.m11() != 0 ? 1.0 / map.m11() : 0;
                    const qreal py = map.m22() != 0 ? 1.0 / map.m22() : 0;
                    painter.setPen(QPen(Qt::white, 0));
                    painter.setBrush(Qt::NoBrush);
                    painter.drawRect(QRectF(l, t, r - l - px, b - t - py));
                }
            }
        }
    }
    painter.restore();
}

int CNuvraView::HeaderCellAt(const QPoint& pos) const {
    const QSize page = PageExtent();
    if (page.width() <= 0 || page.height() <= 0) return -1;
    const auto [width, height] = doc_.GetExtent();
    const long long lx =
        static_cast<long long>(horizontalScrollBar()->value() + pos.x()) * width / page.width();
    const long long ly =
        static_cast<long long>(verticalScrollBar()->value() + pos.y()) * height / page.height();
    for (std::size_t j = 0; j < headerCells_.size(); ++j) {
        const Cell& c = headerCells_[j];
        if (c.left <= lx && lx < c.right && c.top <= ly && ly < c.bottom)
            return static_cast<int>(j);
    }
    return -1;
}

void CNuvraView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (pos.y() < kHeaderStripPixels) {
        const QCursor* cursor = sortDescending_ ? &descendingCursor_ : &ascendingCursor_;
        if (cursor != currentCursor_) {
            viewport()->setCursor(*cursor);
            currentCursor_ = cursor;
        }
        const int j = HeaderCellAt(pos);
        if (j >= 0) emit statusTextRequested(FromSjis(ItemLongName(columnItems_[j])));
    } else {
        if (currentCursor_) {
            viewport()->unsetCursor();
            currentCursor_ = nullptr;
        }
        emit statusTextRequested(QStringLiteral("ﾚﾃﾞｨ"));
    }
    event->accept();
}

void CNuvraView::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        if (pos.y() <= kHeaderStripPixels) {
            const int j = HeaderCellAt(pos);
            if (j >= 0) {
                const int item = columnItems_[j];
                // The sort redraws the table before the toggle flips.
                doc_.ApplySort(SortDescription::ByItem(item, sortDescending_));
                sortDescending_ = !sortDescending_;
                if (currentCursor_) {
                    currentCursor_ = sortDescending_ ? &descendingCursor_ : &ascendingCursor_;
                    viewport()->setCursor(*currentCursor_);
                }
            }
        }
    } else if (event->button() == Qt::RightButton) {
        emit contextMenuRequested(viewport()->mapToGlobal(pos));
    }
    event->accept();
}

void CNuvraView::mouseReleaseEvent(QMouseEvent* event) {
    // The press did the work; the release must not reach the main window either.
    event->accept();
}
