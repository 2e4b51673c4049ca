#include "shell/NuvraApp.h"

#include <QDateTime>
#include <QEvent>
#include <QTimer>
#include <cstdio>

#include "data/NuvraDoc.h"
#include "qt/AppIdentity.h"
#include "qt/FontSetup.h"
#include "qt/Pictures.h"
#include "qt/QtSettingsStore.h"
#include "shell/MainFrame.h"
#include "shell/QtTranslations.h"
#include "shell/SplashDlg.h"

namespace {

// Watches the main window for its first paint (start-up checks and screenshots).
class FirstPaintWatcher : public QObject {
  public:
    FirstPaintWatcher(QWidget* window, std::function<void()> onPainted)
        : QObject(window), onPainted_(std::move(onPainted)) {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && onPainted_) {
            watched->removeEventFilter(this);
            // Runs once the paint itself has finished.
            QTimer::singleShot(0, this, std::exchange(onPainted_, {}));
        }
        return false;
    }

  private:
    std::function<void()> onPainted_;
};

}  // namespace

CNuvraApp::CNuvraApp(int& argc, char** argv) : QApplication(argc, argv) {
    setOrganizationName(OrganisationName());
    setApplicationName(ApplicationName());
    setApplicationVersion(ApplicationVersion());
    // Ties the windows to the installed menu entry and its icon (Wayland's app id).
    setDesktopFileName(QStringLiteral("com.tarnowe.kebario"));
    // QApplication has taken its own options out of argv by now.
    for (int i = 1; i < argc; ++i) nativeArgs_.emplace_back(argv[i]);
}

CNuvraApp::~CNuvraApp() {
    delete splash_.data();
    frame_.reset();  // saves placement, bands and quinella form
    doc_.reset();    // saves the data paths
    if (settings_) settings_->Sync();
}

bool CNuvraApp::InitInstance() {
    InstallQtTranslations();
    InitPictureResources();
    InstallFontSubstitutions();
    setWindowIcon(SvgIcon(QStringLiteral(":/icons/kebario.svg"), QSize(32, 32)));

    settings_ = std::make_unique<QtSettingsStore>();
    doc_ = std::make_unique<CNuvraDoc>(*settings_, notifier_);
    frame_ = std::make_unique<CMainFrame>(*doc_, *settings_);
    notifier_.SetParentWindow(frame_.get());
    if (!doc_->OnNewDocument()) return false;
    frame_->show();

    // A runner file named on the command line opens that day.
    for (const std::string& arg : nativeArgs_) {
        if (!arg.starts_with('-')) {
            frame_->OpenDay(arg);
            break;
        }
    }

    const QString screenshot = qEnvironmentVariable("KEBARIO_SCREENSHOT");
    if (!screenshot.isEmpty()) ArrangeScreenshot(screenshot);

    frame_->repaint();
    if (!frame_->isMinimized() && screenshot.isEmpty()) {
        splash_ = new CSplashDlg(frame_.get(), CSplashDlg::Kind::StartUp);
        splash_->show();
        splash_->repaint();
        // A single-shot timer: the idle program sleeps until then. Precise, because a coarse
        // timer of this length may fire up to 5 % early, before the five seconds are up.
        QTimer::singleShot(kSplashMilliseconds, Qt::PreciseTimer, this, &CNuvraApp::CloseSplash);
    }
    return true;
}

void CNuvraApp::CloseSplash() {
    if (!splash_) return;
    delete splash_.data();
    if (frame_) frame_->repaint();
}

void CNuvraApp::ArrangeScreenshot(const QString& path) {
    // A check hook: saves the first painted main window to path, reports when that was, and
    // ends the program.
    new FirstPaintWatcher(frame_.get(), [this, path] {
        const qint64 paintedAt = QDateTime::currentMSecsSinceEpoch();
        frame_->grab().save(path);
        std::fprintf(stderr, "first-paint-ms %lld\n", static_cast<long long>(paintedAt));
        quit();
    });
}

int RunApplication(int argc, char** argv) {
    CNuvraApp app(argc, argv);
    if (!app.InitInstance()) return 1;
    return app.exec();
}
