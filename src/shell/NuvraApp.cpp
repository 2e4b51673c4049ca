#include "shell/NuvraApp.h"

#include <QAbstractEventDispatcher>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "document/NuvraDoc.h"
#include "qt/AppIdentity.h"
#include "qt/FontSetup.h"
#include "qt/Pictures.h"
#include "qt/QtSettingsStore.h"
#include "qt/UiThreadFills.h"
#include "shell/MainFrame.h"
#include "shell/QtTranslations.h"
#include "shell/SignalHandler.h"
#include "shell/SplashDlg.h"
#include "store/SqliteUserStore.h"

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
    ExitInstance();
}

bool CNuvraApp::InitInstance() {
    InstallQtTranslations();
    InitPictureResources();
    InstallFontSubstitutions();
    setWindowIcon(SvgIcon(QStringLiteral(":/icons/kebario.svg"), QSize(32, 32)));

    settings_ = std::make_unique<QtSettingsStore>();
    doc_ = std::make_unique<CNuvraDoc>(*settings_, countingNotifier_);
    userStore_ =
        std::make_unique<SqliteUserStore>(QFile::encodeName(UserStorePath()).toStdString());
    doc_->SetUserStore(userStore_.get());
    frame_ = std::make_unique<CMainFrame>(*doc_, *settings_);
    OneFillThreadUntilPainted(frame_.get());
    notifier_.SetParentWindow(frame_.get());

    // Ended from outside (kill, Ctrl+C, a closed terminal) or by the session: as the exit
    // command, so that nothing the user set is lost. Before anything can show a message, so
    // that a signal while one is open ends the program too.
    signals_ = std::make_unique<SignalHandler>(std::initializer_list<int>{SIGTERM, SIGINT, SIGHUP});
    connect(signals_.get(), &SignalHandler::received, this, &CNuvraApp::OnTerminationSignal);
    connect(this, &QGuiApplication::commitDataRequest, this, &CNuvraApp::OnCommitData,
            Qt::DirectConnection);
    connect(this, &QCoreApplication::aboutToQuit, this, &CNuvraApp::ExitInstance);

    if (!doc_->OnNewDocument()) return false;
    if (terminationSignal_ != 0) return true;

    frame_->show();

    // A runner file named on the command line opens that day; without one the last day opens
    // again.
    bool dayNamed = false;
    for (const std::string& arg : nativeArgs_) {
        if (!arg.starts_with('-')) {
            frame_->OpenDay(arg);
            dayNamed = true;
            break;
        }
    }
    if (terminationSignal_ != 0) return true;
    frame_->StartUp(dayNamed);
    if (terminationSignal_ != 0) return true;

    const QString screenshot = qEnvironmentVariable("KEBARIO_SCREENSHOT");
    const QString timing = qEnvironmentVariable("KEBARIO_FIRST_PAINT_OUT");
    const bool checkRun = !screenshot.isEmpty() || !timing.isEmpty();
    if (checkRun) ArrangeFirstPaintCheck(screenshot, timing);

    frame_->repaint();
    // After a message about the day the user has seen enough; the picture would only cover
    // the window they came back to.
    const bool messageShown = countingNotifier_.count > 0;
    if (!frame_->isMinimized() && !checkRun && !messageShown) {
        splash_ = new CSplashDlg(frame_.get(), CSplashDlg::Kind::StartUp);
        splash_->show();
        splash_->repaint();
        // The timer only arms the close; the next idle moment without a modal window closes
        // it. Precise, because a coarse timer of this length may fire up to 5 % early.
        QTimer::singleShot(kSplashMilliseconds, Qt::PreciseTimer, this,
                           [this] { splashDue_ = true; });
        if (auto* dispatcher = QAbstractEventDispatcher::instance(thread()))
            connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &CNuvraApp::OnIdle);
    }
    return true;
}

void CNuvraApp::OnIdle() {
    if (!splashDue_ || !splash_) return;
    // A message box or dialog open now is the user's business; the splash waits for it.
    if (activeModalWidget() || activePopupWidget()) return;
    CloseSplash();
}

void CNuvraApp::CloseSplash() {
    if (!splash_) return;
    delete splash_.data();
    if (frame_) frame_->repaint();
}

void CNuvraApp::OnTerminationSignal(int signalNumber) {
    if (terminationSignal_ == 0) terminationSignal_ = signalNumber;
    // Leaves every event loop, a modal dialog's too; ExitInstance then saves.
    exit(0);
}

