// Paths between the file system's bytes and the texts Qt shows.
#include <QUrl>
#include <QtTest>
#include <filesystem>

#include "CoreTestSupport.h"
#include "QtTestSupport.h"
#include "qt/QtText.h"

class TestQtText : public QObject {
    Q_OBJECT
  private slots:
    void pathsComeBackAsTheirBytes_data();
    void pathsComeBackAsTheirBytes();
    void twoEntriesThatShowAlikeAreNotGuessed();
    void droppedFileUrlKeepsItsBytes();
    void shiftJisNamesShowInJapanese();

  private:
    // Shared by the rows; each row uses a folder name of its own.
    TempDir dir_;
};

void TestQtText::pathsComeBackAsTheirBytes_data() {
    QTest::addColumn<QByteArray>("relative");
    QTest::addColumn<bool>("showsReplacement");
    QTest::newRow("utf-8") << QByteArray("競馬/KYA261219.txt") << false;
    QTest::newRow("0xFF folder") << QByteArray("x\xFF/KYA261219.txt") << true;
    QTest::newRow("latin-1 folder and file")
        << QByteArray("\xE9t\xE9/\xE9\xE9/KYA261219\xE9.txt") << true;
    QTest::newRow("cut sequence") << QByteArray("a\xE3\x81/KYA261219.txt") << true;
    QTest::newRow("Shift-JIS folder") << QByteArray("\x83\x65\x83\x58\x83\x67/KYA261219.txt") << true;
}

void TestQtText::pathsComeBackAsTheirBytes() {
    QFETCH(QByteArray, relative);
    QFETCH(bool, showsReplacement);
    const std::string native = dir_.Path(relative.toStdString());
    std::filesystem::create_directories(std::filesystem::path(native).parent_path());
    dir_.File(relative.toStdString(), "x");

    const QString shown = PathFromNative(native);
    QCOMPARE(shown.contains(QChar::ReplacementCharacter), showsReplacement);
    QVERIFY(shown.endsWith(QStringLiteral(".txt")));
    QCOMPARE(NativeFromPath(shown), native);
    // As the windows show it (Japanese for the Shift-JIS name), it comes back as its bytes too,
    // and so does a new name to save in its folder.
    QCOMPARE(NativeFromPath(ShownPath(native)), native);
    const std::string folder = std::filesystem::path(native).parent_path().native();
    QCOMPARE(NativeFromPath(ShownPath(folder) + QStringLiteral("/新しい表.csv")),
             folder + "/新しい表.csv");
    // A path that names nothing yet still converts as it reads.
    QCOMPARE(NativeFromPath(QStringLiteral("/nowhere/競馬")), std::string("/nowhere/競馬"));
}

// FD and FE both show as U+FFFD, so the shown name fits two folders. The result must then be the
// plain encoding of the shown text, which names neither of them.
void TestQtText::twoEntriesThatShowAlikeAreNotGuessed() {
    TempDir dir;
    for (const char* folder : {"y\xFD", "y\xFE"})
        std::filesystem::create_directories(dir.Path(folder));
    const QString shown = PathFromNative(dir.Path("y\xFE"));
    QCOMPARE(NativeFromPath(shown), QFile::encodeName(shown).toStdString());
}

void TestQtText::droppedFileUrlKeepsItsBytes() {
    // %FF must come back as the single byte FF and %20 as a space. Neither path is created first,
    // so the bytes have to come from the URL.
    const QUrl url = QUrl::fromEncoded("file:///d/x%FF/KYA%20261219.txt");
    QVERIFY(url.isLocalFile());
    QCOMPARE(NativeFromLocalUrl(url), std::string("/d/x\xFF/KYA 261219.txt"));
    QCOMPARE(NativeFromLocalUrl(QUrl::fromLocalFile(QStringLiteral("/d/競馬/KYA.txt"))),
             std::string("/d/競馬/KYA.txt"));
}

void TestQtText::shiftJisNamesShowInJapanese() {
    QCOMPARE(ShownPath("/d/\x8B\xA3\x94\x6E/KYB261219.txt"),
             QStringLiteral("/d/競馬/KYB261219.txt"));
    QCOMPARE(ShownPath("/d/x\xFF"), QStringLiteral("/d/x\uFFFD"));
    // Qt's own functions keep PathFromNative's form, which they can turn back into bytes.
    QCOMPARE(PathFromNative("/d/\x8B\xA3"), QStringLiteral("/d/\uFFFD\uFFFD"));
}

KEBARIO_QTEST_CORE_MAIN(TestQtText)
#include "test_qt_text.moc"
