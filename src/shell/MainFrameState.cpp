// What the main window keeps between runs: placement, band states, the quinella form.
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWindow>
#include <algorithm>
#include <limits>

#include "analysis/ToolWindow.h"
#include "data/SettingsStore.h"
#include "document/NuvraDoc.h"
#include "shell/MainFrame.h"
#include "shell/NamedObject.h"
#include "shell/RaceChoiceBar.h"
#include "shell/RaceInfoBar.h"
#include "shell/WindowPlacement.h"
#include "table/NuvraView.h"

namespace {
constexpr const char* kSection = "Settings";

constexpr int kUnset = std::numeric_limits<int>::min();

QMargins FrameMargins(const QWidget* window) {
    return window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
}

// The client area inside a frame: the frame less its margins, and at least minClientWidth wide
// where the frame can grow to maxFrameWidth.
QSize ClientSize(QSize frameSize, QMargins margins, int minClientWidth, int maxFrameWidth) {
    QSize client = frameSize.shrunkBy(margins);
    const int room = maxFrameWidth - margins.left() - margins.right();
    client.setWidth(std::max(client.width(), std::min(minClientWidth, room)));
    return client;
}

// The window manager tells the frame's size only once the window is mapped; then the client
// area is sized so that the frame has the stored size.
class FrameSizeFixer : public QObject {
  public:
    FrameSizeFixer(QWidget* window, QSize frameSize, int minClientWidth, int maxFrameWidth)
        : QObject(window),
          frameSize_(frameSize),
          minClientWidth_(minClientWidth),
          maxFrameWidth_(maxFrameWidth) {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        if (type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize) return false;
        auto* window = static_cast<QWidget*>(watched);
        const QMargins margins = FrameMargins(window);
        if (margins.isNull()) return false;
        window->removeEventFilter(this);
        deleteLater();
        if (!(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            window->resize(ClientSize(frameSize_, margins, minClientWidth_, maxFrameWidth_));
        return false;
    }

  private:
    QSize frameSize_;
    int minClientWidth_;
    int maxFrameWidth_;
};

}  // namespace

void CMainFrame::RestoreWindowState() {
    // While another program holds "Nuvra01" the desktop's own placement stays.
    if (!NamedObjectExists("/Nuvra01")) {
        StoredPlacement stored;
        stored.left = settings_.GetInt(kSection, "left", 0);
        stored.top = settings_.GetInt(kSection, "top", 0);
        stored.right = settings_.GetInt(kSection, "right", kUnset);
        stored.bottom = settings_.GetInt(kSection, "bottom", 460);
        // Without a stored width the client area is as wide as the table's columns where the
        // screen allows, and the frame no narrower than the first start's.
        int minClientWidth = 0;
        if (stored.right == kUnset) {
            minClientWidth = view_->WidthForColumns();
            const long long right = static_cast<long long>(stored.left) +
                                    std::max(StoredPlacement().right, minClientWidth);
            stored.right = int(std::min<long long>(std::numeric_limits<int>::max(), right));
        }
        QList<QRect> screens;
        for (const QScreen* s : QGuiApplication::screens()) screens << s->availableGeometry();
        const QRect frame =
            PlaceOnScreens(stored, screens, style()->pixelMetric(QStyle::PM_TitleBarHeight));
        const QScreen* screen = QGuiApplication::screenAt(frame.topLeft());
        const int maxFrameWidth =
            screen ? screen->availableGeometry().right() + 1 - frame.left() : frame.width();
        // move() places the frame, not the client area; Qt keeps a size below the minimum at
        // the minimum.
        resize(ClientSize(frame.size(), FrameMargins(this), minClientWidth, maxFrameWidth));
        move(frame.topLeft());
        if (FrameMargins(this).isNull())
            new FrameSizeFixer(this, frame.size(), minClientWidth, maxFrameWidth);
    }
    raceInfoShown_ = settings_.GetInt(kSection, "RaceInfo", 0) != 0;
    raceChoiceShown_ = settings_.GetInt(kSection, "RaceChoice", 1) != 0;
    ShowBand(raceInfoBar_, raceInfoShown_);
    ShowBand(raceChoiceBar_, raceChoiceShown_);
}

QRect CMainFrame::FramePlacement() const {
    // The normal frame rectangle, also for a maximised or minimised window.
    QRect r = (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
                  ? normalGeometry()
                  : geometry();
    if (!r.isValid()) r = geometry();
    return r.marginsAdded(FrameMargins(this));
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Once closed the window is unmapped and the window manager's frame is gone: read the
    // placement while it is there.
    placementAtClose_ = FramePlacement();
    developmentPlace_.NoteAtClose(qobject_cast<CToolWindow*>(developmentWindow_.data()));
    oddsPlace_.NoteAtClose(qobject_cast<CToolWindow*>(oddsWindow_.data()));
    QMainWindow::closeEvent(event);
}

void CMainFrame::SaveWindowState() {
    const bool open = isVisible() || !placementAtClose_;
    const QRect r = open ? FramePlacement() : *placementAtClose_;
    settings_.SetIntAlways(kSection, "left", r.left());
    settings_.SetIntAlways(kSection, "top", r.top());
    settings_.SetIntAlways(kSection, "right", r.left() + r.width());
    settings_.SetIntAlways(kSection, "bottom", r.top() + r.height());
    settings_.SetInt(kSection, "RaceInfo", raceInfoShown_ ? 1 : 0);
    settings_.SetInt(kSection, "RaceChoice", raceChoiceShown_ ? 1 : 0);
    settings_.SetInt("OzView", "RenType", quinellaForm_);
    developmentPlace_.Save(qobject_cast<CToolWindow*>(developmentWindow_.data()), !open);
    oddsPlace_.Save(qobject_cast<CToolWindow*>(oddsWindow_.data()), !open);
}
