#pragma once

#include <QString>
#include <string>

class FileDialogs;
class QWidget;

// Saves a window's table (CSV text, UTF-8) to a file the user names, as UTF-8 with a byte order
// mark or as Shift-JIS: made for Excel, so a text that Excel would run as a formula is kept as
// text. A failure is said in a message box over the window; false when nothing was saved.
bool SaveCsvForExcel(QWidget* window, FileDialogs& dialogs, const QString& initialName,
                     const std::string& utf8);
