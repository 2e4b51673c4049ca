#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QPlainTextEdit;

// A memo of a horse or a race: plain text, a line or a few. The dialog only collects the text;
// whoever opened it writes it.
class CDlgNoteEdit : public QDialog {
    Q_OBJECT
  public:
    // Runs the dialog modally over the current memo; the text once OK is pressed (empty clears
    // the memo), nullopt when cancelled.
    static std::optional<QString> Ask(QWidget* parent, const QString& title,
                                      const QString& current);

    CDlgNoteEdit(const QString& title, const QString& current, QWidget* parent = nullptr);
    QString Text() const;

  protected:
    // OK takes a memo that can be kept (its length, no control characters), else says why.
    void done(int result) override;

  private:
    QPlainTextEdit* edit_;
};
