// Printing and exporting from the main window: print to a PDF file, the preview, the CSV table.
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <vector>

#include "CoreTestSupport.h"
#include "FrameFixture.h"
#include "PdfReading.h"
#include "QtTestSupport.h"
#include "data/FileTypes.h"
#include "data/Notifier.h"
#include "data/SettingsStore.h"
#include "data/Sjis.h"
#include "document/NuvraDoc.h"
#include "items/ColumnCatalog.h"
#include "qt/FileDialogs.h"
#include "qt/FontSetup.h"
#include "qt/QtSettingsStore.h"
#include "qt/QtText.h"
#include "shell/CommandIds.h"
#include "shell/DlgPrinterSetup.h"
#include "shell/MainFrame.h"
#include "store/SqliteUserStore.h"
#include "table/CsvFile.h"
#include "table/NuvraView.h"

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

const QString kSample = QStringLiteral(KEBARIO_SAMPLES_DIR "/KYB261219.txt");

QString ColumnString(const std::vector<int>& items) {
    QStringList parts;
    for (int item : items) parts << QString::number(item);
    return parts.join(QLatin1Char(','));
}

// The main window on the sample day, its first race shown, over settings cleared first.
struct SettingsCleared {
    SettingsCleared() { ClearSettings(); }
};
struct Frame : SettingsCleared, FrameFixture {
    Frame() {
        frame->OpenDay(kSample);
        frame->OnIdle();
    }
};

// Answers the save dialog with a path and the offered file type at `filter`, and keeps how it
// was asked.
struct SaveAnswer : FileDialogs {
    QString path;
    std::string native;  // the bytes, as the desktop's dialog gives them
    int filter = 0;
    QString title, suffix, initialFile;
    QStringList filters;
    std::optional<SaveChoice> ChooseSaveFile(QWidget*, const QString& t, const QStringList& f,
                                             const QString& s, const QString& i) override {
        title = t;
        filters = f;
        suffix = s;
        initialFile = i;
        return SaveChoice{path, f.value(filter), native};
    }
};

// The paper of a PDF's first page in millimetres, as pdfinfo reads it.
QSizeF PdfPageSize(const QString& pdf) {
    const QString info = QString::fromUtf8(Program("pdfinfo", {pdf}).out);
    const auto m =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) * 25.4 / 72
                        : QSizeF();
}

// Where the preview shows the paper (its white) and the sheet's ink on it, as fractions of the
// paper.
struct PreviewPage {
    QRect paper;
    QRectF ink;
};
PreviewPage ReadPreview(const QImage& image) {
    PreviewPage page;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(255, 255, 255)) page.paper |= QRect(x, y, 1, 1);
    QRect ink;
    const QRect inside = page.paper.adjusted(1, 1, -1, -1);
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
    const QPointF origin = page.paper.topLeft();
    const qreal w = page.paper.width(), h = page.paper.height();
    page.ink = QRectF((ink.left() - origin.x()) / w, (ink.top() - origin.y()) / h, ink.width() / w,
                      ink.height() / h);
    return page;
}
}  // namespace

class TestPrinting : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void printToPdfFile();
    void previewShowsOnePage();
    void previewPrintsToPdfFileWithWholeNames();
    void printerSetupServesPrintAndPreview_data();
    void printerSetupServesPrintAndPreview();
    void csvMatchesTheHeadlessTable_data();
    void csvMatchesTheHeadlessTable();
    void csvErrorsLeaveNothing();
    void csvDialogOpensWhereTheLastSaveWent();
};

void TestPrinting::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
}

namespace {
// Each runner's name in its column of the sheet's PDF, whole: ー and the small kana too (the
// file's text map). The printer's page starts at its printable area, which a PDF does not
// have: the sheet stands at the page's corner.
void CheckWholeNames(const QString& pdf, const CNuvraDoc& doc) {
    const auto words = PdfWords(pdf, 1);
    bool anyVerticalForm = false;
    for (int row = 0; row < int(RowsOf(doc).size()); ++row) {
        const QString name = FromSjis(RowsOf(doc)[row].horseName.view()).trimmed();
        anyVerticalForm = anyVerticalForm || name != AsExtractedVertically(name);
        QCOMPARE(TextIn(words, QRectF(1655 - 90 * row, 455, 45, 690)), name);
    }
    QVERIFY(anyVerticalForm);  // the race shows what the map is for
}
}  // namespace

