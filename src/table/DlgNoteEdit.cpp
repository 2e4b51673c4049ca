/*
 * Lets the user edit a memo in a small modal dialog and returns its trimmed text. Control
 * characters are kept out at two points: MemoEdit filters what comes in by paste or key, and done
 * checks the whole text with MemoFault before OK may close the dialog. Text is the one reading of
 * the box, so the text checked is the text Ask returns.
 */
#include "table/DlgNoteEdit.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>

#include "data/TextChecks.h"
#include "qt/DialogUnits.h"
#include "qt/FontSetup.h"

namespace {

// The text without the control characters a memo cannot keep (tab and line breaks stay).
QString WithoutControls(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    // Going by whole code points keeps a character outside the BMP, two QChars long, in one piece.
    for (const char32_t c : text.toUcs4())
        if (!IsRefusedControl(c)) kept += QString::fromUcs4(&c, 1);
    return kept;
}

// The memo's box: what is typed or pasted leaves out control characters, which the memo would
// carry to the CSV files and to a terminal.
class MemoEdit : public QPlainTextEdit {
  public:
    using QPlainTextEdit::QPlainTextEdit;

  protected:
    // Dropped text arrives here as well as pasted text. Content without a text form inserts
    // nothing, and formatting is lost.
    void insertFromMimeData(const QMimeData* source) override {
        if (source->hasText()) insertPlainText(WithoutControls(source->text()));
    }
    void keyPressEvent(QKeyEvent* event) override {
        const QString text = event->text();
        const bool control = !text.isEmpty() && WithoutControls(text).isEmpty() &&
                             event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter &&
                             event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab &&
                             event->key() != Qt::Key_Backspace && event->key() != Qt::Key_Delete &&
                             event->key() != Qt::Key_Escape;
        if (control) {
            event->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }
};

QPushButton* NewButton(QWidget* parent, const QString& text, const char* name, QRect box) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(box);
    return button;
}

}  // namespace

CDlgNoteEdit::CDlgNoteEdit(const QString& title, const QString& current, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("noteEditDialog"));
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    const QFont dialogFont = DialogFont();
    setFont(dialogFont);
    const DialogUnitScale du(dialogFont);
    setFixedSize(du(0, 0, 220, 94).size());

    edit_ = new MemoEdit(this);
    edit_->setObjectName(QStringLiteral("noteText"));
    edit_->setGeometry(du(7, 7, 206, 58));
    edit_->setTabChangesFocus(true);  // a memo is plain lines; Tab goes on to the buttons
    // Setting the text does not pass through insertFromMimeData, so the current memo comes in
    // unfiltered; the check in done covers it.
    edit_->setPlainText(current);
    // setPlainText leaves the cursor at the start; moved to the end, typing continues the memo.
    edit_->moveCursor(QTextCursor::End);
    QPushButton* ok = NewButton(this, QStringLiteral("OK"), "okButton", du(106, 72, 50, 14));
    QPushButton* cancel =
        NewButton(this, QStringLiteral("ｷｬﾝｾﾙ"), "cancelButton", du(163, 72, 50, 14));
    // Enter inside the memo box breaks the line, so the default button answers it only when the
    // focus is elsewhere.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    edit_->setFocus();
}

QString CDlgNoteEdit::Text() const {
    // Blanks at the ends carry nothing; a memo of only blanks is no memo.
    return edit_->toPlainText().trimmed();
}

std::optional<QString> CDlgNoteEdit::Ask(QWidget* parent, const QString& title,
                                         const QString& current) {
    CDlgNoteEdit dialog(title, current, parent);
    // Nullopt and an empty text differ: the first leaves the memo alone, the second clears it.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Text();
}

// Both accept() and reject() end in done, so the check here covers every way to OK, while
// cancelling skips it and works even with a faulty memo.
void CDlgNoteEdit::done(int result) {
    if (result == QDialog::Accepted) {
        if (const std::optional<BilingualText> fault = MemoFault(Text().toStdString())) {
            QMessageBox::warning(this, windowTitle(), QString::fromStdString(fault->japanese));
            // Returning without QDialog::done keeps the dialog open and the typed text in place
            // for correction.
            return;
        }
    }
    QDialog::done(result);
}
