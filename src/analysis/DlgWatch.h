#pragma once

#include <QDialog>
#include <QIcon>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "data/HorseNotes.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// A small square in a kind's colour, for the lists that name a kind.
QIcon WatchKindIcon(const WatchKind& kind);
// The kinds in use, in id order, into a list box (the id as each entry's data); the entry of
// `current` chosen.
void FillWatchKinds(QComboBox* box, const std::vector<WatchKind>& kinds, int current);

// "注目馬に入れる": the kind and a note for the current horse. Put on the list, or changed;
// a horse already on it can be taken off. The dialog only collects; whoever opened it writes.
class CDlgWatchHorse : public QDialog {
    Q_OBJECT
  public:
    enum class Answer { Cancel, Put, Remove };
    CDlgWatchHorse(const QString& horse, const std::vector<WatchKind>& kinds,
                   const WatchedHorse* current, QWidget* parent = nullptr);
    int Kind() const;
    QString Note() const;
    Answer Result() const { return answer_; }

    QComboBox* KindBox() const { return kindBox_; }
    QLineEdit* NoteEdit() const { return noteEdit_; }

  private:
    QComboBox* kindBox_;
    QLineEdit* noteEdit_;
    Answer answer_ = Answer::Cancel;
};

// "注目馬の種類": the six kinds' names and colours; a name left empty takes the kind out of use.
// At least kWatchKindsInUse keep their names.
class CDlgWatchKinds : public QDialog {
    Q_OBJECT
  public:
    CDlgWatchKinds(const std::vector<WatchKind>& kinds, QWidget* parent = nullptr);
    std::vector<WatchKind> Kinds() const;

    QLineEdit* NameEdit(int id) const { return names_[id - 1]; }

  protected:
    void done(int result) override;

  private:
    void ShowColour(int slot);
    std::vector<WatchKind> kinds_;
    std::vector<QLineEdit*> names_;
    std::vector<QPushButton*> colours_;
};
