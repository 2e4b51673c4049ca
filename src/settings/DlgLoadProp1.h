#pragma once

#include <string>

#include "settings/DataFilePage.h"

// Page "ﾌｧｲﾙ設定１": the runner file (KYA/KYB), the information file JO and the
// just-before-race file TY. Choosing a runner file looks for the day's other files beside it.
class CDlgLoadProp1 : public CDataFilePage {
    Q_OBJECT
  public:
    enum Row { kKyaRow = 0, kJoRow = 1, kTyRow = 2 };

    CDlgLoadProp1(DataFileSetup& setup, Notifier& notifier, FileDialogs& dialogs,
                  QWidget* parent = nullptr);

    // When the sheet closes: the three edits become the candidate paths of KYA, JO and TY.
    void WriteBack();
    // The six date characters of the chosen runner file; empty before one is known.
    const std::string& RunnerFileDate() const { return runnerFileDate_; }
    // The runner file's path as the page shows it now.
    std::string RunnerPath() const { return PathOf(kKyaRow); }

  private:
    // A stored path, or the request to choose one.
    void ShowStored(int row, const std::string& stored);
    void BrowseRunnerFile();
    void BrowseDayFile(int row, const char* prefix);

    std::string runnerFileDate_;
};
