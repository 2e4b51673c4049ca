#pragma once

#include <QDialog>

class CNuvraDoc;
class QPushButton;
class QTreeWidget;

// "自分の指数の一覧": the figures in the user's store with their row counts, decimals and the
// time of their last import; a figure can be taken out with all its values.
class CDlgFigureList : public QDialog {
    Q_OBJECT
  public:
    explicit CDlgFigureList(CNuvraDoc& doc, QWidget* parent = nullptr);

    QTreeWidget* List() const { return list_; }
    // Takes out the selected figure after the user confirmed it (confirm: skip the question,
    // for tests). False when nothing was taken out.
    bool DeleteSelected(bool confirm = true);

  private:
    void Fill();

    CNuvraDoc& doc_;
    QTreeWidget* list_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
};
