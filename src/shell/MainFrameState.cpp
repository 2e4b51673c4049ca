// What the main window keeps between runs: placement, band states, the quinella form.
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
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

// The client area inside a frame: the frame less its margins, and at least minClient where the
// frame can grow to maxFrame.
QSize ClientSize(QSize frameSize, QMargins margins, QSize minClient, QSize maxFrame) {
    QSize client = frameSize.shrunkBy(margins);
    const QSize room = maxFrame.shrunkBy(margins);
    client.setWidth(std::max(client.width(), std::min(minClient.width(), room.width())));
    client.setHeight(std::max(client.height(), std::min(minClient.height(), room.height())));
    return client;
}

// The window manager tells the frame's size only once the window is mapped; then the client
// area is sized so that the frame has the stored size.
class FrameSizeFixer : public QObject {
  public:
    FrameSizeFixer(QWidget* window, QSize frameSize, QSize minClient, QSize maxFrame)
        : QObject(window), frameSize_(frameSize), minClient_(minClient), maxFrame_(maxFrame) {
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
            window->resize(ClientSize(frameSize_, margins, minClient_, maxFrame_));
        return false;
    }

  private:
    QSize frameSize_;
    QSize minClient_;
    QSize maxFrame_;
};

}  // namespace

void CMainFrame::RestoreWindowState() {
    raceInfoShown_ = settings_.GetInt(kSection, "RaceInfo", 0) != 0;
    raceChoiceShown_ = settings_.GetInt(kSection, "RaceChoice", 1) != 0;
    // While another program holds "Nuvra01" the desktop's own placement stays.
    if (!NamedObjectExists("/Nuvra01")) {
        StoredPlacement stored;
        stored.left = settings_.GetInt(kSection, "left", 0);
        stored.top = settings_.GetInt(kSection, "top", 0);
        stored.right = settings_.GetInt(kSection, "right", kUnset);
        stored.bottom = settings_.GetInt(kSection, "bottom", kUnset);
        // Without a stored size the client area holds the race-information band (also while
        // hidden: it is shown on one click), the table's columns and all its rows under the
        // bands, where the screen allows; the frame is no smaller than the first start's.
        QSize minClient;
        if (stored.right == kUnset) {
            minClient.setWidth(std::max({view_->WidthForColumns(), raceInfoBar_->sizeHint().width(),
                                         raceChoiceBar_->sizeHint().width()}));
            const long long right = static_cast<long long>(stored.left) +
                                    std::max(StoredPlacement().right, minClient.width());
            stored.right = int(std::min<long long>(std::numeric_limits<int>::max(), right));
        }
        if (stored.bottom == kUnset) {
            int height = menuBar()->sizeHint().height() + toolBar_->sizeHint().height() +
                         view_->HeightForRows() + statusBar()->sizeHint().height();
            if (raceChoiceShown_) height += raceChoiceBar_->sizeHint().height();
            height += raceInfoBar_->sizeHint().height();
            minClient.setHeight(height);
            // The title bar is not known before the window is mapped: the style's guess.
            const long long bottom =
                static_cast<long long>(stored.top) +
                std::max(StoredPlacement().bottom,
                         height + style()->pixelMetric(QStyle::PM_TitleBarHeight));
            stored.bottom = int(std::min<long long>(std::numeric_limits<int>::max(), bottom));
        }
        QList<QRect> screens;
        for (const QScreen* s : QGuiApplication::screens()) screens << s->availableGeometry();
        const QRect frame =
            PlaceOnScreens(stored, screens, style()->pixelMetric(QStyle::PM_TitleBarHeight));
        const QScreen* screen = QGuiApplication::screenAt(frame.topLeft());
        const QSize maxFrame = screen
                                   ? QSize(screen->availableGeometry().right() + 1 - frame.left(),
                                           screen->availableGeometry().bottom() + 1 - frame.top())
                                   : frame.size();
        // move() places the frame, not the client area; Qt keeps a size below the minimum at
        // the minimum.
        resize(ClientSize(frame.size(), FrameMargins(this), minClient, maxFrame));
        move(frame.topLeft());
        if (FrameMargins(this).isNull())
            new FrameSizeFixer(this, frame.size(), minClient, maxFrame);
    }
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
