#pragma once

#include <QApplication>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qt/QtNotifier.h"
#include "shell/SplashDlg.h"

class CMainFrame;
class CNuvraDoc;
class QtSettingsStore;
class QSessionManager;
class SignalHandler;
class UserStore;

// Starts the windowed program; argv may name a runner file to open.
int RunApplication(int argc, char** argv);

// The application: the settings root, the document, the main window and the splash.
class CNuvraApp : public QApplication {
    Q_OBJECT
  public:
    // The splash goes at the first idle moment after 5000 ms.
    static constexpr int kSplashMilliseconds = 5001;

    CNuvraApp(int& argc, char** argv);
    ~CNuvraApp() override;  // ExitInstance, unless it ran

    // Start-up; false ends the program at once.
    bool InitInstance();
    // Start-up, the event loop and the end; the program's exit status.
    int Run();
    // The end, as the exit command has it: the main window saves its state, the document its
    // paths, and the settings file is written; a file that cannot be written is reported once.
    void ExitInstance();

    CMainFrame* MainFrame() const { return frame_.get(); }
    CNuvraDoc* Doc() const { return doc_.get(); }
    CSplashDlg* Splash() const { return splash_.data(); }
    // Set by SIGTERM, SIGINT or SIGHUP.
    int TerminationSignal() const { return terminationSignal_; }

    // How an unwritable settings file is reported (a message box unless set); for tests.
    void SetSettingsErrorReporter(std::function<void(const QString& text)> reporter) {
        reportSettingsError_ = std::move(reporter);
    }

  private:
    // Counts the messages, to tell whether start-up showed one.
    class CountingNotifier : public Notifier {
      public:
        CountingNotifier(Notifier& inner, const int& terminationSignal)
            : inner_(inner), terminationSignal_(terminationSignal) {}
        // Once a signal has ended the program, no further box holds it up.
        void Notify(std::string_view sjisText, NotifyIcon icon) override {
            ++count;
            if (terminationSignal_ == 0) inner_.Notify(sjisText, icon);
        }
        void NotifyUtf8(std::string_view utf8Text, NotifyIcon icon) override {
            ++count;
            if (terminationSignal_ == 0) inner_.NotifyUtf8(utf8Text, icon);
        }
        int count = 0;

      private:
        Notifier& inner_;
        const int& terminationSignal_;
    };

    void OnIdle();
    void CloseSplash();
    void OnTerminationSignal(int signalNumber);
    void OnCommitData(QSessionManager& manager);
    void SaveState();
    void WriteSettings(bool mayShowMessage);
    void ArrangeFirstPaintCheck(const QString& screenshot, const QString& timing);

    std::unique_ptr<QtSettingsStore> settings_;
    QtNotifier notifier_;
    int terminationSignal_ = 0;
    CountingNotifier countingNotifier_{notifier_, terminationSignal_};
    std::unique_ptr<UserStore> userStore_;  // outlives the document that writes to it
    std::unique_ptr<CNuvraDoc> doc_;
    std::unique_ptr<CMainFrame> frame_;
    QPointer<CSplashDlg> splash_;
    bool splashDue_ = false;
    std::unique_ptr<SignalHandler> signals_;
    bool sessionEnding_ = false;
    bool exited_ = false;
    bool settingsErrorReported_ = false;
    std::function<void(const QString&)> reportSettingsError_;
    // The arguments Qt left, as the bytes they came as: a path need not be UTF-8.
    std::vector<std::string> nativeArgs_;
};
