// `kebario --sheet`: one page a race in the order of the race list, and failures that leave
// nothing half-written.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "CoreTestSupport.h"
#include "PdfReading.h"
#include "QtTestSupport.h"

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

const QString kSample = QStringLiteral(KEBARIO_SAMPLES_DIR "/KYB261219.txt");

// The program under a file-size limit: a full disk.
Run KebarioOnAFullDisk(const QStringList& args, long maxFileBytes) {
    QProcess p;
    p.setChildProcessModifier([maxFileBytes] { LimitFileSize(maxFileBytes); });
    p.start(QStringLiteral(KEBARIO_BINARY), args);
    if (!p.waitForFinished(120000)) return {-1, {}, {}};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

}  // namespace

class TestSheetCommand : public QObject {
    Q_OBJECT
  private slots:
    void headlessSheetsOfTheDay();
    void headlessSheetFailures_data();
    void headlessSheetFailures();
    void marksOnlyWithTheOption();
    void targetsThatAreNotFiles_data();
    void targetsThatAreNotFiles();
    void folderNamedInOtherBytes();
};

void TestSheetCommand::headlessSheetsOfTheDay() {
    QTemporaryDir dir;
    const QString out = dir.filePath("day.pdf");
    const Run run = Kebario({"--sheet", out, "--all", kSample});
    QCOMPARE(run.status, 0);
    QCOMPARE(PdfPages(out), 36);
    // Page by page in the order of the race list, each with its venue, race and horse names.
    const QStringList races =
        QString::fromUtf8(Kebario({"--races", kSample}).out).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(races.size(), 36);
    for (int page : {1, 13, 36}) {
        const QStringList fields = races[page - 1].split('\t');
        const QString text = PdfText(out, page);
        QVERIFY2(text.contains(fields[0].mid(3) + fields[1]), qPrintable(fields[0] + fields[1]));
        const QStringList table =
            QString::fromUtf8(
                Kebario({"--table", fields[0].left(2), fields[1], "--columns", "0,1", kSample}).out)
                .split('\n', Qt::SkipEmptyParts);
        QCOMPARE(table.size() - 1, fields[2].toInt());
        const std::vector<PdfWord> words = PdfWords(out, page);
        for (int row = 1; row < table.size() && row <= 18; ++row)
            QCOMPARE(TextIn(words, QRectF(1655 - 90 * (row - 1), 455, 45, 690)),
                     table[row].section(',', 2).trimmed());
    }
    // Every horse name and race title comes back whole from the text, with the vertical forms
    // (ー, small kana) that the font has no character for.
    const QStringList all =
        QString::fromUtf8(Kebario({"--table", "--all", "--columns", "0,1", kSample}).out)
            .split('\n', Qt::SkipEmptyParts);
    QCOMPARE(all.size(), 505);
    for (int page = 1; page <= races.size(); ++page) {
        const QStringList fields = races[page - 1].split('\t');
        const QString text = PdfText(out, page);
        const QStringList heading = fields[4].split(' ', Qt::SkipEmptyParts);
        const QString title = heading[heading.size() - 2];
        QCOMPARE(TextIn(PdfWords(out, page), QRectF(1900, 545, 65, 1000)), title);
        const QString race = fields[0] + ',' + fields[1] + ',';
        for (const QString& row : all) {
            if (!row.startsWith(race)) continue;
            const QString name = row.section(',', 4).trimmed();
            QVERIFY2(text.contains(name), qPrintable(name));
        }
    }
    // One race, sorted: one page with the sort key in its block.
    const QString one = dir.filePath("one.pdf");
    QCOMPARE(Kebario({"--sheet", one, "06", "11R", "--sort", "1a", kSample}).status, 0);
    QCOMPARE(PdfPages(one), 1);
    QVERIFY(PdfText(one).contains(U("中山11R")));
    const std::vector<PdfWord> words = PdfWords(one, 1);
    QCOMPARE(TextIn(words, QRectF(1870, 2120, 110, 60)), U("馬名"));
    QCOMPARE(TextIn(words, QRectF(1870, 2200, 110, 60)), U("なし"));
    QCOMPARE(TextIn(words, QRectF(1870, 2280, 110, 60)), U("なし"));
}

void TestSheetCommand::headlessSheetFailures_data() {
    QTest::addColumn<QString>("target");  // relative to a temporary folder
    QTest::addColumn<QStringList>("race");
    QTest::addColumn<int>("status");
    QTest::newRow("folder missing") << "missing/out.pdf" << QStringList{"--all"} << 1;
    QTest::newRow("target is a folder") << "folder" << QStringList{"--all"} << 1;
    QTest::newRow("unknown venue") << "old.pdf" << QStringList{"77", "01R"} << 2;
    QTest::newRow("unknown race") << "old.pdf" << QStringList{"05", "19R"} << 2;
}

