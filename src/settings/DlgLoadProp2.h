#pragma once

#include <array>
#include <functional>
#include <string>

#include "settings/DataFilePage.h"

// Page "ﾌｧｲﾙ設定２": the base-odds file OZ, the previous-run file ZEA (not in use, its row
// disabled) and the race-programme file BA. Its edits show the setup's stored paths, which
// page 1's search may have changed while this page was hidden.
class CDlgLoadProp2 : public CDataFilePage {
    Q_OBJECT
  public:
    enum Row { kOzRow = 0, kZeaRow = 1, kBaRow = 2 };

    // runnerPath gives the runner file page 1 shows, beside which the search looked.
    CDlgLoadProp2(DataFileSetup& setup, Notifier& notifier, FileDialogs& dialogs,
                  std::function<std::string()> runnerPath, QWidget* parent = nullptr);

    // Every edit from the stored paths (placeholders for empty ones).
    void ReloadStoredPaths();
    // Only the edits whose stored path changed since they were last loaded, so that text typed
    // into the others stays.
    void ReloadChangedStoredPaths();
    // When the sheet closes: the three edits become the candidate paths of OZ, ZEA and BA.
    void WriteBack();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void BrowseStoredFile(int row, const char* prefix);
    void LoadRow(int row);

    std::function<std::string()> runnerPath_;
    std::array<std::string, 3> loaded_;  // the stored paths as last shown, per row
};