void TestPrinting::printToPdfFile() {
    // What the print dialog's "print to file" does, with no printer installed.
    QTemporaryDir dir;
    Frame f;
    QPrinter& printer = f.frame->Printer();
    QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::A4);
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Portrait);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("print.pdf"));
    QVERIFY(f.frame->PrintSheet(printer));
    QCOMPARE(PdfPages(dir.filePath("print.pdf")), 1);
    const QString text = PdfText(dir.filePath("print.pdf"));
    QVERIFY(text.contains(U("東京01R")));
    // Each runner's name in its column, whole: ー and the small kana too (the file's text map).
    // The printer's page starts at its printable area, which a PDF does not have: the sheet
    // stands at the page's corner.
    CheckWholeNames(dir.filePath("print.pdf"), f.doc);
    // The same printer (and its paper) serves the next command.
    QCOMPARE(&f.frame->Printer(), &printer);

    // A full disk: the old file stays whole, nothing else is left, and the message says so.
    const QByteArray old = ReadAll(dir.filePath("print.pdf"));
    for (long limit : {0L, 8192L}) {
        const int status = WithFileSizeLimit(limit, [&] {
            QString error;
            if (f.frame->PrintSheet(printer, &error)) return 1;
            return error.contains(U("ﾃﾞｨｽｸがいっぱいです")) &&
                           error.contains(dir.filePath("print.pdf"))
                       ? 0
                       : 2;
        });
        QCOMPARE(status, 0);
        QCOMPARE(ReadAll(dir.filePath("print.pdf")), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"print.pdf"});
    }
    QCOMPARE(printer.outputFileName(), dir.filePath("print.pdf"));
}

void TestPrinting::previewShowsOnePage() {
    QString shot = qEnvironmentVariable("KEBARIO_SHOT_DIR");
    int pages = -1;
    {
        Frame f;
        QCOMPARE(f.frame->PreviewPages(), 0);
        QVERIFY(f.frame->Action(kIdPrintPreview)->isEnabled());
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto* preview = dialog->findChild<QPrintPreviewWidget*>();
            QVERIFY(preview);
            preview->updatePreview();
            pages = preview->pageCount();
            QCOMPARE(preview->viewMode(), QPrintPreviewWidget::SinglePageView);
            if (!shot.isEmpty()) dialog->grab().save(shot + "/print-preview.png");
            // It fits the screen it opens on.
            const QRect screen = f.frame->screen()->availableGeometry();
            QVERIFY(dialog->width() <= screen.width() && dialog->height() <= screen.height());
            preview->setFacingPagesViewMode();  // the user's choice, kept at exit
            dialog->reject();
        });
        f.frame->Action(kIdPrintPreview)->trigger();
        QCOMPARE(pages, 1);
        QCOMPARE(f.frame->PreviewPages(), 2);
    }
    QtSettingsStore store;
    QCOMPARE(store.GetInt("Settings", "PreviewPages", 0), 2);
}

void TestPrinting::previewPrintsToPdfFileWithWholeNames() {
    Frame f;
    QTemporaryDir dir;
    QPrinter& printer = f.frame->Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString file = dir.filePath("preview.pdf");
    printer.setOutputFileName(file);
    bool previewed = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto* preview = dialog->findChild<QPrintPreviewWidget*>();
        QVERIFY(preview);
        preview->updatePreview();
        previewed = preview->pageCount() == 1;
        // What its print button does once the file is chosen.
        preview->print();
        dialog->reject();
    });
    f.frame->Action(kIdPrintPreview)->trigger();
    QVERIFY(previewed);
    QCOMPARE(PdfPages(file), 1);
    CheckWholeNames(file, f.doc);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"preview.pdf"});
}