void TestSheetCommand::headlessSheetFailures() {
    QFETCH(QString, target);
    QFETCH(QStringList, race);
    QFETCH(int, status);
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("folder");
    const QString old = dir.filePath("old.pdf");
    QFile f(old);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    const Run run =
        Kebario(QStringList{"--sheet", dir.filePath(target)} + race + QStringList{kSample});
    QCOMPARE(run.status, status);
    QVERIFY(!run.err.isEmpty());
    if (status == 1) QVERIFY2(run.err.contains("cannot write"), run.err.constData());
    // Nothing half-written, and an old file stays as it was.
    QCOMPARE(ReadAll(old), QByteArray("old"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
             QStringList{"old.pdf"});
}

void TestSheetCommand::targetsThatAreNotFiles_data() {
    QTest::addColumn<QString>("target");  // in a copy of the sample day's folder
    QTest::addColumn<QString>("said");
    QTest::newRow("FIFO") << "fifo"
                          << "it is a named pipe (FIFO)";
    QTest::newRow("device") << "/dev/null"
                            << "it is a device";
    QTest::newRow("runner file") << "KYB261219.txt"
                                 << "is one of the day's data files";
    QTest::newRow("odds file") << "OZ261219.txt"
                               << "is one of the day's data files";
    QTest::newRow("link to the runner file") << "link.pdf"
                                             << "is one of the day's data files";
    // A name the day would read its missing ZEA file from.
    QTest::newRow("a sibling's name") << "ZEA261219.txt"
                                      << "is one of the day's data files";
    QTest::newRow("full disk") << "old.pdf"
                               << "the disk is full";
    QTest::newRow("day without a race") << "old.pdf"
                                        << "the day has no race";
}

// Refused with status 1 and a message in both languages; the target and the day stay as they
// were, and nothing else is left.
void TestSheetCommand::targetsThatAreNotFiles() {
    QFETCH(QString, target);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const QStringList dayFiles{"BA261219.txt",  "JO261219.txt", "KYA261219.txt",
                               "KYB261219.txt", "OZ261219.txt", "TY261219.txt"};
    for (const QString& name : dayFiles)
        QVERIFY(QFile::copy(QStringLiteral(KEBARIO_SAMPLES_DIR "/") + name, dir.filePath(name)));
    QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0600) == 0);
    QVERIFY(QFile::link("KYB261219.txt", dir.filePath("link.pdf")));
    QFile old(dir.filePath("old.pdf"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    QFile empty(dir.filePath("KYB000000.txt"));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    const QString out = target.startsWith('/') ? target : dir.filePath(target);
    const bool noRace = said.contains("no race");
    const QStringList args{"--sheet", out, "--all",
                           dir.filePath(noRace ? "KYB000000.txt" : "KYB261219.txt")};
    const Run run = said.contains("disk") ? KebarioOnAFullDisk(args, 8192) : Kebario(args);
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(said.toUtf8()), run.err.constData());
    QVERIFY2(run.err.contains(out.toUtf8() + U(" ").toUtf8()), run.err.constData());
    QVERIFY(QRegularExpression(QStringLiteral("[ぁ-んァ-ヶｦ-ﾟ]"))
                .match(QString::fromUtf8(run.err))
                .hasMatch());
    for (const QString& name : dayFiles)
        QCOMPARE(ReadAll(dir.filePath(name)),
                 ReadAll(QStringLiteral(KEBARIO_SAMPLES_DIR "/") + name));
    QCOMPARE(ReadAll(dir.filePath("old.pdf")), QByteArray("old"));
    struct stat st;
    QVERIFY(::stat(QFile::encodeName(dir.filePath("fifo")).constData(), &st) == 0 &&
            S_ISFIFO(st.st_mode));
    QVERIFY(QFileInfo(dir.filePath("link.pdf")).isSymLink());
    QCOMPARE(
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size(),
        dayFiles.size() + 4);
}

// OUT in a folder whose name is not UTF-8 goes there, not to a folder of the replacement
// characters beside it.
void TestSheetCommand::folderNamedInOtherBytes() {
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    QVERIFY(::mkdir(root + "/n_\xff\xfe", 0700) == 0);
    QVERIFY(QDir(dir.path()).mkdir(U("n_\uFFFD\uFFFD")));
    // The shell passes the bytes; QProcess would pass the arguments as UTF-8.
    const Run run = Program(
        "sh", {"-c", "exec \"$0\" --sheet \"$1/$(printf 'n_\\377\\376')/out.pdf\" 06 11R \"$2\"",
               QStringLiteral(KEBARIO_BINARY), dir.path(), kSample});
    QCOMPARE(run.status, 0);
    QVERIFY(QDir(dir.filePath(U("n_\uFFFD\uFFFD"))).isEmpty());
    const QByteArray written = root + "/n_\xff\xfe/out.pdf";
    struct stat st;
    QVERIFY(::stat(written.constData(), &st) == 0 && st.st_size > 1000);
    // Qt cannot name these bytes to remove them.
    ::unlink(written.constData());
    ::rmdir(root + "/n_\xff\xfe");
}

// The user's marks print when asked for: the same command without --marks gives the sheet
// it always gave.
void TestSheetCommand::marksOnlyWithTheOption() {
    QTemporaryDir dir;
    QFile csv(dir.filePath("notes.csv"));
    QVERIFY(csv.open(QIODevice::WriteOnly));
    csv.write(U("日付,開催場所,レース番号,馬番,馬名,印,メモ\n"
                "2026-12-19,05:東京,11R,1,,◎,\n"
                "2026-12-19,05:東京,11R,,,,ハイペース注意\n")
                  .toUtf8());
    csv.close();
    QCOMPARE(Kebario({"--import-marks", csv.fileName()}).status, 0);
    for (bool marks : {false, true}) {
        const QString pdf = dir.filePath(marks ? "marks.pdf" : "plain.pdf");
        QStringList args{"--sheet", pdf, "05", "11R"};
        if (marks) args << "--marks";
        QCOMPARE(Kebario(args << kSample).status, 0);
        const std::vector<PdfWord> words = PdfWords(pdf, 1);
        QCOMPARE(TextIn(words, QRectF(1631, 400, 88, 50)), marks ? U("◎") : QString());
        QCOMPARE(PdfText(pdf).contains(U("ハイペース注意")), marks);
    }
}

KEBARIO_QTEST_MAIN(TestSheetCommand)
#include "test_sheet_command.moc"
