#include "shell/WindowPlacement.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr std::int64_t kMinimumVisibleWidth = 100;
// Without a screen to measure against, the size is kept within what a window system accepts.
constexpr std::int64_t kLargestSide = 16384;

// Edges in a wide type: the differences of hand-edited ints overflow an int.
struct WideRect {
    std::int64_t left, top, width, height;
    std::int64_t Right() const { return left + width; }
    std::int64_t Bottom() const { return top + height; }
};

WideRect Wide(const QRect& r) {
    return {r.left(), r.top(), r.width(), r.height()};
}

std::int64_t Overlap(std::int64_t a0, std::int64_t a1, std::int64_t b0, std::int64_t b1) {
    return std::max<std::int64_t>(0, std::min(a1, b1) - std::max(a0, b0));
}

// The title strip is the top titleBar pixels of the frame: enough of it must be on the screen
// for the window to be dragged.
bool TitleBarVisible(const WideRect& frame, const WideRect& screen, std::int64_t titleBar) {
    const std::int64_t stripHeight = std::min(titleBar, frame.height);
    const std::int64_t needWidth = std::min(kMinimumVisibleWidth, frame.width);
    return Overlap(frame.left, frame.Right(), screen.left, screen.Right()) >= needWidth &&
           Overlap(frame.top, frame.top + stripHeight, screen.top, screen.Bottom()) >= stripHeight;
}

double DistanceSquared(const WideRect& a, const WideRect& b) {
    // Centre to centre; in double, since the squares of wide differences overflow 64 bits.
    const double dx = (2.0 * a.left + a.width - (2.0 * b.left + b.width)) / 2;
    const double dy = (2.0 * a.top + a.height - (2.0 * b.top + b.height)) / 2;
    return dx * dx + dy * dy;
}

QRect ToRect(const WideRect& r) {
    return QRect(static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.width),
                 static_cast<int>(r.height));
}

}  // namespace

QRect PlaceOnScreens(const StoredPlacement& stored, const QList<QRect>& availableScreens,
                     int titleBarHeight) {
    WideRect frame{stored.left, stored.top, std::int64_t{stored.right} - stored.left,
                   std::int64_t{stored.bottom} - stored.top};
    // Crossed or equal edges say nothing about a size: the first start's size serves.
    const StoredPlacement firstStart;
    if (frame.width <= 0) frame.width = firstStart.right - firstStart.left;
    if (frame.height <= 0) frame.height = firstStart.bottom - firstStart.top;
    std::vector<WideRect> screens;
    for (const QRect& s : availableScreens)
        if (s.isValid()) screens.push_back(Wide(s));
    if (screens.empty()) {
        frame.width = std::min(frame.width, kLargestSide);
        frame.height = std::min(frame.height, kLargestSide);
        constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();
        frame.left = std::clamp(frame.left, -kIntMax, kIntMax - frame.width);
        frame.top = std::clamp(frame.top, -kIntMax, kIntMax - frame.height);
        return ToRect(frame);
    }

    const std::int64_t titleBar = std::max(titleBarHeight, 1);
    const WideRect* home = nullptr;
    for (const WideRect& s : screens) {
        if (TitleBarVisible(frame, s, titleBar)) {
            home = &s;
            break;
        }
    }
    const bool visible = home != nullptr;
    if (!home) {
        home = &screens.front();
        for (const WideRect& s : screens)
            if (DistanceSquared(frame, s) < DistanceSquared(frame, *home)) home = &s;
    }
    const bool fits = frame.width <= home->width && frame.height <= home->height;
    if (visible && fits) return ToRect(frame);

    // Onto the screen as a whole: no larger than it, no edge outside it.
    frame.width = std::min(frame.width, home->width);
    frame.height = std::min(frame.height, home->height);
    frame.left = std::clamp(frame.left, home->left, home->Right() - frame.width);
    frame.top = std::clamp(frame.top, home->top, home->Bottom() - frame.height);
    return ToRect(frame);
}

namespace {

bool IsFree(const QRect& r, const QRect& screen, const QList<QRect>& taken) {
    if (!screen.contains(r)) return false;
    return std::none_of(taken.begin(), taken.end(),
                        [&](const QRect& t) { return t.intersects(r); });
}

}  // namespace

QPoint PlaceBesideTable(QSize frame, const QRect& mainFrame, const QRect& table,
                        const QRect& screen, const QList<QRect>& taken) {
    std::vector<QPoint> places;
    // Beside the frame: level with the table, or below a window taken there, but on the screen.
    std::vector<int> levels{table.top()};
    for (const QRect& t : taken) levels.push_back(t.bottom() + 1);
    std::sort(levels.begin() + 1, levels.end());
    const int lowest = std::max(screen.top(), screen.bottom() + 1 - frame.height());
    for (int x : {mainFrame.right() + 1, mainFrame.left() - frame.width()})
        for (int y : levels) places.emplace_back(x, std::clamp(y, screen.top(), lowest));
    // Below the frame, then over the table's lower part (not above its top), each at the
    // table's right edge or left of a window taken there.
    std::vector<int> columns{table.right() + 1 - frame.width()};
    for (const QRect& t : taken) columns.push_back(t.left() - frame.width());
    std::sort(columns.begin() + 1, columns.end(), std::greater<int>());
    const int overY = std::max(table.top(), table.bottom() + 1 - frame.height());
    for (int y : {mainFrame.bottom() + 1, overY})
        for (int x : columns) places.emplace_back(x, y);
    for (const QPoint& p : places)
        if (IsFree(QRect(p, frame), screen, taken)) return p;
    // No free place: over the table all the same, kept on the screen.
    return {std::clamp(columns.front(), screen.left(),
                       std::max(screen.left(), screen.right() + 1 - frame.width())),
            std::clamp(overY, screen.top(), lowest)};
}

QPoint PlaceRemembered(QPoint stored, QSize frame, const QList<QRect>& availableScreens,
                       int titleBarHeight) {
    // Hand-edited values may be anything an int holds: kept where the far edges fit an int.
    constexpr int kLimit = 1 << 28;
    const int left = std::clamp(stored.x(), -kLimit, kLimit);
    const int top = std::clamp(stored.y(), -kLimit, kLimit);
    const StoredPlacement placement{left, top, left + std::max(frame.width(), 1),
                                    top + std::max(frame.height(), 1)};
    return PlaceOnScreens(placement, availableScreens, titleBarHeight).topLeft();
}