void TestPrinting::printerSetupServesPrintAndPreview_data() {
    QTest::addColumn<int>("paper");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<bool>("cancel");
    // Where the sheet's drawing (100..1980 x 50..2750) lands on the page, in 0.1 mm.
    QTest::addColumn<QRectF>("ink");
    QTest::addColumn<QString>("note");
    QTest::newRow("A4 portrait, at true size")
        << int(QPageSize::A4) << false << false << QRectF(100, 50, 1880, 2700) << U("実寸");
    QTest::newRow("A4 landscape, shrunk and centred")
        << int(QPageSize::A4) << true << false << QRectF(780, 37.5, 1410, 2025) << U("75%");
    QTest::newRow("A5 portrait, shrunk and centred")
        << int(QPageSize::A5) << false << false << QRectF(71.154, 89.423, 1337.692, 1921.154)
        << U("71%");
    // ｷｬﾝｾﾙ keeps the paper the printer had.
    QTest::newRow("A5 landscape cancelled")
        << int(QPageSize::A5) << true << true << QRectF(100, 50, 1880, 2700) << U("縮小");
}

void TestPrinting::printerSetupServesPrintAndPreview() {
    QFETCH(int, paper);
    QFETCH(bool, landscape);
    QFETCH(bool, cancel);
    QFETCH(QRectF, ink);
    QFETCH(QString, note);
    const QString shot = qEnvironmentVariable("KEBARIO_SHOT_DIR");
    QTemporaryDir dir;
    Frame f;
    const QPageSize paperSize{QPageSize::PageSizeId(paper)};
    bool answered = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CDlgPrinterSetup*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), U("ﾌﾟﾘﾝﾀ設定"));
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printerList"));
        auto* papers = dialog->findChild<QComboBox*>(QStringLiteral("paperList"));
        auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("okButton"));
        auto* no = dialog->findChild<QPushButton*>(QStringLiteral("cancelButton"));
        QVERIFY(printers && papers && ok && no);
        QCOMPARE(ok->text(), U("OK"));
        QCOMPARE(no->text(), U("ｷｬﾝｾﾙ"));
        // What it starts from: the printer's paper, A4 portrait.
        QVERIFY(papers->currentText().startsWith(U("A4 (210 x 297 mm)")));
        QVERIFY(dialog->findChild<QRadioButton*>(QStringLiteral("portraitButton"))->isChecked());
        // No printer is installed here: a PDF file, which the print command names.
        printers->setCurrentIndex(printers->findText(U("PDFﾌｧｲﾙ")));
        QVERIFY(printers->currentIndex() >= 0);
        const int item = papers->findText(paperSize.id() == QPageSize::A4 ? U("A4 ") : U("A5 "),
                                          Qt::MatchStartsWith);
        QVERIFY(item >= 0);
        papers->setCurrentIndex(item);
        dialog->findChild<QRadioButton*>(landscape ? "landscapeButton" : "portraitButton")->click();
        const QString said = dialog->findChild<QLabel*>(QStringLiteral("fitNote"))->text();
        QVERIFY2(said.contains(note), qPrintable(said));
        if (!shot.isEmpty()) dialog->grab().save(shot + "/printer-setup.png");
        (cancel ? no : ok)->click();
        answered = true;
    });
    f.frame->Action(kIdPrinterSetup)->trigger();
    QVERIFY(answered);
    QPrinter& printer = f.frame->Printer();
    const bool chosen = !cancel;
    QCOMPARE(printer.pageLayout().pageSize().id(), chosen ? paperSize.id() : QPageSize::A4);
    QCOMPARE(printer.pageLayout().orientation(),
             chosen && landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QSizeF page = chosen ? paperSize.size(QPageSize::Millimeter) : QSizeF(210, 297);
    if (chosen && landscape) page.transpose();

    // Printed to a file: that paper, the sheet where the row says, nothing outside the page.
    QCOMPARE(printer.outputFormat(), QPrinter::PdfFormat);
    const QString pdf = dir.filePath("print.pdf");
    printer.setOutputFileName(pdf);
    QVERIFY(f.frame->PrintSheet(printer));
    const QSizeF printed = PdfPageSize(pdf);
    QVERIFY(qAbs(printed.width() - page.width()) < 0.5 &&
            qAbs(printed.height() - page.height()) < 0.5);
    const qreal scale = ink.width() / 1880;
    const auto words = PdfWords(pdf, 1);
    QVERIFY(!words.empty());
    const QRectF paperBox(0, 0, page.width() * 10, page.height() * 10);
    for (const PdfWord& w : words) QVERIFY2(paperBox.contains(w.box), qPrintable(w.text));
    // Each runner's name in its column (1655 - 90 row, 455 .. 1145 on the sheet), moved and
    // shrunk as the sheet is.
    auto onPage = [&](QRectF box) {
        return QRectF(ink.left() + (box.left() - 100) * scale, ink.top() + (box.top() - 50) * scale,
                      box.width() * scale, box.height() * scale);
    };
    for (int row = 0; row < int(RowsOf(f.doc).size()); ++row) {
        const QString name = FromSjis(RowsOf(f.doc)[row].horseName.view()).trimmed();
        QCOMPARE(TextIn(words, onPage(QRectF(1655 - 90 * row, 455, 45, 690))), name);
    }
    QCOMPARE(TextIn(words, onPage(QRectF(1760, 300, 220, 50))), U("東京01R"));

    // The preview shows that page: its paper's shape, the sheet's ink where it prints.
    PreviewPage shown;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto* preview = dialog->findChild<QPrintPreviewWidget*>();
        QVERIFY(preview);
        preview->fitInView();
        preview->updatePreview();
        QApplication::processEvents();
        const QImage image = preview->grab().toImage();
        if (!shot.isEmpty()) image.save(shot + "/print-preview-setup.png");
        shown = ReadPreview(image);
        dialog->reject();
    });
    f.frame->Action(kIdPrintPreview)->trigger();
    QVERIFY(!shown.paper.isEmpty());
    QVERIFY(qAbs(qreal(shown.paper.width()) / shown.paper.height() - page.width() / page.height()) <
            0.02);
    const QRectF expected(ink.left() / paperBox.width(), ink.top() / paperBox.height(),
                          ink.width() / paperBox.width(), ink.height() / paperBox.height());
    constexpr qreal kPixels = 2.5;  // the preview's rounding, in pixels of its paper
    const qreal dx = kPixels / shown.paper.width(), dy = kPixels / shown.paper.height();
    QVERIFY2(qAbs(shown.ink.left() - expected.left()) < dx &&
                 qAbs(shown.ink.top() - expected.top()) < dy &&
                 qAbs(shown.ink.right() - expected.right()) < dx &&
                 qAbs(shown.ink.bottom() - expected.bottom()) < dy,
             qPrintable(QStringLiteral("ink %1 %2 %3 %4 on a paper of %5 x %6")
                            .arg(shown.ink.left())
                            .arg(shown.ink.top())
                            .arg(shown.ink.right())
                            .arg(shown.ink.bottom())
                            .arg(shown.paper.width())
                            .arg(shown.paper.height())));
    // The same printer and paper serve the next command.
    QCOMPARE(&f.frame->Printer(), &printer);
}

