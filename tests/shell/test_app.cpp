// The application as started: the day named on the command line, the splash and its time.
#include <QAction>
#include <QEventLoop>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "QtTestSupport.h"
#include "document/NuvraDoc.h"
#include "shell/MainFrame.h"
#include "shell/NuvraApp.h"
#include "shell/SplashDlg.h"

class TestApp : public QObject {
    Q_OBJECT
  public:
    TestApp(CNuvraApp& app, const QElapsedTimer& sinceStart, std::string runner,
            QStringList startMessages)
        : app_(app),
          clock_(sinceStart),
          runner_(std::move(runner)),
          startMessages_(std::move(startMessages)) {}

  private slots:
    void startsWithTheNamedDay() {
        CMainFrame* frame = app_.MainFrame();
        QVERIFY(frame);
        QVERIFY(frame->isVisible());
        QCOMPARE(startMessages_, QStringList());
        QVERIFY(frame->DataLoaded());
        // The folder's name is not UTF-8: the document has the path's own bytes.
        QCOMPARE(app_.Doc()->Day().dataPaths[PathSlot::Kya], runner_);
        QVERIFY(frame->windowTitle().endsWith(QStringLiteral("- 01R - ケバリオ for Nuvra")));
        QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Tarnowe"));
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("ケバリオ"));
    }

    void splashHidesOnAClickAndGoesAtAnIdleMomentAfterFiveSeconds() {
        // Timed from before start-up, so the splash's own time is never longer than this.
        const QElapsedTimer& clock = clock_;
        QPointer<CSplashDlg> splash = app_.Splash();
        QVERIFY(splash);
        QVERIFY(splash->isVisible());
        QVERIFY(splash->PictureLoaded());
        // Centred over the main window.
        QCOMPARE(splash->frameGeometry().center(), app_.MainFrame()->frameGeometry().center());
        QTest::mouseClick(splash, Qt::LeftButton);
        QVERIFY(splash->isHidden());
        QVERIFY(splash);  // hidden, not yet destroyed

        // A message box open across the five seconds keeps the splash until it is closed.
        bool keptWhileModal = false;
        QMessageBox box(QMessageBox::Information, QStringLiteral("ケバリオ"), QStringLiteral("x"));
        QTimer::singleShot(std::max<qint64>(0, 6000 - clock.elapsed()), [&] {
            keptWhileModal = !splash.isNull();
            box.accept();
        });
        const bool openedInTime = clock.elapsed() < 4400;
        box.exec();
        if (openedInTime) QVERIFY(keptWhileModal);
        // The idle moment is the event loop about to wait: a real loop, not qWait's polling.
        QEventLoop loop;
        connect(splash, &QObject::destroyed, &loop, &QEventLoop::quit);
        QTimer::singleShot(3000, &loop, &QEventLoop::quit);
        if (splash) loop.exec();
        QVERIFY(!splash);
        QVERIFY(clock.elapsed() >= 5000);
    }

  private:
    CNuvraApp& app_;
    const QElapsedTimer& clock_;
    std::string runner_;
    QStringList startMessages_;
};

// Its own main: the application under test is the program's own, started on a day it writes.
int main(int argc, char** argv) {
    TestSettingsFolder settings;
    // A day of one race with six runners stands in when the bundled sample is missing. The day
    // lies in a folder whose name is not UTF-8, as an old archive's may be.
    TempDir data;
    std::string runner = KEBARIO_SAMPLES_DIR "/KYB261219.txt";
    if (!std::filesystem::exists(runner))
        runner = WriteDay(data, {.runners = RunnerLines("05", {"265301"}, 6)});
    const std::string folder = data.Path("x\xFF");
    std::filesystem::create_directory(folder);
    const std::filesystem::path from = std::filesystem::path(runner).parent_path();
    for (const auto& entry : std::filesystem::directory_iterator(from))
        if (entry.is_regular_file())
            std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
    runner = folder + "/" + std::filesystem::path(runner).filename().string();

    // The program's own arguments: its name and the runner file; test options stay apart.
    QByteArray runnerBytes = QByteArray::fromStdString(runner);
    std::vector<char*> appArgs = {argv[0], runnerBytes.data(), nullptr};
    int appArgc = 2;
    QElapsedTimer sinceStart;
    sinceStart.start();
    CNuvraApp app(appArgc, appArgs.data());
    // A message box at start-up would wait for a click: note its text and close it.
    QStringList startMessages;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            startMessages << box->text();
            box->close();
        }
    });
    if (!app.InitInstance()) return 1;
    TestApp test(app, sinceStart, runner, startMessages);
    return QTest::qExec(&test, argc, argv);
}

#include "test_app.moc"