void CNuvraApp::OnCommitData(QSessionManager&) {
    // The session may end the process without another word: save now.
    sessionEnding_ = true;
    SaveState();
}

void CNuvraApp::SaveState() {
    if (frame_) frame_->SaveWindowState();
    if (doc_) doc_->SaveSettings();
    WriteSettings(false);
}

void CNuvraApp::ExitInstance() {
    if (exited_) return;
    exited_ = true;
    delete splash_.data();
    signals_.reset();
    frame_.reset();  // saves placement, bands and quinella form
    doc_.reset();    // saves the data paths
    // A message box would only hold up a shutdown asked for from outside.
    WriteSettings(terminationSignal_ == 0 && !sessionEnding_);
}

void CNuvraApp::WriteSettings(bool mayShowMessage) {
    if (!settings_ || settings_->Sync() || settingsErrorReported_) return;
    settingsErrorReported_ = true;
    const QString text =
        QStringLiteral("設定ファイル %1 に書きこめませんでした。今回の設定は保存されていません。")
            .arg(QDir::toNativeSeparators(settings_->FileName()));
    if (reportSettingsError_)
        reportSettingsError_(text);
    else if (mayShowMessage)
        QMessageBox::warning(nullptr, ApplicationName(), text);
    else
        std::fprintf(stderr, "kebario: %s\n", text.toLocal8Bit().constData());
}

void CNuvraApp::ArrangeFirstPaintCheck(const QString& screenshot, const QString& timing) {
    // A check hook: at the first painted main window, writes to timing the nanoseconds since
    // KEBARIO_LAUNCH_NS (CLOCK_MONOTONIC, taken by whoever started us), saves the window to
    // screenshot, and ends the program.
    new FirstPaintWatcher(frame_.get(), [this, screenshot, timing] {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const qint64 paintedAt = QDateTime::currentMSecsSinceEpoch();
        if (!timing.isEmpty()) {
            bool ok = false;
            const qint64 launch = qEnvironmentVariable("KEBARIO_LAUNCH_NS").toLongLong(&ok);
            const qint64 elapsed = now.tv_sec * 1'000'000'000LL + now.tv_nsec - launch;
            if (FILE* out = std::fopen(QFile::encodeName(timing).constData(), "w")) {
                std::fprintf(out, "%lld\n", ok ? static_cast<long long>(elapsed) : -1LL);
                std::fclose(out);
            }
        }
        if (!screenshot.isEmpty()) frame_->grab().save(screenshot);
        std::fprintf(stderr, "first-paint-ms %lld\n", static_cast<long long>(paintedAt));
        quit();
    });
}

int CNuvraApp::Run() {
    if (!InitInstance()) return 1;
    // A signal during start-up (a message box open) has ended it already.
    const int status = terminationSignal_ != 0 ? 0 : exec();
    ExitInstance();
    return status;
}

namespace {

// Qt ends the program with a fatal message in English when it finds no display: say it in the
// program's two languages instead, and end with status 1 rather than an abort.
// The platform plugin's own warnings wait until it is known whether the display was found.
QtMessageHandler previousHandler = nullptr;
struct HeldMessage {
    QtMsgType type;
    QString category, message;
};
std::vector<HeldMessage> heldMessages;
void NoDisplayHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg && context.category &&
        QByteArray(context.category).startsWith("qt.qpa")) {
        heldMessages.push_back({type, QString::fromLatin1(context.category), message});
        return;
    }
    if (type == QtFatalMsg) {
        std::fputs(
            "kebario: 画面 (ディスプレイ) が見つからないので、ウィンドウを開けません。"
            "DISPLAY または WAYLAND_DISPLAY を確かめてください。ウィンドウなしのコマンドは "
            "kebario --help にあります。\n"
            "kebario: no display was found, so the window cannot be opened; check DISPLAY or "
            "WAYLAND_DISPLAY. The commands without a window are in kebario --help.\n",
            stderr);
        std::_Exit(1);
    }
    if (previousHandler)
        previousHandler(type, context, message);
    else
        qt_message_output(type, context, message);
}

}  // namespace

int RunApplication(int argc, char** argv) {
    // Only while the application connects to the display.
    previousHandler = qInstallMessageHandler(NoDisplayHandler);
    CNuvraApp app(argc, argv);
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& held : heldMessages) {
        const QByteArray category = held.category.toLatin1();
        const QMessageLogContext context(nullptr, 0, nullptr, category.constData());
        if (previousHandler)
            previousHandler(held.type, context, held.message);
        else
            qt_message_output(held.type, context, held.message);
    }
    heldMessages.clear();
    return app.Run();
}