void TestPrinting::csvMatchesTheHeadlessTable_data() {
    QTest::addColumn<int>("encoding");
    QTest::addColumn<bool>("notes");
    QTest::newRow("UTF-8 with BOM") << int(CsvEncoding::Utf8WithBom) << false;
    QTest::newRow("Shift-JIS") << int(CsvEncoding::ShiftJis) << false;
    // A day with notes saves its marks and memos, as --table --marks prints them.
    QTest::newRow("notes, UTF-8 with BOM") << int(CsvEncoding::Utf8WithBom) << true;
    QTest::newRow("notes, Shift-JIS") << int(CsvEncoding::ShiftJis) << true;
}

void TestPrinting::csvMatchesTheHeadlessTable() {
    QFETCH(int, encoding);
    QFETCH(bool, notes);
    QTemporaryDir dir;
    // The store the headless run reads: the test's data folder, whatever test mode says.
    const QString storePath = QDir(qEnvironmentVariable("XDG_DATA_HOME"))
                                  .filePath(QStringLiteral("Tarnowe/ケバリオ/notes.sqlite"));
    for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(storePath + suffix);
    SqliteUserStore store(QFile::encodeName(storePath).toStdString());
    Frame f;
    // Another race, sorted by a heading click: the file keeps the shown row order.
    f.frame->Action(kIdNextRace)->trigger();
    f.frame->OnIdle();
    QCOMPARE(FromSjis(SelectedRaceTextOf(f.doc)), QStringLiteral("02R"));
    f.doc.SortByItem(false, 2, true);
    if (notes) {
        f.doc.SetUserStore(&store);
        QVERIFY(f.doc.SetMark(0, Mark::Honmei));
        QVERIFY(f.doc.SetHorseMemo(2, "外枠, \"注意\"\n二行目"));
    }
    const QString path = dir.filePath("table.csv");
    SaveAnswer answer;
    answer.path = path;
    answer.filter = CsvEncoding(encoding) == CsvEncoding::ShiftJis ? 1 : 0;
    f.frame->SetFileDialogs(&answer);
    f.frame->Action(kIdCsvExport)->trigger();
    QVERIFY(f.notifier.messages.empty());
    QCOMPARE(answer.title, QStringLiteral("CSV形式で保存"));
    QCOMPARE(answer.filters, QStringList({QStringLiteral("CSV UTF-8 (BOM付き) (*.csv)"),
                                          QStringLiteral("CSV Shift-JIS (*.csv)")}));
    QCOMPARE(answer.suffix, QStringLiteral("csv"));
    // Named after the day and race; no save yet, so no folder.
    QCOMPARE(answer.initialFile, U("261219_05東京_02R.csv"));

    QStringList args{"--table", "05", "02R", "--columns", ColumnString(f.doc.ColumnItems()),
                     "--sort",  "2a"};
    if (notes) args << "--marks";
    // Both are made for Excel: the same cells kept from being taken for formulas.
    Run table = Kebario(args << "--bom" << kSample);
    QCOMPARE(table.status, 0);
    QVERIFY(table.out.startsWith("\xEF\xBB\xBF"));
    table.out.remove(0, 3);
    QByteArray written = ReadAll(path);
    if (CsvEncoding(encoding) == CsvEncoding::Utf8WithBom) {
        QVERIFY(written.startsWith("\xEF\xBB\xBF"));
        written.remove(0, 3);
    } else {
        QVERIFY(!written.startsWith("\xEF\xBB\xBF"));
        const Run utf8 = Program("iconv", {"-f", "CP932", "-t", "UTF-8", path});
        QCOMPARE(utf8.status, 0);
        written = utf8.out;
    }
    QCOMPARE(written, table.out);
    QVERIFY(written.contains(QStringLiteral("基準単勝ｵｯｽﾞ(KYA)").toUtf8()));
    const QList<QByteArray> lines = written.split('\n');
    QCOMPARE(lines[0].endsWith(QStringLiteral(",印,メモ").toUtf8()), notes);
    if (notes) {
        QVERIFY(lines[1].endsWith(QStringLiteral(",◎,").toUtf8()));
        QVERIFY(written.contains(QStringLiteral(",,\"外枠, \"\"注意\"\"\n二行目\"\n").toUtf8()));
        f.doc.SetUserStore(nullptr);
    }
}

