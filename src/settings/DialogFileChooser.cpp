/*
 * Asks for one existing file in a modal Qt dialog and returns its path, or an empty string when
 * cancelled.
 */
#include "settings/DialogFileChooser.h"

#include <QFileDialog>

QString DialogFileChooser::ChooseOpenFile(QWidget* parent, const QString& title,
                                          const QString& filter, const QString& initialFile) {
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ReadOnly);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    // Without an initial file nothing is preselected and the dialog opens in its own default
    // folder.
    if (!initialFile.isEmpty()) dialog.selectFile(initialFile);
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}
