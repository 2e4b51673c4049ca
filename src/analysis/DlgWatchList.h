#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "data/HorseNotes.h"
#include "season/WatchRuns.h"

class QLabel;
class QPushButton;
class QTreeWidget;

// A horse of the watch list with its runs around the open day, as the list shows it.
struct WatchListRow {
    WatchedHorse horse;
    std::optional<RunPlace> last;
    std::optional<RunPlace> next;
};

// "注目馬の一覧": the watched horses with their kind, note, last and next run found in the
// archive. Enter (or a double click, or 開く) asks for the next run's day and race, else the
// last one's; the kind is changed and horses are taken off from here. The dialog shows what the
// main window gives it and asks the main window for every change.
class CDlgWatchList : public QDialog {
    Q_OBJECT
  public:
    explicit CDlgWatchList(QWidget* parent = nullptr);

    // The rows anew, by kind then name; the chosen horse stays chosen where it is still there.
    void SetRows(const std::vector<WatchListRow>& rows, const std::vector<WatchKind>& kinds);
    void SetStatus(const QString& text);
    // The chosen horses' codes.
    QStringList ChosenCodes() const;
    bool ChooseCode(const std::string& code);

    QTreeWidget* List() const { return list_; }

  signals:
    void runChosen(const QString& date, int venue, int race, int horse);
    void removeRequested(const QStringList& codes);
    void kindChangeRequested(const QStringList& codes, int kind);
    void kindsEditRequested();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void OpenChosen();
    void OfferKinds();
    void UpdateButtons();

    QTreeWidget* list_ = nullptr;
    QPushButton* openButton_ = nullptr;
    QPushButton* kindButton_ = nullptr;
    QPushButton* removeButton_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    std::vector<WatchListRow> rows_;
    std::vector<WatchKind> kinds_;
};
