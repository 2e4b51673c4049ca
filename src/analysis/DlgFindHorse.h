#pragma once

#include <QDialog>
#include <optional>
#include <vector>

#include "document/DayRaces.h"

class CNuvraDoc;
class QLabel;
class QLineEdit;
class QTreeWidget;

// "馬名で探す": a part of a horse's name, and the horses of the day that hold it (venue, race,
// number, name), found as the text is typed. Enter (or a double click) takes the chosen
// horse; ↓ and ↑ in the line choose in the list.
class CDlgFindHorse : public QDialog {
    Q_OBJECT
  public:
    // Runs the dialog modally; the horse chosen, nullopt when cancelled.
    static std::optional<HorseMatch> Ask(QWidget* parent, const CNuvraDoc& doc,
                                         const QString& initial = {});

    CDlgFindHorse(const CNuvraDoc& doc, const QString& initial, QWidget* parent = nullptr);
    QLineEdit* Line() const { return line_; }
    QTreeWidget* List() const { return list_; }
    QString Text() const;
    std::optional<HorseMatch> Chosen() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

  private:
    void Search();

    const CNuvraDoc& doc_;
    QLineEdit* line_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QLabel* status_ = nullptr;
    std::vector<HorseMatch> matches_;
};
