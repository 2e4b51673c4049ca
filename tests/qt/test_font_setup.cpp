// The program's fonts are made in the faces that stand for the Windows ones, asked for by their
// installed names, so that the toolkit never searches for a face the font database lacks.
#include <QFontDatabase>
#include <QFontInfo>
#include <QtTest>

#include "QtTestSupport.h"
#include "qt/FontSetup.h"

class TestFontSetup : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { InstallFontSubstitutions(); }
    void eachFontIsInTheFaceThatStandsForItsWindowsFace_data();
    void eachFontIsInTheFaceThatStandsForItsWindowsFace();
    void theWindowsNamesStillReachTheSameFaces();
};

void TestFontSetup::eachFontIsInTheFaceThatStandsForItsWindowsFace_data() {
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("face");
    QTest::newRow("table") << TableFont(40) << QStringLiteral("IPAGothic");
    QTest::newRow("canvas") << CanvasFont() << QStringLiteral("IPAGothic");
    QTest::newRow("sheet gothic, bold") << SheetGothicFont(30, true) << QStringLiteral("IPAGothic");
    QTest::newRow("sheet mincho") << SheetMinchoFont(30) << QStringLiteral("IPAMincho");
    QTest::newRow("band") << BandFont() << QStringLiteral("IPAPGothic");
    QTest::newRow("dialog") << DialogFont() << QStringLiteral("IPAPGothic");
}

void TestFontSetup::eachFontIsInTheFaceThatStandsForItsWindowsFace() {
    QFETCH(QFont, font);
    QFETCH(QString, face);
    // The Windows faces are not installed here: the substitute is asked for by name.
    QCOMPARE(font.family(), face);
    QCOMPARE(QFontInfo(font).family(), face);
}

void TestFontSetup::theWindowsNamesStillReachTheSameFaces() {
    // Code that names a Windows face (tests, older settings) goes through the substitutions.
    const std::pair<const char*, const char*> faces[] = {{"ＭＳ ゴシック", "IPAGothic"},
                                                         {"ＭＳ Ｐゴシック", "IPAPGothic"},
                                                         {"ＭＳ 明朝", "IPAMincho"}};
    for (auto [windows, face] : faces)
        QCOMPARE(QFontInfo(QFont(QString::fromUtf8(windows))).family(), QString::fromUtf8(face));
}

KEBARIO_QTEST_MAIN(TestFontSetup)
#include "test_font_setup.moc"
