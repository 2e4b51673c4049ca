#pragma once

#include <QDialog>
#include <QPixmap>

// The 350 x 250 splash picture in a frameless window with a thin border. The start-up splash is
// modeless and only hides on a click (the application destroys it when its time is up); the one
// opened from the about box is modal and closes on a click.
class CSplashDlg : public QDialog {
    Q_OBJECT
  public:
    enum class Kind { StartUp, FromAboutBox };
    static constexpr QSize kPictureSize{350, 250};

    CSplashDlg(QWidget* owner, Kind kind);
    bool PictureLoaded() const { return pictureLoaded_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void CentreOverOwner();

    QPixmap picture_;
    bool pictureLoaded_ = false;
};
