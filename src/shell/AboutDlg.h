#pragma once

#include <QDialog>

class SettingsStore;

// "ケバリオのﾊﾞｰｼﾞｮﾝ情報": name, version, support address; the program icon opens the splash
// picture modally.
class CAboutDlg : public QDialog {
    Q_OBJECT
  public:
    CAboutDlg(SettingsStore& settings, QWidget* parent = nullptr);

  private:
    void ShowPicture();
};
