#pragma once

#include <QApplication>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "qt/QtNotifier.h"
#include "shell/SplashDlg.h"

class CMainFrame;
class CNuvraDoc;
class QtSettingsStore;

// Starts the windowed program; argv may name a runner file to open.
int RunApplication(int argc, char** argv);

// The application: settings root, the one document, main window and view, and the splash.
class CNuvraApp : public QApplication {
    Q_OBJECT
  public:
    // The splash goes at the first moment after 5000 ms.
    static constexpr int kSplashMilliseconds = 5001;

    CNuvraApp(int& argc, char** argv);
    ~CNuvraApp() override;  // the main window saves its state, then the document its paths

    // Start-up; false ends the program at once.
    bool InitInstance();

    CMainFrame* MainFrame() const { return frame_.get(); }
    CNuvraDoc* Doc() const { return doc_.get(); }
    CSplashDlg* Splash() const { return splash_.data(); }

  private:
    void CloseSplash();
    void ArrangeScreenshot(const QString& path);

    std::unique_ptr<QtSettingsStore> settings_;
    QtNotifier notifier_;
    std::unique_ptr<CNuvraDoc> doc_;
    std::unique_ptr<CMainFrame> frame_;
    QPointer<CSplashDlg> splash_;
    // The arguments Qt left, as the bytes they came as: a path need not be UTF-8.
    std::vector<std::string> nativeArgs_;
};
