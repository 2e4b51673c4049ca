// The splash picture.
#include <QApplication>
#include <QtTest>

#include "QtTestSupport.h"
#include "qt/FontSetup.h"
#include "shell/SplashDlg.h"

// Makes a start-up splash under a plain owner, checks its picture and its fixed size, and then
// hides it with a right click.
class TestSplash : public QObject {
    Q_OBJECT

  private slots:
    void splashHidesOnAClick() {
        QWidget owner;
        CSplashDlg splash(&owner, CSplashDlg::Kind::StartUp);
        QVERIFY(splash.PictureLoaded());
        QCOMPARE(splash.size(), QSize(352, 252));
        // A widget never shown already counts as hidden, so the last check needs this.
        splash.show();
        QTest::mouseClick(&splash, Qt::RightButton);
        QVERIFY(splash.isHidden());
    }
};

KEBARIO_QTEST_MAIN(TestSplash)

#include "test_splash.moc"
