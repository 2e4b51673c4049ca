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

QString IniPath() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tarnowe"),
                     QStringLiteral("ケバリオ"))
        .fileName();
}

void WriteIni(const QByteArray& content) {
    ClearSettings();
    QFile file(IniPath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

QByteArray ReadIni() {
    QFile file(IniPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestQtSettingsStore : public QObject {
    Q_OBJECT
  private slots:
    void textsSurviveARestart_data();
    void textsSurviveARestart();
    void documentPathsSurviveARestart();
    void handWrittenColumnSet_data();
    void handWrittenColumnSet();
};

void TestQtSettingsStore::textsSurviveARestart_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("inFile");
    QTest::newRow("utf-8 path") << QByteArray("/d/競馬/KYA261219.txt")
                                << QByteArray("KYA_PATH=/d/競馬/KYA261219.txt");
    QTest::newRow("0xFF folder") << QByteArray("/d/x\xFF/KYA261219.txt")
                                 << QByteArray("KYA_PATH=@ByteArray(/d/x\\xff/KYA261219.txt)");
    QTest::newRow("latin-1") << QByteArray("/\xE9t\xE9/KYA261219.txt") << QByteArray("@ByteArray(");
    QTest::newRow("empty") << QByteArray() << QByteArray("KYA_PATH=");
}

void TestQtSettingsStore::textsSurviveARestart() {
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, inFile);
    ClearSettings();
    {
        QtSettingsStore store;
        store.SetText("PATH", "KYA_PATH", value.toStdString());
        store.Sync();
    }
    QVERIFY2(ReadIni().contains(inFile), ReadIni().constData());
    QtSettingsStore again;
    QCOMPARE(QByteArray::fromStdString(again.GetText("PATH", "KYA_PATH", "absent")), value);
}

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
    QCOMPARE(doc.Day().dataPaths[PathSlot::Kya], odd + "/KYA261219.txt");
    QVERIFY(LoadDayFromRunnerFile(doc, doc.Day().dataPaths[PathSlot::Kya]));
    QCOMPARE(Messages(notifier), QStringList());
}

void TestQtSettingsStore::handWrittenColumnSet_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QList<int>>("items");
    QTest::newRow("no quotes") << QByteArray("Key=0,1,5,2") << QList<int>{0, 1, 5, 2};
    QTest::newRow("quotes") << QByteArray("Key=\"0,1,5,2\"") << QList<int>{0, 1, 5, 2};
    QTest::newRow("spaces") << QByteArray("Key=0, 1, 40 ,49") << QList<int>{0, 1, 40, 49};
    QTest::newRow("one item") << QByteArray("Key=7") << QList<int>{7};
    QList<int> seventeen{0, 1};
    QByteArray many = "Key=0,1";
    for (int i = 0; i < 100000; ++i) many += ",6";
    while (seventeen.size() < 17) seventeen << 6;
    QTest::newRow("100000 items") << many << seventeen;
}

void TestQtSettingsStore::handWrittenColumnSet() {
    QFETCH(QByteArray, line);
    QFETCH(QList<int>, items);
    WriteIni("[Top]\n" + line + "\n");
    QtSettingsStore store(true);
    const std::vector<int> loaded = LoadColumnSet(store);
    QCOMPARE(QList<int>(loaded.begin(), loaded.end()), items);
}

KEBARIO_QTEST_CORE_MAIN(TestQtSettingsStore)

#include "test_qt_settings_store.moc"
