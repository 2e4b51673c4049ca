#pragma once

#include "settings/DataFileSheet.h"

// The desktop's open-file dialog: an existing file only, "txt" as default extension.
class DialogFileChooser : public FileChooser {
  public:
    QString ChooseOpenFile(QWidget* parent, const QString& title, const QString& filter,
                           const QString& initialFile) override;
};
