// The program on the desktop: Qt's own texts in Japanese in every locale, and the user guide
// behind F1.
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <algorithm>

#include "QtTestSupport.h"
#include "shell/HelpManual.h"
#include "shell/QtTranslations.h"

namespace {

// Asks the Qt library at run time for its translations folder, so the tests read the catalogues of
// the Qt they run against and no path is written here.
QString QtCatalogues() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

// The texts of the widget's labels, buttons, groups and tabs that hold an English word (two
// Latin letters and nothing but ASCII); "OK" is Japanese too.
QStringList EnglishTexts(const QWidget& top) {
    // Collects every text first and judges them afterwards. findChildren goes down the whole tree
    // and takes hidden widgets too, so pages behind an unselected tab are read as well; the window
    // title of top itself is not.
    QStringList texts;
    for (const QWidget* w : top.findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<const QLabel*>(w)) texts << label->text();
        if (auto* button = qobject_cast<const QAbstractButton*>(w)) texts << button->text();
        if (auto* group = qobject_cast<const QGroupBox*>(w)) texts << group->title();
        // A tab's caption belongs to the tab widget and not to a child label, so it is asked for
        // by index.
        if (auto* tabs = qobject_cast<const QTabWidget*>(w))
            for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i);
    }
    // Two letters side by side make a word: "Pages" matches, "A4" does not. Static, so the pattern
    // is built once for all calls.
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2}"));
    QStringList english;
    for (const QString& text : texts) {
        // all_of is true for an empty text, but the pattern then finds nothing in it, so empty
        // labels drop out. A mnemonic after Japanese, as in "印刷(&P)", is passed over because the
        // text is not all ASCII.
        const bool ascii =
            std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
        if (ascii && text.contains(word) && text != QLatin1String("OK")) english << text;
    }
    return english;
}

// Makes an empty file. The folders come first because QFile::open creates the file but not its
// missing parents.
void Touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

}  // namespace

class TestDesktop : public QObject {
    Q_OBJECT

