/*
 * Shows a text box with OK and cancel and returns the typed text. The constructor builds and
 * connects everything, and Ask runs the dialog modally, then reads Text while the edit box still
 * exists.
 */
#include "table/DlgNoteEdit.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "qt/DialogUnits.h"
#include "qt/FontSetup.h"

namespace {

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

    edit_ = new QPlainTextEdit(this);
    edit_->setObjectName(QStringLiteral("noteText"));
    // The box spans 7 to 213 of the 220 units, a margin of 7 on both sides. The cancel button ends
    // at the same 213 (163 + 50).
    edit_->setGeometry(du(7, 7, 206, 58));
    edit_->setTabChangesFocus(true);  // a memo is plain lines; Tab goes on to the buttons
    edit_->setPlainText(current);
    // Setting the text leaves the cursor at the start; from the end the user can type on.
    edit_->moveCursor(QTextCursor::End);
    QPushButton* ok = NewButton(this, QStringLiteral("OK"), "okButton", du(106, 72, 50, 14));
    QPushButton* cancel =
        NewButton(this, QStringLiteral("ｷｬﾝｾﾙ"), "cancelButton", du(163, 72, 50, 14));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // With the focus here, Enter starts a new line instead of pressing OK.
    edit_->setFocus();
}

// Line breaks at the ends go too, but inner ones stay.
QString CDlgNoteEdit::Text() const {
    // Blanks at the ends carry nothing; a memo of only blanks is no memo.
    return edit_->toPlainText().trimmed();
}

std::optional<QString> CDlgNoteEdit::Ask(QWidget* parent, const QString& title,
                                         const QString& current) {
    CDlgNoteEdit dialog(title, current, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Text();
}
