#pragma once

#include <optional>
#include <string>
#include <vector>

#include "items/ColumnCatalog.h"

// The list rules of the column dialog, without widgets: the shown and the available list (item
// numbers, shown to the user by their long names), their selections, the entry that "選択>>"
// adds, the help text and which buttons are enabled. Each handler changes exactly what the
// dialog's control of the same name changes; the dialog mirrors the state into its widgets.
class ItemSelectState {
  public:
    // At most this many items stand behind the two fixed columns.
    static constexpr int kMaxShown = 15;

    // The entry that heads the fan's figures in the available list; it cannot be picked.
    static constexpr int kFigureGroup = -2;

    // Opens on the view's column set: its items from position 2 on are the shown list. The
    // figure columns are offered after the items, under their group's heading.
    explicit ItemSelectState(const std::vector<int>& columnItems,
                             const std::vector<int>& figureColumns = {});

    // Items 2 to 55 in catalogue order, then (when there are any) kFigureGroup and the figures.
    const std::vector<int>& Available() const { return available_; }
    const std::vector<int>& Shown() const { return shown_; }
    int AvailableSelection() const { return availableSelection_; }  // -1: none
    int ShownSelection() const { return shownSelection_; }          // -1: none
    const std::string& HelpText() const { return helpText_; }       // Shift-JIS

    struct Buttons {
        bool ok = false;
        bool add = false;       // "選択>>"
        bool rank = false;      // "順位>>": the rank of the picked entry
        bool remove = false;    // "解除<<"
        bool removeAll = true;  // "全て解除"
        bool up = false;        // "↑"
        bool down = false;      // "↓"
    };
    const Buttons& Enabled() const { return enabled_; }

    // Selection changed in the available list (position, -1 for none).
    void PickAvailable(int position);
    // Double-click in the available list.
    void PickAndAddAvailable(int position);
    // "選択>>".
    void AddPending();
    // "順位>>": adds the rank within the race of the picked entry.
    void AddRankOfPick();
    // Selection changed in the shown list.
    void SelectShown(int position);
    // "解除<<", and a double-click in the shown list.
    void RemoveSelected();
    // "全て解除".
    void RemoveAll();
    // "標準に戻す": items 2 to 16.
    void RestoreStandard();
    // "↑", "↓".
    void MoveUp();
    void MoveDown();

    // OK: the new column set (the view's first two columns, then the shown items) and the
    // shown items behind them, which the settings keep; nothing when the shown list is empty,
    // and the dialog stays open.
    struct Result {
        std::vector<int> columnItems;
        std::vector<int> chosenItems;
        // The stored form of the choice ("0,1" then the shown items).
        std::string Stored() const { return BuildColumnString(chosenItems); }
    };
    std::optional<Result> Confirm() const;

  private:
    // Picking an available entry: selects it and shows its help; when it is not shown yet and
    // the shown list has room, it becomes the entry "選択>>" adds (true).
    bool Pick(int position);
    // Step 3 of picking an available entry: true when the entry is shown already (it then
    // becomes the shown selection).
    bool HighlightIfShown(int item);
    void ShowHelpOf(int item);

    std::vector<int> firstColumns_;  // the view's positions 0 and 1, kept at confirmation
    std::vector<int> available_;
    std::vector<int> shown_;
    int availableSelection_ = -1;
    int shownSelection_ = -1;
    int pending_ = -1;      // the item "選択>>" adds
    int pendingRank_ = -1;  // the rank column "順位>>" adds
    std::string helpText_;
    Buttons enabled_;
};
