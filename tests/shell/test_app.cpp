// The application as started: the day named on the command line, the splash and its time.
#include <QAction>
#include <QEventLoop>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QtTest>
#include <vector>

#include "CoreTestSupport.h"
#include "QtTestSupport.h"
#include "data/NuvraDoc.h"
#include "shell/MainFrame.h"
#include "shell/NuvraApp.h"
#include "shell/SplashDlg.h"

class TestApp : public QObject {
    Q_OBJECT
  public:
    TestApp(CNuvraApp& app, const QElapsedTimer& sinceStart) : app_(app), clock_(sinceStart) {}

  private slots:
    void startsWithTheNamedDay() {
        CMainFrame* frame = app_.MainFrame();
        QVERIFY(frame);
        QVERIFY(frame->isVisible());
        QVERIFY(frame->DataLoaded());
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
};

int main(int argc, char** argv) {
    TestSettingsFolder settings;
    // A day of one race with six runners stands in when the bundled sample is missing.
    TempDir data;
    QString runner = QStringLiteral(KEBARIO_SAMPLES_DIR "/KYB261219.txt");
    if (!QFile::exists(runner))
        runner = QPath(WriteDay(data, {.runners = RunnerLines("05", {"265301"}, 6)}));

    // The program's own arguments: its name and the runner file; test options stay apart.
    QByteArray runnerBytes = runner.toLocal8Bit();
    std::vector<char*> appArgs = {argv[0], runnerBytes.data(), nullptr};
    int appArgc = 2;
    QElapsedTimer sinceStart;
    sinceStart.start();
    CNuvraApp app(appArgc, appArgs.data());
    if (!app.InitInstance()) return 1;
    TestApp test(app, sinceStart);
    return QTest::qExec(&test, argc, argv);
}

#include "test_app.moc"
