#pragma once

#include <QDialog>
#include <optional>
#include <vector>

#include "table/ItemSelectState.h"

class DialogUnitScale;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

// "表示項目の選択": the user orders up to 15 items behind the two fixed columns. The dialog
// only collects the choice; whoever opened it applies the answer.
class CDlgItemSelect : public QDialog {
    Q_OBJECT
  public:
    struct Answer : ItemSelectState::Result {
        std::string setName;                   // save the choice under this name too ("": no)
        std::vector<std::string> deletedSets;  // named sets the user took out
    };

    // Runs the dialog modally over the view's column set as it stands, offering the figure
    // columns after the items and the named sets by their names (UTF-8); the choice once OK
    // accepted a non-empty list, nullopt when cancelled.
    static std::optional<Answer> Ask(QWidget* parent, const std::vector<int>& columnItems,
                                     const std::vector<int>& figureColumns = {},
                                     const std::vector<std::string>& setNames = {});

    explicit CDlgItemSelect(const std::vector<int>& columnItems,
                            const std::vector<int>& figureColumns = {},
                            const std::vector<std::string>& setNames = {},
                            QWidget* parent = nullptr);

  private:
    // The constructor's steps.
    void CreateControls(const DialogUnitScale& du);
    void OrderTabs();
    void ConnectLists();
    void ConnectButtons();

    // Runs one of the state's handlers and mirrors the state into the widgets.
    template <typename Handler>
    void Apply(Handler&& handler);
    void Mirror();
    void Confirm();

    ItemSelectState state_;
    std::optional<Answer> result_;
    QListWidget* availableList_ = nullptr;
    QListWidget* shownList_ = nullptr;
    QLabel* helpText_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QPushButton* rankButton_ = nullptr;
    QComboBox* setNameBox_ = nullptr;
    QPushButton* deleteSetButton_ = nullptr;
    std::vector<std::string> deletedSets_;
    QPushButton* removeButton_ = nullptr;
    QPushButton* removeAllButton_ = nullptr;
    QPushButton* upButton_ = nullptr;
    QPushButton* downButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* restoreButton_ = nullptr;
};
