// What the main window keeps between runs: placement, band states, the quinella form.
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include "data/SettingsStore.h"
#include "document/NuvraDoc.h"
#include "shell/MainFrame.h"
#include "shell/NamedObject.h"
#include "shell/RaceChoiceBar.h"
#include "shell/RaceInfoBar.h"
#include "shell/WindowPlacement.h"

namespace {
constexpr const char* kSection = "Settings";

QMargins FrameMargins(const QWidget* window) {
    return window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
}

// The window manager tells the frame's size only once the window is mapped; then the client
// area is sized so that the frame has the stored size.
class FrameSizeFixer : public QObject {
  public:
    FrameSizeFixer(QWidget* window, QSize frameSize) : QObject(window), frameSize_(frameSize) {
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
            window->resize(frameSize_.shrunkBy(margins));
        return false;
    }

  private:
    QSize frameSize_;
};

}  // namespace

void CMainFrame::RestoreWindowState() {
    // While another program holds "Nuvra01" the desktop's own placement stays.
    if (!NamedObjectExists("/Nuvra01")) {
        StoredPlacement stored;
        stored.left = settings_.GetInt(kSection, "left", 0);
        stored.top = settings_.GetInt(kSection, "top", 0);
        stored.right = settings_.GetInt(kSection, "right", 640);
        stored.bottom = settings_.GetInt(kSection, "bottom", 460);
        QList<QRect> screens;
        for (const QScreen* s : QGuiApplication::screens()) screens << s->availableGeometry();
        const QRect frame =
            PlaceOnScreens(stored, screens, style()->pixelMetric(QStyle::PM_TitleBarHeight));
        // move() places the frame, not the client area; Qt keeps a size below the minimum at
        // the minimum.
        resize(frame.size().shrunkBy(FrameMargins(this)));
        move(frame.topLeft());
        if (FrameMargins(this).isNull()) new FrameSizeFixer(this, frame.size());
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
    QMainWindow::closeEvent(event);
}

void CMainFrame::SaveWindowState() {
    const QRect r = isVisible() || !placementAtClose_ ? FramePlacement() : *placementAtClose_;
    settings_.SetIntAlways(kSection, "left", r.left());
    settings_.SetIntAlways(kSection, "top", r.top());
    settings_.SetIntAlways(kSection, "right", r.left() + r.width());
    settings_.SetIntAlways(kSection, "bottom", r.top() + r.height());
    settings_.SetInt(kSection, "RaceInfo", raceInfoShown_ ? 1 : 0);
    settings_.SetInt(kSection, "RaceChoice", raceChoiceShown_ ? 1 : 0);
    settings_.SetInt("OzView", "RenType", quinellaForm_);
}
