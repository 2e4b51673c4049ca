#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>
#include <string>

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
