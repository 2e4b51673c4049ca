/*
 * Chooses where an analysis window opens and stores its frame position at exit. Open uses the
 * stored position or finds one beside the table, and Save compares with that found position to
 * tell whether the window was moved. NoteAtClose has to run before Save for the noted point to be
 * used.
 */
#include "shell/ToolWindowPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <limits>

#include "analysis/ToolWindow.h"
#include "data/SettingsStore.h"
#include "shell/WindowPlacement.h"

namespace {
constexpr int kUnset = std::numeric_limits<int>::min();
}  // namespace

ToolWindowPlace::ToolWindowPlace(SettingsStore& settings, const char* section)
    : settings_(settings), section_(section) {}

void ToolWindowPlace::Open(CToolWindow& window, const QWidget& table,
                           const QList<const QWidget*>& others) {
    const QWidget* main = table.window();
    // The window's own frame is known only once it is shown: the main window's stands for it.
    const QSize frame = window.size() + (main->frameGeometry().size() - main->geometry().size());
    // kUnset, the lowest int, marks a missing value; one coordinate without the other counts as
    // nothing stored.
    const int left = settings_.GetInt(section_, "left", kUnset);
    const int top = settings_.GetInt(section_, "top", kUnset);
    if (left != kUnset && top != kUnset) {
        QList<QRect> screens;
        for (const QScreen* s : QGuiApplication::screens()) screens << s->availableGeometry();
        window.move(PlaceRemembered(QPoint(left, top), frame, screens,
                                    window.style()->pixelMetric(QStyle::PM_TitleBarHeight)));
        return;
    }
    QList<QRect> taken;
    for (const QWidget* other : others)
        if (other && other->isVisible()) taken << other->frameGeometry();
    const QRect tableArea(table.mapToGlobal(QPoint(0, 0)), table.size());
    const QPoint place = PlaceBesideTable(frame, main->frameGeometry(), tableArea,
                                          main->screen()->availableGeometry(), taken);
    window.move(place);
    // Set on this branch alone: after a remembered position it stays empty, and Save then writes
    // the place even if unchanged.
    openedBeside_ = place;
}

void ToolWindowPlace::NoteAtClose(const CToolWindow* window) {
    if (window) atClose_ = window->FramePosition();
}

void ToolWindowPlace::Save(const CToolWindow* window, bool mainWindowClosed) {
    if (!window) return;  // not opened in this run: its stored place stays as it is
    const QPoint place = mainWindowClosed && atClose_ ? *atClose_ : window->FramePosition();
    // A window opened beside the table at (900, 200) and still there is not stored; at (901, 200)
    // it is.
    if (openedBeside_ && place == *openedBeside_) return;
    // As the main window's placement: the last instance to end wins.
    settings_.SetIntAlways(section_, "left", place.x());
    settings_.SetIntAlways(section_, "top", place.y());
}
