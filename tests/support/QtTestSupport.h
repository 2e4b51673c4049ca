#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>
#include <string>

#include "qt/FontSetup.h"

class QWidget;
struct RecordingNotifier;

// Points the program's settings at a temporary folder for as long as it lives, so that no test
// reaches the user's own. Make it before anything reads the settings (before QApplication).
class TestSettingsFolder {
  public:
    TestSettingsFolder();
    QString Path() const { return folder_.path(); }

  private:
    QTemporaryDir folder_;
};

// Empties the program's settings (in the test folder).
void ClearSettings();

// The messages the notifier recorded, as the user reads them.
QStringList Messages(const RecordingNotifier& notifier);

// A native path of the core as a QString.
inline QString QPath(const std::string& path) {
    return QString::fromStdString(path);
}

// Finds the action named `name` in `window`, applies the command rules as an idle moment of the
// event loop does, and triggers it. False, with the reason in `why`, when the action is missing
// or disabled (a disabled command must not run, so the test cannot go on).
bool TriggerAction(QWidget* window, const char* name, QString* why = nullptr);

#define QTRIGGER(window, name)                                                    \
    do {                                                                          \
        QString whyNot_;                                                          \
        QVERIFY2(TriggerAction((window), (name), &whyNot_), qPrintable(whyNot_)); \
    } while (false)

// Runs the test objects one after the other; nonzero when any failed.
template <typename Test>
int RunQtTest(int argc, char** argv) {
    Test test;
    return QTest::qExec(&test, argc, argv);
}
template <typename... Tests>
int RunQtTests(int argc, char** argv) {
    int status = 0;
    ((status |= RunQtTest<Tests>(argc, argv)), ...);
    return status;
}

// The main of a window test: the settings in a temporary folder (before anything reads them),
// the application, the program's font substitutions, then each test object in turn.
#define KEBARIO_QTEST_MAIN(...)                     \
    int main(int argc, char** argv) {               \
        TestSettingsFolder settings;                \
        QApplication app(argc, argv);               \
        InstallFontSubstitutions();                 \
        return RunQtTests<__VA_ARGS__>(argc, argv); \
    }

// The same for a test without widgets: a core application, no fonts.
#define KEBARIO_QTEST_CORE_MAIN(...)                \
    int main(int argc, char** argv) {               \
        TestSettingsFolder settings;                \
        QCoreApplication app(argc, argv);           \
        return RunQtTests<__VA_ARGS__>(argc, argv); \
    }

// The same for a test that makes its own applications, or needs none.
#define KEBARIO_QTEST_APPLESS_MAIN(...)             \
    int main(int argc, char** argv) {               \
        TestSettingsFolder settings;                \
        return RunQtTests<__VA_ARGS__>(argc, argv); \
    }
