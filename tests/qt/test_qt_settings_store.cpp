// The settings store on a real INI file: texts that are not UTF-8, and values written by hand.
#include <QFile>
#include <QSettings>
#include <QtTest>
#include <filesystem>

#include "CoreTestSupport.h"
#include "QtTestSupport.h"
#include "document/NuvraDoc.h"
#include "items/ColumnCatalog.h"
#include "qt/QtSettingsStore.h"
#include "settings/DataFileNames.h"

namespace {

// QSettings itself works out where the file lies; nothing is set through this object. The raw
// reads and writes below reach the store's file only while these format, scope and name arguments
// lead to the path the store uses.
QString IniPath() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tarnowe"),
                     QStringLiteral("ケバリオ"))
        .fileName();
}

// Replaces the whole file with the given bytes. QVERIFY returns from this helper only, so after a
// failed open the test is marked failed but its caller still runs on. The QFile closes at the end
// of the function, which flushes the content before a store is opened on it.
void WriteIni(const QByteArray& content) {
    ClearSettings();
    QFile file(IniPath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// A file that cannot be opened reads as empty, so a search for expected bytes then fails.
QByteArray ReadIni() {
    QFile file(IniPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot with a _data twin once for each row of that
// table.
class TestQtSettingsStore : public QObject {
    Q_OBJECT
  private slots:
    void textsSurviveARestart_data();
    void textsSurviveARestart();
    void documentPathsSurviveARestart();
    void handWrittenColumnSet_data();
    void handWrittenColumnSet();
    void twoInstancesKeepEachOthersChanges_data();
    void twoInstancesKeepEachOthersChanges();
};

// Each row gives the bytes to store and a piece the raw file must then hold. Valid UTF-8 is
// expected as plain text, other bytes inside QSettings' @ByteArray form.
void TestQtSettingsStore::textsSurviveARestart_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("inFile");
    QTest::newRow("utf-8 path") << QByteArray("/d/競馬/KYA261219.txt")
                                << QByteArray("KYA_PATH=/d/競馬/KYA261219.txt");
    // The file holds the byte as the four characters \xff, hence the doubled backslash in the
    // expected text.
    QTest::newRow("0xFF folder") << QByteArray("/d/x\xFF/KYA261219.txt")
                                 << QByteArray("KYA_PATH=@ByteArray(/d/x\\xff/KYA261219.txt)");
    QTest::newRow("latin-1") << QByteArray("/\xE9t\xE9/KYA261219.txt") << QByteArray("@ByteArray(");
    // An empty value must still leave its key in the file; otherwise the reading store would
    // return its fallback.
    QTest::newRow("empty") << QByteArray() << QByteArray("KYA_PATH=");
}

void TestQtSettingsStore::textsSurviveARestart() {
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, inFile);
    ClearSettings();
    {
        // The first store is destroyed at the end of this block, before the second is made, as
        // when the program ends and starts again.
        QtSettingsStore store;
        store.SetText("PATH", "KYA_PATH", value.toStdString());
        store.Sync();
    }
    // Looks at the raw file as well, since reading back through the store alone would not show in
    // which form the text was written.
    QVERIFY2(ReadIni().contains(inFile), ReadIni().constData());
    QtSettingsStore again;
    // The fallback "absent" differs from all the rows, so a lost key cannot pass as a stored
    // value, not even in the empty row.
    QCOMPARE(QByteArray::fromStdString(again.GetText("PATH", "KYA_PATH", "absent")), value);
}

// Needs a file system that accepts names that are not valid UTF-8.
void TestQtSettingsStore::documentPathsSurviveARestart() {
    ClearSettings();
    TempDir dir;
    const std::string runner = WriteDay(dir, {.runners = RunnerLines("05", {"265301"}, 6)});
    const std::string odd = dir.Path("x\xFF");
    std::filesystem::create_directory(odd);
    std::filesystem::rename(runner, odd + "/KYA261219.txt");
    {
        QtSettingsStore store;
        RecordingNotifier notifier;
        CNuvraDoc doc(store, notifier);
        QVERIFY(doc.OnNewDocument());
        QVERIFY(LoadDayFromRunnerFile(doc, odd + "/KYA261219.txt"));
    }  // the document saves its paths as the program ends
    QtSettingsStore store;
    RecordingNotifier notifier;
    CNuvraDoc doc(store, notifier);
    QVERIFY(doc.OnNewDocument());
    // Read before this document loads a day, so the path can only come from the settings.
    QCOMPARE(doc.Day().dataPaths[PathSlot::Kya], odd + "/KYA261219.txt");
    // Loading through the restored path shows that its bytes still name the real file.
    QVERIFY(LoadDayFromRunnerFile(doc, doc.Day().dataPaths[PathSlot::Kya]));
    QCOMPARE(Messages(notifier), QStringList());
}

// QSettings reads unquoted commas as a string list and a quoted value as one string; both
// spellings must give the same items.
void TestQtSettingsStore::handWrittenColumnSet_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QList<int>>("items");
    QTest::newRow("no quotes") << QByteArray("Key=0,1,5,2") << QList<int>{0, 1, 5, 2};
    QTest::newRow("quotes") << QByteArray("Key=\"0,1,5,2\"") << QList<int>{0, 1, 5, 2};
    QTest::newRow("spaces") << QByteArray("Key=0, 1, 40 ,49") << QList<int>{0, 1, 40, 49};
    QTest::newRow("one item") << QByteArray("Key=7") << QList<int>{7};
    QList<int> seventeen{0, 1};
    QByteArray many = "Key=0,1";
    // The line ends up with 100002 numbers: 0, 1 and 100000 sixes. Only the first 17 are expected
    // back, that is 0, 1 and fifteen sixes.
    for (int i = 0; i < 100000; ++i) many += ",6";
    while (seventeen.size() < 17) seventeen << 6;
    QTest::newRow("100000 items") << many << seventeen;
}

void TestQtSettingsStore::handWrittenColumnSet() {
    QFETCH(QByteArray, line);
    QFETCH(QList<int>, items);
    WriteIni("[Top]\n" + line + "\n");
    // Made after the file is written, so that it finds the line. With true the column set is
    // expected under [Top], while the default stores below use [ItemSelect].
    QtSettingsStore store(true);
    const std::vector<int> loaded = LoadColumnSet(store);
    QCOMPARE(QList<int>(loaded.begin(), loaded.end()), items);
}

void TestQtSettingsStore::twoInstancesKeepEachOthersChanges_data() {
    // What the second window (B) sets and ends with first, then what the first window (A),
    // opened before B, sets at its end; the file's values afterwards.
    QTest::addColumn<QString>("bKey");
    QTest::addColumn<QString>("aKey");
    QTest::addColumn<QString>("bPath");
    QTest::addColumn<QString>("storedKey");
    QTest::addColumn<QString>("storedPath");
    // A writes back the column set it read: not a change of A's, B's stays.
    QTest::newRow("A unchanged") << "0,1,5"
                                 << "0,1,2"
                                 << ""
                                 << "0,1,5"
                                 << "/old";
    // A sets the path to /old, the value it read at its start, so this is no change and B's /b
    // stays.
    QTest::newRow("each its own value") << "0,1,5"
                                        << "0,1,2"
                                        << "/b"
                                        << "0,1,5"
                                        << "/b";
    // Both changed the same value: the last one to end wins.
    QTest::newRow("both changed") << "0,1,5"
                                  << "0,9"
                                  << ""
                                  << "0,9"
                                  << "/old";
}

void TestQtSettingsStore::twoInstancesKeepEachOthersChanges() {
    QFETCH(QString, bKey);
    QFETCH(QString, aKey);
    QFETCH(QString, bPath);
    QFETCH(QString, storedKey);
    QFETCH(QString, storedPath);
    WriteIni("[ItemSelect]\nKey=\"0,1,2\"\n[PATH]\nKYA_PATH=/old\n[Settings]\nleft=10\n");
    // A must be open before B writes: what it read here (0,1,2, /old and 10) decides later which
    // of its values count as changed.
    QtSettingsStore a;
    {
        QtSettingsStore b;
        b.SetText("ItemSelect", "Key", bKey.toStdString());
        // An empty bPath means that B leaves the path alone, so /old stays.
        if (!bPath.isEmpty()) b.SetText("PATH", "KYA_PATH", bPath.toStdString());
        // B stores 300 so that A's closing 10, equal to what A read, can be seen to be written all
        // the same.
        b.SetIntAlways("Settings", "left", 300);
        QVERIFY(b.Sync());
    }
    // A ends as the program does: every value set, changed or not, and its placement.
    a.SetText("ItemSelect", "Key", aKey.toStdString());
    a.SetText("PATH", "KYA_PATH", "/old");
    a.SetIntAlways("Settings", "left", 10);
    QVERIFY(a.Sync());
    QSettings file(IniPath(), QSettings::IniFormat);
    // Works for both spellings: a list is joined with commas again, and a quoted string becomes a
    // list of one that joins to itself.
    QCOMPARE(file.value("ItemSelect/Key").toStringList().join(','), storedKey);
    QCOMPARE(file.value("PATH/KYA_PATH").toString(), storedPath);
    // The placement of the last one to end, though it did not move.
    QCOMPARE(file.value("Settings/left").toInt(), 10);
    QtSettingsStore after;
    QCOMPARE(QString::fromStdString(after.GetText("ItemSelect", "Key", "")), storedKey);
}

KEBARIO_QTEST_CORE_MAIN(TestQtSettingsStore)

#include "test_qt_settings_store.moc"
