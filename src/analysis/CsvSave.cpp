/*
 * Asks for a target file, encodes the UTF-8 table as the chosen filter says, and writes it by
 * open, write and commit.
 */
#include "analysis/CsvSave.h"

#include <QMessageBox>
#include <QWidget>
#include <optional>

#include "data/SaveFile.h"
#include "data/Sjis.h"
#include "qt/FileDialogs.h"
#include "qt/QtText.h"
#include "table/TableCsv.h"

bool SaveCsvForExcel(QWidget* window, FileDialogs& dialogs, const QString& initialName,
                     const std::string& utf8) {
    const std::optional<SaveChoice> choice = dialogs.ChooseSaveFile(
        window, QStringLiteral("CSV形式で保存"), {CsvUtf8Filter(), CsvSjisFilter()},
        QStringLiteral("csv"), initialName);
    // Cancelling also returns false, but without a message.
    if (!choice) return false;
    const std::string text = ExcelSafeCsv(utf8);
    // The filter picked in the dialog decides the encoding, not the file name.
    const std::string bytes =
        choice->nameFilter == CsvSjisFilter() ? ToSjis(text) : "\xEF\xBB\xBF" + text;
    SaveFile file(choice->NativePath());
    // The chain stops at the first failing step, so the cause reported below belongs to that step.
    if (!file.Open() || !file.Write(bytes) || !file.Commit()) {
        QMessageBox::warning(
            window, window->windowTitle(),
            QStringLiteral("%1 に保存できませんでした。\n%2")
                .arg(choice->path, FromUtf8(SaveErrorTexts(file.Cause(), file.Errno()).japanese)));
        return false;
    }
    return true;
}
