// How the program ends: signals, the settings file and its failures, a message at start-up.
// Each test starts an application of its own; Qt fixes the settings folder once per process,
// so the tests share one and empty it in turn.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <functional>
#include <vector>

#include "QtTestSupport.h"
#include "document/NuvraDoc.h"
#include "qt/QtSettingsStore.h"
#include "shell/MainFrame.h"
#include "shell/NuvraApp.h"
#include "shell/SignalHandler.h"

namespace {

// A day of one race with six runners.
void WriteSmallDay(const QString& path) {
    QByteArray runners;
    for (int h = 1; h <= 6; ++h) {
        QByteArray line = "05265301" + QByteArray::number(h).rightJustified(2, '0');
        line.append(QByteArray(168 - line.size(), ' '));
        runners += line + "\r\n";
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(runners);
}

// The program's settings file under the current XDG_CONFIG_HOME.
QString SettingsPath() {
    return QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) +
           QStringLiteral("/Tarnowe/ケバリオ.ini");
}

QVariant Stored(const char* key) {
    return QSettings(SettingsPath(), QSettings::IniFormat).value(QString::fromLatin1(key));
}

// An application with its arguments; lives as long as the test function.
struct App {
    std::vector<QByteArray> args;
    std::vector<char*> argv;
    int argc;
    std::unique_ptr<CNuvraApp> app;
    explicit App(QStringList arguments = {}) {
        args.push_back("kebario");
        for (const QString& a : arguments) args.push_back(a.toLocal8Bit());
        for (QByteArray& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        argc = int(args.size());
        app = std::make_unique<CNuvraApp>(argc, argv.data());
    }
};

}  // namespace

class TestAppLifecycle : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        const QString folder = QFileInfo(SettingsPath()).path();
        QFile::remove(folder);  // a file left in the folder's place
        QDir(folder).removeRecursively();
    }

    void terminationSignalsReachTheEventLoop_data() {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void terminationSignalsReachTheEventLoop() {
        QFETCH(int, signalNumber);
        int argc = 1;
        char name[] = "kebario";
        char* argv[] = {name, nullptr};
        QCoreApplication app(argc, argv);
        SignalHandler handler{SIGTERM, SIGINT, SIGHUP};
        QVERIFY(handler.Installed());
        QSignalSpy received(&handler, &SignalHandler::received);
        ::raise(signalNumber);
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toInt(), signalNumber);
    }

    // SIGTERM ends the program as its exit command does, also while a modal box is open; the
    // day named by a relative path is kept as an absolute one.
    void sigtermSavesEverythingTheExitCommandSaves() {
        QTemporaryDir dayDir;
        WriteSmallDay(dayDir.filePath(QStringLiteral("KYA261219.txt")));
        const QString oldDir = QDir::currentPath();
        QDir::setCurrent(dayDir.path());
        App a({QStringLiteral("KYA261219.txt")});
        QVERIFY(a.app->InitInstance());
        QDir::setCurrent(oldDir);
        CMainFrame* frame = a.app->MainFrame();
        QVERIFY(frame->DataLoaded());
        frame->move(40, 30);
        const QRect placed = frame->frameGeometry();
        // Hide the race-choice band as its command does.
        QAction* toggle = frame->findChild<QAction*>(QStringLiteral("actionRaceChoiceBar"));
        QVERIFY(toggle);
        toggle->trigger();

        QTimer::singleShot(0, [] {
            QMessageBox box(QMessageBox::Information, QStringLiteral("ケバリオ"),
                            QStringLiteral("open"));
            QTimer::singleShot(20, [] { ::raise(SIGTERM); });
            box.exec();
        });
        QCOMPARE(a.app->exec(), 0);
        QCOMPARE(a.app->TerminationSignal(), SIGTERM);
        a.app->ExitInstance();

        QCOMPARE(Stored("Settings/left").toInt(), placed.left());
        QCOMPARE(Stored("Settings/top").toInt(), placed.top());
        QCOMPARE(Stored("Settings/right").toInt(), placed.left() + placed.width());
        QCOMPARE(Stored("Settings/RaceChoice").toInt(), 0);
        QCOMPARE(Stored("PATH/KYA_PATH").toString(),
                 QDir(dayDir.path()).absoluteFilePath(QStringLiteral("KYA261219.txt")));
    }

    // A signal while a start-up message is open ends the program: the box closes, no event
    // loop follows, no second box opens, and the settings are saved.
    void aSignalDuringAStartUpMessageEndsTheProgram_data() {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void aSignalDuringAStartUpMessageEndsTheProgram() {
        QFETCH(int, signalNumber);
        App a({QStringLiteral("/nonexistent/KYA261219.txt")});
        int boxes = 0;
        std::function<void()> watch = [&] {
            if (QWidget* box = QApplication::activeModalWidget();
                box && !box->property("seen").isValid()) {
                box->setProperty("seen", true);
                if (++boxes == 1) ::raise(signalNumber);
            }
            QTimer::singleShot(10, watch);
        };
        QTimer::singleShot(0, watch);
        // Ends the loop the program would wrongly go on into.
        bool wentOn = false;
        QTimer::singleShot(1500, [&] {
            wentOn = true;
            QCoreApplication::exit(3);
        });
        QCOMPARE(a.app->Run(), 0);
        QVERIFY(!wentOn);
        QCOMPARE(boxes, 1);
        QCOMPARE(a.app->TerminationSignal(), signalNumber);
        QVERIFY(Stored("Settings/left").isValid());
    }

    // The settings file is replaced, never rewritten in place: a reader holding the old file
    // (here a second link to it) still sees the old content in full.
    void settingsAreWrittenToANewFile() {
        {
            QtSettingsStore store;
            store.SetInt("Settings", "left", 1);
            QVERIFY(store.Sync());
        }
        const QString path = SettingsPath();
        const QString old = path + QStringLiteral(".old");
        QVERIFY(::link(QFile::encodeName(path), QFile::encodeName(old)) == 0);
        struct stat before, after;
        QVERIFY(::stat(QFile::encodeName(path), &before) == 0);
        QtSettingsStore store;
        store.SetInt("Settings", "left", 2);
        QVERIFY(store.Sync());
        QVERIFY(::stat(QFile::encodeName(path), &after) == 0);
        QVERIFY(before.st_ino != after.st_ino);
        QCOMPARE(QSettings(old, QSettings::IniFormat).value("Settings/left").toInt(), 1);
        QCOMPARE(Stored("Settings/left").toInt(), 2);
    }

    // Values set to what the file already holds are no change: the exit leaves the file as it
    // is, and a real change after them is still written.
    void unchangedValuesLeaveTheFileAlone() {
        {
            QtSettingsStore store;
            store.SetInt("Settings", "left", 1);
            store.SetText("PATH", "KYA_PATH", "/day/KYA261219.txt");
            QVERIFY(store.Sync());
        }
        struct stat before, after;
        QVERIFY(::stat(QFile::encodeName(SettingsPath()), &before) == 0);
        QtSettingsStore store;
        store.SetInt("Settings", "left", 1);
        store.SetText("PATH", "KYA_PATH", "/day/KYA261219.txt");
        QVERIFY(store.Sync());
        QVERIFY(::stat(QFile::encodeName(SettingsPath()), &after) == 0);
        QCOMPARE(after.st_ino, before.st_ino);
        store.SetInt("Settings", "left", 3);
        QVERIFY(store.Sync());
        QCOMPARE(Stored("Settings/left").toInt(), 3);
        QCOMPARE(Stored("PATH/KYA_PATH").toString(), QStringLiteral("/day/KYA261219.txt"));
    }

    // A write that fails half-way (the disk full, simulated by a file size limit) leaves the
    // previous file whole and says so.
    void aFailedWriteLeavesThePreviousFile() {
        {
            QtSettingsStore store;
            store.SetText("PATH", "KYA_PATH", "/old/KYA261219.txt");
            QVERIFY(store.Sync());
        }
        const QByteArray before = [] {
            QFile f(SettingsPath());
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        QtSettingsStore store;
        store.SetText("PATH", "KYA_PATH", std::string(4096, 'x'));
        struct rlimit saved;
        QVERIFY(::getrlimit(RLIMIT_FSIZE, &saved) == 0);
        struct rlimit small = saved;
        small.rlim_cur = 1024;
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
        const bool written = store.Sync();
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY(!written);
        QFile f(SettingsPath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    // A settings folder that is a file: the exit says so once, with the path.
    void anUnwritableSettingsFileIsReportedOnceWithItsPath() {
        QFile blocker(QFileInfo(SettingsPath()).path());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        App a;
        QStringList reports;
        a.app->SetSettingsErrorReporter([&](const QString& text) { reports << text; });
        QVERIFY(a.app->InitInstance());
        a.app->MainFrame()->close();
        a.app->ExitInstance();
        a.app->ExitInstance();
        QCOMPARE(reports.size(), 1);
        QVERIFY2(reports[0].contains(SettingsPath()), qPrintable(reports[0]));
    }

    void aWritableSettingsFileIsNotReported() {
        App a;
        QStringList reports;
        a.app->SetSettingsErrorReporter([&](const QString& text) { reports << text; });
        QVERIFY(a.app->InitInstance());
        a.app->ExitInstance();
        QVERIFY(reports.isEmpty());
        QVERIFY(QFile::exists(SettingsPath()));
    }

    // The message about a missing day is closed by the user; no splash follows it.
    void noSplashAfterAStartUpMessage() {
        App a({QStringLiteral("/nonexistent/KYA261219.txt")});
        bool messageShown = false;
        QTimer::singleShot(0, [&] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                messageShown = true;
                box->close();
            }
        });
        QVERIFY(a.app->InitInstance());
        QVERIFY(messageShown);
        QVERIFY(!a.app->Splash());
    }

    // Started without a file, the program opens the day it showed last; when that day's file
    // is gone it says so in the status bar, never in a message box.
    void aStartWithoutAFileOpensTheLastDayAgain() {
        QTemporaryDir dayDir;
        const QString runner = dayDir.filePath(QStringLiteral("KYA261219.txt"));
        WriteSmallDay(runner);
        {
            App a({runner});
            QVERIFY(a.app->InitInstance());
            QVERIFY(a.app->MainFrame()->DataLoaded());
            a.app->ExitInstance();
        }
        {
            App b;
            QVERIFY(b.app->InitInstance());
            QVERIFY(b.app->MainFrame()->DataLoaded());
            QCOMPARE(QString::fromStdString(b.app->Doc()->RaceDate()),
                     QStringLiteral("2026-12-19"));
            b.app->ExitInstance();
        }
        QVERIFY(QFile::remove(runner));
        App c;
        bool messageShown = false;
        QTimer::singleShot(0, [&] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                messageShown = true;
                box->close();
            }
        });
        QVERIFY(c.app->InitInstance());
        QVERIFY(!messageShown);
        QVERIFY(!c.app->MainFrame()->DataLoaded());
        QVERIFY(c.app->MainFrame()->statusBar()->currentMessage().contains(
            QStringLiteral("のﾌｧｲﾙが見つかりません")));
        c.app->ExitInstance();
    }

    void cleanup() { QVERIFY(!QCoreApplication::instance()); }
};

// Each case makes and ends its own application.
KEBARIO_QTEST_APPLESS_MAIN(TestAppLifecycle)
#include "test_app_lifecycle.moc"