    // Runs f while a message box it opens is answered; returns the box's text (empty: none).
    template <typename F>
    QString WithMessageAnswered(F f) {
        // A modal box runs its own event loop inside f, so f cannot return until someone closes
        // the box. The timer set up here fires in that inner loop, reads the text and accepts the
        // box, and control comes back through f.
        QString text;
        bool answered = false;
        QTimer timer;
        // Interval 0 fires whenever the event loop has nothing else waiting. The timer repeats, so
        // a tick that comes before the box is up does no harm; the next one finds it.
        timer.setInterval(0);
        // The lambda holds references to locals of this call. That holds good because the timer is
        // a local too, and its connection ends with it.
        connect(&timer, &QTimer::timeout, [&] {
            // The cast gives null both when nothing is modal and when the modal widget is some
            // other dialog; such a dialog is left open and f goes on waiting for it.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                // Read before accept(), since the code that opened the box may destroy it once it
                // is closed. Should f open several boxes in turn, the text of the last one is
                // returned.
                text = box->text();
                answered = true;
                box->accept();
            }
        });
        timer.start();
        f();
        timer.stop();
        return answered ? text : QString();
    }

  private slots:
    void qtTranslationIsJapanese() {
        std::unique_ptr<QTranslator> translator = LoadQtTranslator(QtCatalogues());
        QVERIFY(translator);
        // Only the language part is compared, so a catalogue marked "ja" and one marked "ja_JP"
        // both pass.
        QCOMPARE(translator->language().left(2), QStringLiteral("ja"));
    }

    void noCataloguesNoTranslator() {
        QTemporaryDir empty;
        QVERIFY(!LoadQtTranslator(empty.path()));
    }

    // CTest runs this under several locales (C, en_US, de_DE, sw_KE, ja_JP): Qt's buttons
    // speak Japanese in each once installed.
    void installedTranslationMakesTheButtonsJapanese() {
        // LC_ALL has to be set by whoever runs the test; without it the test fails here instead of
        // passing under an unknown locale.
        const QByteArray asked = qgetenv("LC_ALL");
        QVERIFY(!asked.isEmpty());
        // Proves that the run really has the locale asked for. Both sides go through QLocale,
        // which drops the encoding: "de_DE.UTF-8" becomes "de_DE".
        QCOMPARE(QLocale::system().name(), QLocale(QString::fromLatin1(asked)).name());
        InstallQtTranslations();
        // Built after the install, so the standard buttons look up their texts with the
        // translation in place.
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
        QMessageBox box(QMessageBox::Question, QStringLiteral("ケバリオ"), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("いいえ(&N)"));
        // The dialogs' units and names come from the default locale.
        QCOMPARE(QLocale().language(), QLocale::Japanese);
        // Tells the default locale from the system's: under en_US the system locale would give
        // imperial units.
        QCOMPARE(QLocale().measurementSystem(), QLocale::MetricSystem);
    }

    // Our own texts where Qt's catalogue has none; Qt's where it has them; the source text
    // where neither does.
    void installedTranslationGivesTheMissingTexts_data() {
        // Each row runs the test of the same name without "_data" once. QFETCH there finds the
        // columns by name, so names and types must agree in both.
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("disambiguation");
        QTest::addColumn<QString>("japanese");
        QTest::newRow("ours: Pages") << "QPrintSettingsOutput"
                                     << "Pages"
                                     << ""
                                     << "ページ指定";
        QTest::newRow("ours: Double Sided Printing") << "QPrintSettingsOutput"
                                                     << "Double Sided Printing"
                                                     << ""
                                                     << "両面印刷";
        QTest::newRow("ours: Off") << "QPrintSettingsOutput"
                                   << "Off"
                                   << ""
                                   << "なし";
        QTest::newRow("ours: Long side binding") << "QPrintSettingsOutput"
                                                 << "Long side binding"
                                                 << ""
                                                 << "長辺綴じ";
        QTest::newRow("ours: Advanced") << "QPrintPropertiesWidget"
                                        << "Advanced"
                                        << ""
                                        << "詳細設定";
        QTest::newRow("ours, whatever the disambiguation: Folder") << "QAbstractFileIconProvider"
                                                                   << "Folder"
                                                                   << "All other platforms"
                                                                   << "フォルダ";
        QTest::newRow("ours: a file's type") << "QAbstractFileIconProvider"
                                             << "%1 File"
                                             << ""
                                             << "%1 ファイル";
        // The same Japanese as for "Double Sided Printing" above, but from another source text, so
        // the two rows check two separate look-ups.
        QTest::newRow("Qt's: Duplex Printing") << "QPrintSettingsOutput"
                                               << "Duplex Printing"
                                               << ""
                                               << "両面印刷";
        QTest::newRow("Qt's: the print button") << "QPrintDialog"
                                                << "&Print"
                                                << ""
                                                << "印刷(&P)";
        QTest::newRow("Qt's: the file dialog") << "QFileDialog"
                                               << "Look in:"
                                               << ""
                                               << "アドレス:";
        // The context is part of the key: "Off" is "なし" in QPrintSettingsOutput and must stay as
        // it is in QPrintDialog.
        QTest::newRow("Qt's, not ours: Off in another dialog") << "QPrintDialog"
                                                               << "Off"
                                                               << ""
                                                               << "Off";
        QTest::newRow("neither") << "QPrintSettingsOutput"
                                 << "No such text"
                                 << ""
                                 << "No such text";
    }
    void installedTranslationGivesTheMissingTexts() {
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, disambiguation);
        QFETCH(QString, japanese);
        InstallQtTranslations();
        // Kept in a variable because translate() takes a bare pointer into it. An empty column
        // stands for no disambiguation and is passed as null.
        const QByteArray d = disambiguation.toUtf8();
        QCOMPARE(
            QCoreApplication::translate(context.toUtf8().constData(), source.toUtf8().constData(),
                                        d.isEmpty() ? nullptr : d.constData()),
            japanese);
    }

    // The print dialog and its printer properties, as offscreen Qt builds them for the PDF
    // printer: no English word left on a label, button, group or tab.
    void printDialogsSpeakJapanese() {
        InstallQtTranslations();
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog dialog(&printer);
        dialog.show();
        QStringList english = EnglishTexts(dialog);
        auto* properties = dialog.findChild<QPushButton*>(QStringLiteral("properties"));
        // The button is found by the object name Qt gives it; stop here if there is none, as it is
        // clicked below.
        QVERIFY(properties);
        bool opened = false;
        // Queued before the click, because click() does not return while the properties dialog is
        // modal. The lambda runs in that dialog's event loop, gathers its texts and closes it,
        // which lets click() return.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != &dialog) {
                opened = true;
                english += EnglishTexts(*modal);
                modal->close();
            }
        });
        properties->click();
        // Without this check a properties dialog that never opened would add no texts, and the
        // test would pass without having looked at it.
        QVERIFY(opened);
        QVERIFY2(english.isEmpty(), qPrintable(english.join(QStringLiteral(" | "))));
    }

    void manualIsFoundInstalledThenInTheSources_data() {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("source");
        // Holds a keyword and not a path, since the paths lie in a temporary folder that is new
        // for each run.
        QTest::addColumn<QString>("found");
        QTest::newRow("installed") << true << false << "installed";
        QTest::newRow("installed before the sources") << true << true << "installed";
        QTest::newRow("build tree") << false << true << "source";
        QTest::newRow("neither") << false << false << "";
    }
    void manualIsFoundInstalledThenInTheSources() {
        QFETCH(bool, installed);
        QFETCH(bool, source);
        QFETCH(QString, found);
        QTemporaryDir prefix;
        QDir().mkpath(prefix.filePath(QStringLiteral("bin")));
        // The installed manual is looked for relative to the program's folder: from <prefix>/bin
        // it is <prefix>/share/kebario/manual/index.html.
        const QString installedPath =
            prefix.filePath(QStringLiteral("share/kebario/manual/index.html"));
        const QString sourcePath = prefix.filePath(QStringLiteral("src/doc/manual/index.html"));
        if (installed) Touch(installedPath);
        if (source) Touch(sourcePath);

        const ManualPlace place = FindManual(prefix.filePath(QStringLiteral("bin")), sourcePath);
        // Checked in the rows without an installed file too: the message for a missing manual
        // names this place.
        QCOMPARE(place.installed, installedPath);
        const QString expected = found == QLatin1String("installed") ? installedPath
                                 : found == QLatin1String("source")  ? sourcePath
                                                                     : QString();
        QCOMPARE(place.found, expected);
    }

    void manualOfTheBuildIsThere() {
        const ManualPlace place = FindProgramManual();
        QVERIFY2(QFileInfo(place.found).isFile(), qPrintable(place.found));
        // An installed copy would end in "kebario/manual/index.html", so this ending shows that
        // the manual came from the source tree.
        QVERIFY(place.found.endsWith(QLatin1String("doc/manual/index.html")));
    }

    void openedManualShowsNoMessage() {
        const ManualPlace place{QStringLiteral("/opt/kebario/share/kebario/manual/index.html"),
                                QStringLiteral("/opt/kebario/share/kebario/manual/index.html")};
        QList<QUrl> opened;
        // Starts as the opposite of what is expected, so that the value checked below can only
        // have come from OpenManual. The next test starts from true for the same reason.
        bool result = false;
        const QString message = WithMessageAnswered([&] {
            // The opener passed in stands for the desktop's browser: it notes the URL and, by the
            // comma, returns true for "opened".
            result = OpenManual(
                place, [&](const QUrl& url) { return opened << url, true; }, nullptr);
        });
        QVERIFY(result);
        QVERIFY(message.isEmpty());
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(place.found)});
    }

    void unopenedManualSaysWhereItIs() {
        const ManualPlace place{QStringLiteral("/usr/share/kebario/manual/index.html"),
                                QStringLiteral("/usr/share/kebario/manual/index.html")};
        bool result = true;
        const QString message = WithMessageAnswered([&] {
            result = OpenManual(
                place, [](const QUrl&) { return false; }, nullptr);
        });
        QVERIFY(!result);
        QVERIFY2(message.contains(place.found), qPrintable(message));
        QVERIFY(message.contains(QStringLiteral("ﾌﾞﾗｳｻﾞで開いてください")));
    }

    // The home page as the guide: opened it says nothing, unopened it gives the address.
    void homePageOpenedOrItsAddressGiven() {
        // The .invalid domain is reserved and never resolves, and the opener below only records
        // the URL, so nothing goes out to the network.
        const QString address = QStringLiteral("https://example.invalid/nuvra/");
        QList<QUrl> opened;
        bool result = false;
        QString message = WithMessageAnswered([&] {
            result = OpenHomePage(
                address, [&](const QUrl& url) { return opened << url, true; }, nullptr);
        });
        QVERIFY(result);
        QVERIFY(message.isEmpty());
        QCOMPARE(opened, QList<QUrl>{QUrl(address)});
        // The result is still true from the first half, so the false checked below is the second
        // call's own answer.
        message = WithMessageAnswered([&] {
            result = OpenHomePage(
                address, [](const QUrl&) { return false; }, nullptr);
        });
        QVERIFY(!result);
        QVERIFY2(message.contains(address), qPrintable(message));
        QVERIFY(message.contains(QStringLiteral("ﾌﾞﾗｳｻﾞで開いてください")));
    }

    void missingManualSaysWhereItBelongs() {
        // An empty found path is how FindManual reports that there is no manual; the opener must
        // then not be called at all, and the box names the installed place instead.
        const ManualPlace place{QString(),
                                QStringLiteral("/home/u/.local/share/kebario/manual/index.html")};
        bool called = false;
        const QString message = WithMessageAnswered([&] {
            OpenManual(
                place, [&](const QUrl&) { return called = true; }, nullptr);
        });
        QVERIFY(!called);
        QVERIFY2(message.contains(place.installed), qPrintable(message));
        QVERIFY(message.contains(QStringLiteral("見つかりません")));
    }
};

// The .moc file included after this holds the meta-object code for the Q_OBJECT class, which is
// needed here because the class is defined in a .cpp and not in a header.
KEBARIO_QTEST_MAIN(TestDesktop)
#include "test_desktop.moc"
