// The about box: its texts, and the picture behind its icon.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "QtTestSupport.h"
#include "qt/FontSetup.h"
#include "qt/QtSettingsStore.h"
#include "shell/AboutDlg.h"
#include "shell/SplashDlg.h"

// Checks the about box's title and label texts, then clicks its icon and confirms from inside the
// nested event loop that the picture opened as a modal window.
class TestAbout : public QObject {
    Q_OBJECT

  private slots:
    void aboutBoxOpensThePicture() {
        QtSettingsStore store;
        CAboutDlg about(store);
        QCOMPARE(about.windowTitle(), QStringLiteral("ケバリオのﾊﾞｰｼﾞｮﾝ情報"));
        QStringList texts;
        for (QLabel* l : about.findChildren<QLabel*>()) texts << l->text();
        // QStringList::contains compares whole strings, so each text must be the full text of some
        // label; a failure prints the missing one.
        for (const char* t : {"ケバリオ for Nuvra", "Version 0.13（べーた版）", "サポートHP：",
                              "https://example.invalid/kebario"})
            QVERIFY2(texts.contains(QString::fromUtf8(t)), t);
        about.show();
        bool pictureShown = false;
        // Queued before the click below, because click() returns only once the modal picture has
        // closed; this runs in the picture's own event loop.
        QTimer::singleShot(0, [&] {
            auto* picture = qobject_cast<CSplashDlg*>(QApplication::activeModalWidget());
            pictureShown = picture && picture->PictureLoaded() && picture->isVisible();
            // The click on the picture closes it, which lets click() return.
            if (picture) QTest::mouseClick(picture, Qt::LeftButton);
        });
        about.findChild<QToolButton*>(QStringLiteral("aboutIcon"))->click();
        QVERIFY(pictureShown);
        QVERIFY(about.isVisible());  // back at the about box
    }
};

KEBARIO_QTEST_MAIN(TestAbout)

#include "test_about.moc"
