#pragma once

#include <QString>

class CNuvraDoc;
class QWidget;

// The one step a test may replace: choosing an existing file to open.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    // Returns the chosen path, or an empty text when the user cancelled.
    virtual QString ChooseOpenFile(QWidget* parent, const QString& title, const QString& filter,
                                   const QString& initialFile) = 0;
};

// Runs the sheet "Nuvraﾃﾞｰﾀﾌｧｲﾙの設定" modally on the document. On OK the candidate paths
// are applied (ApplyCandidatePaths) and true is returned; on Cancel false. A null chooser uses
// the desktop's file dialog.
bool RunDataFileSheet(CNuvraDoc& doc, QWidget* parent, FileChooser* chooser = nullptr);
