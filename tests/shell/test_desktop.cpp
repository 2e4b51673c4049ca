// The program on the desktop: Qt's own texts in Japanese, and the user guide behind F1.
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "QtTestSupport.h"
#include "shell/HelpManual.h"
#include "shell/QtTranslations.h"

namespace {

// The catalogue folder of the Qt the test runs with, so the locale rows below depend on its
// Japanese and German catalogues being installed.
QString QtCatalogues() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

// Leaves an empty file at path and makes its missing parent folders first, since opening for
// writing creates the file but not the folders above it.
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
        // Both are declared before the timer whose slot refers to them, so they outlive it.
        QString text;
        bool answered = false;
        QTimer timer;
        // A box's exec() blocks f but runs an event loop of its own. A timer of interval 0 fires
        // in that loop as soon as it turns, so the box is answered from inside the call that
        // opened it.
        timer.setInterval(0);
        connect(&timer, &QTimer::timeout, [&] {
            // Another kind of modal window gives null here and is left open; only message boxes
            // are answered.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                text = box->text();
                answered = true;
                // Ends the box's exec(), which lets f go on and return. Should f open a second
                // box, the still running timer answers it too, and the later text is the one
                // returned.
                box->accept();
            }
        });
        timer.start();
        f();
        timer.stop();
        return answered ? text : QString();
    }

  private slots:
    void qtTranslationFollowsTheLocale_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("language");
        QTest::newRow("C locale: Japanese") << QLocale::c() << "ja";
        QTest::newRow("Japanese") << QLocale(QLocale::Japanese, QLocale::Japan) << "ja";
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "de";
        // A locale without a Qt catalogue takes the same way out as the C locale: Japanese, not
        // English.
        QTest::newRow("no catalogue: Japanese")
            << QLocale(QLocale::Swahili, QLocale::Kenya) << "ja";
    }
    void qtTranslationFollowsTheLocale() {
        QFETCH(QLocale, locale);
        QFETCH(QString, language);
        std::unique_ptr<QTranslator> translator = LoadQtTranslator(locale, QtCatalogues());
        QVERIFY(translator);
        // Only the language part counts: a catalogue that calls itself "ja_JP" is cut to "ja" and
        // matches the row.
        QCOMPARE(translator->language().left(2), language);
    }

    void noCataloguesNoTranslator() {
        // With no catalogue at all even the Japanese fallback has nothing to load, and the result
        // is null.
        QTemporaryDir empty;
        QVERIFY(!LoadQtTranslator(QLocale::c(), empty.path()));
    }

    // The test runs under LC_ALL=C: Qt's buttons still speak Japanese once installed.
    void installedTranslationMakesTheButtonsJapanese() {
        // Checked first, because under a Japanese system locale the texts below would not show
        // that the fallback works.
        QCOMPARE(QLocale::system().language(), QLocale::C);
        InstallQtTranslations();
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
        QMessageBox box(QMessageBox::Question, QStringLiteral("ケバリオ"), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No);
        // The text includes the shortcut mark, so the key N is checked along with the word.
        QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("いいえ(&N)"));
    }

    void manualIsFoundInstalledThenInTheSources_data() {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("source");
        QTest::addColumn<QString>("found");
        QTest::newRow("installed") << true << false << "installed";
        // With both files present the installed one wins; this row alone fixes the order of the
        // search.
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
        // The manual is expected beside the program's folder, not below it: from PREFIX/bin to
        // PREFIX/share/kebario/manual.
        const QString installedPath =
            prefix.filePath(QStringLiteral("share/kebario/manual/index.html"));
        const QString sourcePath = prefix.filePath(QStringLiteral("src/doc/manual/index.html"));
        if (installed) Touch(installedPath);
        if (source) Touch(sourcePath);

        const ManualPlace place = FindManual(prefix.filePath(QStringLiteral("bin")), sourcePath);
        // The installed place is filled in for every row, even when no file is there, since the
        // message about a missing manual has to name it.
        QCOMPARE(place.installed, installedPath);
        const QString expected = found == QLatin1String("installed") ? installedPath
                                 : found == QLatin1String("source")  ? sourcePath
                                                                     : QString();
        QCOMPARE(place.found, expected);
    }

    void manualOfTheBuildIsThere() {
        const ManualPlace place = FindProgramManual();
        QVERIFY2(QFileInfo(place.found).isFile(), qPrintable(place.found));
        // An installed manual ends in kebario/manual/index.html, so this passes only when the copy
        // in the sources was found.
        QVERIFY(place.found.endsWith(QLatin1String("doc/manual/index.html")));
    }

    void openedManualShowsNoMessage() {
        const ManualPlace place{QStringLiteral("/opt/kebario/share/kebario/manual/index.html"),
                                QStringLiteral("/opt/kebario/share/kebario/manual/index.html")};
        QList<QUrl> opened;
        // Starts as the opposite of the expected answer, so the check below fails unless
        // OpenManual's result really arrives.
        bool result = false;
        const QString message = WithMessageAnswered([&] {
            // The function passed in takes the browser's place: it notes the address and, through
            // the comma operator, returns true for "opened".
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
            // An opener that returns false makes OpenManual show its message, which the helper
            // reads and closes.
            result = OpenManual(
                place, [](const QUrl&) { return false; }, nullptr);
        });
        QVERIFY(!result);
        QVERIFY2(message.contains(place.found), qPrintable(message));
        // The match is by character: the half-width kana must appear just so, and full-width ones
        // would not match.
        QVERIFY(message.contains(QStringLiteral("ﾌﾞﾗｳｻﾞで開いてください")));
    }

    // The home page as the guide: opened it says nothing, unopened it gives the address.
    void homePageOpenedOrItsAddressGiven() {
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
        // The result is still true from the first call, so finding it false afterwards shows that
        // the second call set it.
        message = WithMessageAnswered([&] {
            result = OpenHomePage(
                address, [](const QUrl&) { return false; }, nullptr);
        });
        QVERIFY(!result);
        QVERIFY2(message.contains(address), qPrintable(message));
        QVERIFY(message.contains(QStringLiteral("ﾌﾞﾗｳｻﾞで開いてください")));
    }

    void missingManualSaysWhereItBelongs() {
        // An empty found path means that no manual exists; only the place where it belongs is
        // known.
        const ManualPlace place{QString(),
                                QStringLiteral("/home/u/.local/share/kebario/manual/index.html")};
        bool called = false;
        const QString message = WithMessageAnswered([&] {
            OpenManual(
                place, [&](const QUrl&) { return called = true; }, nullptr);
        });
        // With nothing to open, the opener must not be tried at all; the message alone answers the
        // user.
        QVERIFY(!called);
        QVERIFY2(message.contains(place.installed), qPrintable(message));
        QVERIFY(message.contains(QStringLiteral("見つかりません")));
    }
};

KEBARIO_QTEST_MAIN(TestDesktop)
#include "test_desktop.moc"