void TestPrinting::csvErrorsLeaveNothing() {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("folder");
    Frame f;
    SaveAnswer answer;
    answer.filter = 1;  // Shift-JIS
    f.frame->SetFileDialogs(&answer);
    // A name beyond Shift-JIS shows as it is.
    for (const QString& target : {dir.filePath("missing/table.csv"), dir.filePath("folder"),
                                  dir.filePath(U("missing/한글😀.csv"))}) {
        f.notifier.messages.clear();
        f.notifier.utf8Messages.clear();
        answer.path = target;
        f.frame->Action(kIdCsvExport)->trigger();
        QCOMPARE(f.notifier.utf8Messages.size(), std::size_t(1));
        QVERIFY(FromUtf8(f.notifier.utf8Messages[0]).contains(target));
    }
    QVERIFY(FromUtf8(f.notifier.utf8Messages[0]).contains(U("ﾌｫﾙﾀﾞが見つかりません")));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    QVERIFY(QDir(dir.filePath("folder")).isEmpty());

    // A full disk over a good file: it stays whole and the message says why.
    const QString good = dir.filePath("good.csv");
    QFile file(good);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("good\n");
    file.close();
    answer.path = good;
    const int status = WithFileSizeLimit(1024, [&] {
        f.notifier.utf8Messages.clear();
        f.frame->Action(kIdCsvExport)->trigger();
        return f.notifier.utf8Messages.size() == 1 &&
                       FromUtf8(f.notifier.utf8Messages[0]).contains(U("ﾃﾞｨｽｸがいっぱいです"))
                   ? 0
                   : 1;
    });
    QCOMPARE(status, 0);
    QCOMPARE(ReadAll(good), QByteArray("good\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"good.csv"});
    // Into a folder whose name is not UTF-8: shown with U+FFFD for the bytes, or named by its
    // bytes as the desktop's dialog does; a folder that has the replacement characters' name
    // is not written into in the second case.
    const QByteArray odd = QFile::encodeName(dir.path()) + "/n_\xff\xfe";
    QVERIFY(::mkdir(odd.constData(), 0700) == 0);
    const QByteArray written = odd + "/table.csv";
    answer.path = dir.filePath(U("n_\uFFFD\uFFFD/table.csv"));
    for (bool bytes : {false, true}) {
        if (bytes) {
            QVERIFY(QDir(dir.path()).mkdir(U("n_\uFFFD\uFFFD")));
            answer.native = written.toStdString();
        }
        f.notifier.utf8Messages.clear();
        f.frame->Action(kIdCsvExport)->trigger();
        QVERIFY(f.notifier.utf8Messages.empty());
        QVERIFY(::access(written.constData(), F_OK) == 0);
        QVERIFY(::unlink(written.constData()) == 0);
    }
    QVERIFY(QDir(dir.filePath(U("n_\uFFFD\uFFFD"))).isEmpty());
    // Qt cannot name these bytes to remove them.
    ::rmdir(odd.constData());
}

void TestPrinting::csvDialogOpensWhereTheLastSaveWent() {
    QTemporaryDir dir;
    const QString first = dir.filePath("first"), second = dir.filePath("second");
    QVERIFY(QDir().mkpath(first) && QDir().mkpath(second));
    const QString name = U("261219_05東京_01R.csv");
    Frame f;
    SaveAnswer answer;
    f.frame->SetFileDialogs(&answer);
    auto save = [&](const QString& path) {
        answer.path = path;
        f.notifier.utf8Messages.clear();
        f.frame->Action(kIdCsvExport)->trigger();
        return answer.initialFile;
    };
    auto stored = [] {
        QtSettingsStore store;
        return FromUtf8(store.GetText("Settings", "CsvFolder", "(none)"));
    };
    // The first save opens in the working folder; each later one where the last one went,
    // under the name of the race shown then.
    QCOMPARE(save(first + "/a.csv"), name);
    QCOMPARE(save(second + "/b.csv"), first + "/" + name);
    QCOMPARE(save(second + "/c.csv"), second + "/" + name);
    f.frame->Action(kIdNextRace)->trigger();
    f.frame->OnIdle();
    QCOMPARE(save(second + "/d.csv"), second + "/" + U("261219_05東京_02R.csv"));
    // A save that fails leaves the folder as it was.
    QCOMPARE(save(dir.filePath("missing/e.csv")), second + "/" + U("261219_05東京_02R.csv"));
    QCOMPARE(f.notifier.utf8Messages.size(), std::size_t(1));
    QCOMPARE(save(first + "/f.csv"), second + "/" + U("261219_05東京_02R.csv"));
    // The folder is kept in the settings at exit, and the next window starts there; once the
    // folder is gone, the working folder again.
    f.Restart();
    QCOMPARE(stored(), first);
    f.frame->OpenDay(kSample);
    f.frame->OnIdle();
    f.frame->SetFileDialogs(&answer);
    QCOMPARE(save(dir.filePath("missing/g.csv")), first + "/" + name);
    QVERIFY(QDir(first).removeRecursively());
    QCOMPARE(save(dir.filePath("missing/g.csv")), name);
}

KEBARIO_QTEST_MAIN(TestPrinting)
#include "test_printing.moc"
