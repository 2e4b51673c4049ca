// The program's own file dialog: every name of a folder listed, whatever its bytes, and chosen
// as those bytes; the name filters; the save mode's suffix and its question before replacing;
// folders that cannot be listed.
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "QtTestSupport.h"
#include "qt/FileChooserDlg.h"
#include "qt/QtText.h"

namespace {

// The tests pick a type by its place here: 0 for txt, 1 for csv, 2 for all. The first label holds
// two bracketed groups, and the last one is the pattern: JO261219.txt is expected under it though
// it does not fit KYA*.txt.
const QStringList kRunnerFilters = {QStringLiteral("競争馬ﾃﾞｰﾀﾌｧｲﾙ(KYA*.txt) (*.txt)"),
                                    QStringLiteral("CSVﾌｧｲﾙ (*.csv *.CSV)"),
                                    QStringLiteral("すべてのﾌｧｲﾙ (*)")};
const QStringList kCsvFilters = {QStringLiteral("CSV UTF-8 (BOM付き) (*.csv)")};

// A temporary folder addressed by bytes, and taken away by them (Qt's removal would leave the
// names that are not UTF-8).
struct Folder {
    // Declared before root, which is made from its path: members are initialised in the order they
    // are declared. On the way out the destructor's body empties the folder first, and only then
    // does QTemporaryDir do its own removal.
    QTemporaryDir dir;
    std::string root = NativeFromPath(dir.path());
    ~Folder() {
        // With an error_code given, remove_all reports a failure there instead of throwing, and an
        // exception leaving a destructor would end the whole test program.
        std::error_code error;
        std::filesystem::remove_all(root, error);
    }
    // Joins bytes only and makes nothing, so it also serves for names that must not exist, such as
    // "nothing".
    std::string Path(const std::string& name) const { return root + "/" + name; }
    // The stream is a temporary, so the one byte is written and the file closed at the end of that
    // statement, before the path is handed back and a dialog lists the folder.
    std::string File(const std::string& name) const {
        std::ofstream(Path(name)) << "x";
        return Path(name);
    }
    // The result of mkdir is not looked at: a folder that could not be made shows up later, as an
    // entry missing from the dialog's list.
    std::string Sub(const std::string& name) const {
        ::mkdir(Path(name).c_str(), 0755);
        return Path(name);
    }
};

// Like the helpers below, finds its widget by object name and returns null where the dialog has
// none of that name, so these names have to match the ones the dialog sets.
QListWidget* PlacesOf(CFileChooserDlg& dialog) {
    return dialog.findChild<QListWidget*>(QStringLiteral("placeList"));
}
QStringList PlaceLabels(CFileChooserDlg& dialog) {
    QStringList labels;
    for (int i = 0; i < PlacesOf(dialog)->count(); ++i) labels << PlacesOf(dialog)->item(i)->text();
    return labels;
}
QTreeWidget* ListOf(CFileChooserDlg& dialog) {
    return dialog.findChild<QTreeWidget*>(QStringLiteral("fileList"));
}
QLineEdit* EditOf(CFileChooserDlg& dialog, const char* name) {
    return dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
}
// click() runs the connected slots before it returns, with any message box they open. An answer to
// such a box therefore has to be arranged before this call.
void Accept(CFileChooserDlg& dialog) {
    dialog.findChild<QPushButton*>(QStringLiteral("acceptButton"))->click();
}

// Takes the first column of the entries from top to bottom, so a comparison with it checks the
// order as well as the names.
QStringList Shown(CFileChooserDlg& dialog) {
    QStringList names;
    QTreeWidget* list = ListOf(dialog);
    for (int i = 0; i < list->topLevelItemCount(); ++i) names << list->topLevelItem(i)->text(0);
    return names;
}

// The list's entry of these bytes, made current.
QTreeWidgetItem* Pick(CFileChooserDlg& dialog, const std::string& name) {
    // The bytes kept in the entry's user data are compared, not its text: n_ FF FE and n_ FE FF
    // both show as n_ and two U+FFFD, and only the bytes tell them apart.
    QTreeWidget* list = ListOf(dialog);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        if (item->data(0, Qt::UserRole).toByteArray() == QByteArray::fromStdString(name)) {
            list->setCurrentItem(item);
            return item;
        }
    }
    // No entry has these bytes, and the current entry is left as it was. Callers wrap the call in
    // QVERIFY so that the test stops here.
    return nullptr;
}

// Answers the next message box (with the button of that name, else its own) and keeps its text.
void AnswerMessage(QString* text, const char* button = nullptr) {
    // The zero timer fires in the next event loop to run, which is the one the message box starts
    // for itself. So this is called before the action that brings up the box, and both pointers
    // must stay valid until that action has returned.
    QTimer::singleShot(0, [text, button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A failure here is recorded for the running test but leaves only this lambda, not the
        // test function that called AnswerMessage.
        QVERIFY(box);
        *text = box->text();
        // A button is named where the answer matters, as for yes and no. A box that merely tells
        // something is closed with accept().
        if (button)
            box->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        else
            box->accept();
    });
}

void SaveShot(QWidget& dialog, const char* name) {
    // Pictures are taken only when this variable names a folder; without it the call does nothing,
    // and no test depends on the result.
    const QString shots = qEnvironmentVariable("KEBARIO_CHOOSER_SHOTS");
    if (!shots.isEmpty()) dialog.grab().save(shots + "/" + QLatin1String(name) + ".png");
}

}  // namespace

// Most tests drive the dialog without showing it: SetInitialPath fills the list, and key presses
// and clicks are sent straight to the widgets. A QDialog's result starts as Rejected, so a check
// for Rejected here means that nothing has been accepted, not that the dialog was closed.
class TestFileChooser : public QObject {
    Q_OBJECT

  private slots:
    void folderNotInUtf8IsEnteredAndGivesItsBytes() {
        Folder f;
        const std::string odd = f.Sub("n_\xFF\xFE");
        const std::string runner = odd + "/KYB261219.txt";
        std::ofstream(runner) << "x";
        f.File("JO261219.txt");
        f.File(".hidden.txt");
        CFileChooserDlg dialog(CFileChooserDlg::Mode::Open, QStringLiteral("競争馬ﾃﾞｰﾀを選択"),
                               kRunnerFilters);
        dialog.SetInitialPath(f.root);
        dialog.resize(640, 400);
        // Folders first, hidden entries left out; the bad bytes show as U+FFFD.
        QCOMPARE(Shown(dialog),
                 QStringList({QStringLiteral("n_\uFFFD\uFFFD"), QStringLiteral("JO261219.txt")}));
        SaveShot(dialog, "chooser_open_not_utf8");
        QVERIFY(Pick(dialog, "n_\xFF\xFE"));
        // Return on a folder goes into it and leaves the dialog open; the same key on a file,
        // further down, accepts the dialog.
        QTest::keyClick(ListOf(dialog), Qt::Key_Return);
        // Compared as bytes, since the shown text would be the same for other names with two
        // undecodable bytes.
        QCOMPARE(QByteArray::fromStdString(dialog.Folder()), QByteArray::fromStdString(odd));
        QCOMPARE(EditOf(dialog, "locationEdit")->text(), PathFromNative(odd));
        QVERIFY(Pick(dialog, "KYB261219.txt"));
        QCOMPARE(EditOf(dialog, "fileNameEdit")->text(), QStringLiteral("KYB261219.txt"));
        QTest::keyClick(ListOf(dialog), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(QByteArray::fromStdString(dialog.ChosenPath()), QByteArray::fromStdString(runner));
    }

    // The folder mode: folders only; the folder shown, or the one picked (by its bytes beside
    // one that shows alike), is chosen; a typed name that is no folder is refused.
    // "競馬" in code page 932: listed, entered, typed and chosen in Japanese, opened by its bytes.
    void shiftJisNamesShowInJapanese() {
        Folder f;
        const std::string keiba = f.Sub("\x8B\xA3\x94\x6E");
        // The escape \x67 ends at K because K is no hex digit. A hex escape takes in every hex
        // digit after it, so a name starting with A to F or a number would need a split literal
        // here.
        const std::string runner = keiba + "/\x83\x65\x83\x58\x83\x67KYB261219.txt";
        // The size is chosen for the size column checked below: 2150 / 1024 is 2.0996, shown as
        // 2.1 KB.
        std::ofstream(runner) << std::string(2150, 'x');
        f.File("KYB261219.txt");
        CFileChooserDlg dialog(CFileChooserDlg::Mode::Open, QStringLiteral("競争馬ﾃﾞｰﾀを選択"),
                               kRunnerFilters);
        dialog.SetPlaces({{QStringLiteral("競馬"), keiba}});
        // Given a file's path, the dialog opens the folder that holds it and puts its name in the
        // name field.
        dialog.SetInitialPath(runner);
        dialog.resize(760, 420);
        // The folder's part is written out as text instead of being converted from the bytes, so
        // the expected value does not lean on the conversion being tested.
        const QString shownFolder = PathFromNative(f.root) + QStringLiteral("/競馬");
        QCOMPARE(EditOf(dialog, "locationEdit")->text(), shownFolder);
        QCOMPARE(Shown(dialog), QStringList({QStringLiteral("テストKYB261219.txt")}));
        QCOMPARE(EditOf(dialog, "fileNameEdit")->text(), QStringLiteral("テストKYB261219.txt"));
        QCOMPARE(ListOf(dialog)->topLevelItem(0)->text(1), QStringLiteral("2.1 KB"));
        SaveShot(dialog, "files-chooser-shift-jis");
        // Up, and the folder is listed in Japanese; typed back in the location field, it opens.
        QTest::keyClick(ListOf(dialog), Qt::Key_Backspace);
        QCOMPARE(Shown(dialog),
                 QStringList({QStringLiteral("競馬"), QStringLiteral("KYB261219.txt")}));
        QLineEdit* location = EditOf(dialog, "locationEdit");
        location->setText(shownFolder);
        QTest::keyClick(location, Qt::Key_Return);
        // The typed text has to be led back to the entry with these bytes; the same characters
        // encoded as UTF-8 would name a folder that does not exist.
        QCOMPARE(QByteArray::fromStdString(dialog.Folder()), QByteArray::fromStdString(keiba));
        EditOf(dialog, "fileNameEdit")->setText(QStringLiteral("テストKYB261219.txt"));
        Accept(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(QByteArray::fromStdString(dialog.ChosenPath()), QByteArray::fromStdString(runner));
    }

    // Home first, then the places given that are folders, each once; a click goes there.
    void placesAreListedAndGoneTo() {
        Folder f;
        const std::string keiba = f.Sub("\x8B\xA3\x94\x6E");
        const std::string day = f.Sub("2026");
        CFileChooserDlg dialog(CFileChooserDlg::Mode::Open, QStringLiteral("t"), kRunnerFilters);
        // Of the five places only the first two stay. The third is the first again with a slash at
        // its end, the fourth does not exist, and the fifth is a relative path, dropped though a
        // folder called 2026 lies in the test's folder.
        dialog.SetPlaces({{QStringLiteral("競馬"), keiba},
                          {QStringLiteral("2026-12-19 2026"), day},
                          {QStringLiteral("again"), keiba + "/"},
                          {QStringLiteral("gone"), f.Path("nothing")},
                          {QStringLiteral("relative"), "2026"}});
        dialog.SetInitialPath(f.root);
        QCOMPARE(PlaceLabels(dialog), QStringList({QStringLiteral("ﾎｰﾑ"), QStringLiteral("競馬"),
                                                   QStringLiteral("2026-12-19 2026")}));
        QCOMPARE(PlacesOf(dialog)->item(1)->toolTip(),
                 PathFromNative(f.root) + QStringLiteral("/競馬"));
        QListWidget* places = PlacesOf(dialog);
        // An item view takes its mouse events on the viewport, and visualItemRect gives the
        // rectangle in the viewport's coordinates, so the click is sent there and not to the list
        // itself.
        QTest::mouseClick(places->viewport(), Qt::LeftButton, {},
                          places->visualItemRect(places->item(1)).center());
        QCOMPARE(QByteArray::fromStdString(dialog.Folder()), QByteArray::fromStdString(keiba));
        // The signal is emitted directly, standing in for an activation by key; entry 0 is the
        // home folder.
        emit places->itemActivated(places->item(0));
        QCOMPARE(dialog.Folder(), NativeFromPath(QDir::homePath()));
        // Given again, the list is made anew.
        dialog.SetPlaces({});
        QCOMPARE(PlaceLabels(dialog), QStringList({QStringLiteral("ﾎｰﾑ")}));
    }

    // Hidden entries on the switch (and Ctrl+H), which the next dialog keeps.
    void hiddenEntriesOnTheSwitch() {
        Folder f;
        f.Sub(".config");
        f.File(".hidden.txt");
        f.File("KYB261219.txt");
        CFileChooserDlg dialog(CFileChooserDlg::Mode::Open, QStringLiteral("t"), kRunnerFilters);
        dialog.SetInitialPath(f.root);
        QCOMPARE(Shown(dialog), QStringList({QStringLiteral("KYB261219.txt")}));
        auto* check = dialog.findChild<QCheckBox*>(QStringLiteral("hiddenCheck"));
        // Holds only while no earlier test has left the switch on, because the choice outlives the
        // dialog it was made in.
        QVERIFY(check && !check->isChecked());
        check->click();
        QCOMPARE(Shown(dialog),
                 QStringList({QStringLiteral(".config"), QStringLiteral(".hidden.txt"),
                              QStringLiteral("KYB261219.txt")}));
        // A second dialog, made while the first still exists, takes over the choice without being
        // told of it.
        CFileChooserDlg next(CFileChooserDlg::Mode::Open, QStringLiteral("t"), kRunnerFilters);
        next.SetInitialPath(f.root);
        QVERIFY(next.ShowsHidden());
        QCOMPARE(Shown(next).size(), 3);
        next.show();
        // The key combination works as a shortcut, which Qt delivers only in an active window, so
        // the dialog is shown and waited for first.
        QVERIFY(QTest::qWaitForWindowActive(&next));
        QTest::keyClick(ListOf(next), Qt::Key_H, Qt::ControlModifier);
        // This also puts the kept choice back to off, so the dialogs of the tests that follow
        // start without hidden entries.
        QVERIFY(!next.ShowsHidden());
        QCOMPARE(Shown(next), QStringList({QStringLiteral("KYB261219.txt")}));
    }

    void sizesInOneStyle_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << qint64(0) << "0.0 KB";
        // 300 / 1024 is 0.29: sizes below one KB are still given in KB, to one decimal, and not in
        // bytes.
        QTest::newRow("bytes") << qint64(300) << "0.3 KB";
        QTest::newRow("one KB") << qint64(1024) << "1.0 KB";
        // 20992 / 1024 is exactly 20.5.
        QTest::newRow("runner file") << qint64(20480 + 512) << "20.5 KB";
        // One byte short of a MB is 1023.999 KB, which would round to 1024.0 KB. The unit
        // therefore has to be chosen with the rounding in mind, and the size reads 1.0 MB.
        QTest::newRow("just under a MB") << qint64(1048575) << "1.0 MB";
        // 104858 bytes are just over a tenth of a MB (104857.6), so the sum comes to 12.1.
        QTest::newRow("archive") << qint64(12 * 1048576 + 104858) << "12.1 MB";
        // The 5 is made a qint64 before the multiplication: 5368709120 does not fit in a 32-bit
        // int.
        QTest::newRow("GB") << qint64(5) * 1073741824 << "5.0 GB";
    }
    void sizesInOneStyle() {
        QFETCH(qint64, bytes);
        QFETCH(QString, shown);
        QCOMPARE(CFileChooserDlg::SizeText(bytes), shown);
    }

    void folderModeChoosesTheFolderShownOrPicked() {
        Folder f;
        // This folder and the next show as the same text, so the path chosen below can be right
        // only if the dialog goes by the picked entry's bytes.
        const std::string odd = f.Sub("n_\xFF\xFE");
        f.Sub("n_\xFE\xFF");
        f.Sub("2026");
        f.File("KYB261219.txt");
        CFileChooserDlg dialog(CFileChooserDlg::Mode::Folder, QStringLiteral("ﾌｫﾙﾀﾞの追加"), {});
        dialog.SetInitialPath(f.root);
        QCOMPARE(Shown(dialog).size(), 3);  // no file
        // isVisibleTo asks whether the list would be seen if the dialog were shown. Plain
        // isVisible would be false for every widget here, as this dialog is not shown.
        QVERIFY(
            !dialog.findChild<QComboBox*>(QStringLiteral("fileTypeList"))->isVisibleTo(&dialog));
        QVERIFY(Pick(dialog, "n_\xFF\xFE"));
        Accept(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(QByteArray::fromStdString(dialog.ChosenPath()), QByteArray::fromStdString(odd));

        CFileChooserDlg entered(CFileChooserDlg::Mode::Folder, QStringLiteral("t"), {});
        entered.SetInitialPath(f.root);
        QVERIFY(Pick(entered, "2026"));
        QTest::keyClick(ListOf(entered), Qt::Key_Return);  // Enter goes in
        QCOMPARE(entered.Folder(), f.Path("2026"));
        // Going into a folder clears the name field, so that accepting next means the folder now
        // shown and not a name inside it.
        QCOMPARE(EditOf(entered, "fileNameEdit")->text(), QString());
        Accept(entered);
        QCOMPARE(entered.ChosenPath(), f.Path("2026"));

        CFileChooserDlg typed(CFileChooserDlg::Mode::Folder, QStringLiteral("t"), {});
        typed.SetInitialPath(f.root);
        // The name exists but belongs to a file, which folder mode refuses just like a name that
        // is not there.
        EditOf(typed, "fileNameEdit")->setText(QStringLiteral("KYB261219.txt"));
        QString text;
        AnswerMessage(&text);
        Accept(typed);
        QVERIFY(text.contains(QStringLiteral("ﾌｫﾙﾀﾞはありません")));
        QCOMPARE(typed.result(), int(QDialog::Rejected));
    }

    void keysAndTypedFolders() {
        Folder f;
        const std::string odd = f.Sub("n_\xFF\xFE");
        CFileChooserDlg dialog(CFileChooserDlg::Mode::Open, QStringLiteral("t"), kRunnerFilters);
        dialog.SetInitialPath(odd);
        // Backspace goes up, and the folder left is the one chosen.
        QTest::keyClick(ListOf(dialog), Qt::Key_Backspace);
        QCOMPARE(dialog.Folder(), f.root);
        // The list's current entry is the folder just left, so Return would lead straight back
        // into it.
        QCOMPARE(ListOf(dialog)->currentItem()->text(0), QStringLiteral("n_\uFFFD\uFFFD"));
        // A typed folder with U+FFFD is found by its one entry that shows so.
        QLineEdit* location = EditOf(dialog, "locationEdit");
        location->setText(PathFromNative(odd));
        QTest::keyClick(location, Qt::Key_Return);
        QCOMPARE(QByteArray::fromStdString(dialog.Folder()), QByteArray::fromStdString(odd));
        // Alt+Up is the window's shortcut, for a shown and active window.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClick(ListOf(dialog), Qt::Key_Up, Qt::AltModifier);
        QCOMPARE(dialog.Folder(), f.root);
        // The name field takes a folder too: the dialog enters it.
        EditOf(dialog, "fileNameEdit")->setText(QStringLiteral("n_\uFFFD\uFFFD"));
        Accept(dialog);
        QCOMPARE(QByteArray::fromStdString(dialog.Folder()), QByteArray::fromStdString(odd));
        // Accepting with a folder's name only goes there; the dialog stays open for a file to be
        // chosen.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void everyNameIsListedAndChosenByItsBytes_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Shift-JIS")
            << QByteArray("\x83\x65\x83\x58\x83\x67.txt") << QStringLiteral("テスト.txt");
        // These bytes are valid neither as UTF-8 nor as Shift-JIS, so each one is replaced by its
        // own U+FFFD.
        QTest::newRow("neither") << QByteArray("\xFF\xFE.txt")
                                 << QStringLiteral("\uFFFD\uFFFD.txt");
        // A line break is legal in a file name but would split the entry in two, so it shows as
        // U+FFFD as well.
        QTest::newRow("newline") << QByteArray("a\nb.txt") << QStringLiteral("a\uFFFDb.txt");
        // 251 letters and the four of .txt make 255 bytes, the longest name common Linux file
        // systems take.
        QTest::newRow("longest") << QByteArray(251, 'k') + ".txt"
                                 << QString(251, QLatin1Char('k')) + ".txt";
    }
    void everyNameIsListedAndChosenByItsBytes() {
        QFETCH(QByteArray, name);
        QFETCH(QString, shown);
        // Every row gets a fresh folder with a single entry, so the text typed below can stand for
        // one name only, even where it contains U+FFFD.
        Folder f;
        const std::string file = f.File(name.toStdString());
        CFileChooserDlg dialog(CFileChooserDlg::Mode::Open, QStringLiteral("t"), kRunnerFilters);
        dialog.SetInitialPath(f.root);
        QCOMPARE(Shown(dialog), QStringList({shown}));
        // Typed as it shows, the name is found among the entries.
        EditOf(dialog, "fileNameEdit")->setText(shown);
        Accept(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(QByteArray::fromStdString(dialog.ChosenPath()), QByteArray::fromStdString(file));
    }

    void filterShowsItsFiles_data() {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QStringList>("shown");
        // Natural order regardless of case: r2 before R10.
        QTest::newRow("txt") << 0
                             << QStringList{"sub", "JO261219.txt", "KYB261219.txt", "r2.txt",
                                            "R10.txt"};
        // The type lists both *.csv and *.CSV, so both files are expected. The folder sub stays
        // under every type, as the filters apply to files only.
        QTest::newRow("csv either case") << 1 << QStringList{"sub", "fig.csv", "FIG2.CSV"};
        // The file notes has no suffix and appears only under this type.
        QTest::newRow("all") << 2
                             << QStringList{"sub",           "fig.csv", "FIG2.CSV", "JO261219.txt",
                                            "KYB261219.txt", "notes",   "r2.txt",   "R10.txt"};
    }
    void filterShowsItsFiles() {
        QFETCH(int, filter);
        QFETCH(QStringList, shown);
        Folder f;
        f.Sub("sub");
        // The files are made in an order that differs from the expected one, so the list has to be
        // sorted by the dialog itself.
        for (const char* name :
             {"R10.txt", "r2.txt", "KYB261219.txt", "JO261219.txt", "fig.csv", "FIG2.CSV", "notes"})
            f.File(name);
        CFileChooserDlg dialog(CFileChooserDlg::Mode::Open, QStringLiteral("t"), kRunnerFilters);
        dialog.SetInitialPath(f.root);
        dialog.findChild<QComboBox*>(QStringLiteral("fileTypeList"))->setCurrentIndex(filter);
        QCOMPARE(Shown(dialog), shown);
    }

    void openRefusesWhatIsNoFile_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "KYB991231.txt"
                                 << "KYB991231.txt\nﾌｧｲﾙが見つかりません。ﾌｧｲﾙ名を確かめて下さい。";
        QTest::newRow("fifo") << "JO261219.txt"
                              << "JO261219.txt はﾌｧｲﾙではありません。";
    }
    void openRefusesWhatIsNoFile() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        Folder f;
        // A FIFO has a name ending in .txt but is no regular file. Opening one for reading would
        // normally wait until something writes to it, so the dialog has to turn it down by its
        // kind.
        QVERIFY(::mkfifo(f.Path("JO261219.txt").c_str(), 0600) == 0);
        CFileChooserDlg dialog(CFileChooserDlg::Mode::Open, QStringLiteral("t"), kRunnerFilters);
        dialog.SetInitialPath(f.root);
        EditOf(dialog, "fileNameEdit")->setText(typed);
        QString said;
        AnswerMessage(&said);
        Accept(dialog);
        QCOMPARE(said, message);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void saveAddsTheSuffixAndAsksBeforeReplacing_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("answer");  // empty: no question expected
        QTest::addColumn<QString>("chosen");  // empty: the dialog stays open
        QTest::newRow("new") << "race" << QString() << "race.csv";
        // A name with a suffix of its own keeps it, even one that does not fit the *.csv type:
        // race.txt does not become race.txt.csv.
        QTest::newRow("own suffix") << "race.txt" << QString() << "race.txt";
        // The file in the folder is old.csv and the name typed is old, so the question comes only
        // if the suffix is added before the dialog looks for an existing file.
        QTest::newRow("replace") << "old"
                                 << "yesButton"
                                 << "old.csv";
        QTest::newRow("keep") << "old"
                              << "noButton" << QString();
    }
    void saveAddsTheSuffixAndAsksBeforeReplacing() {
        QFETCH(QString, typed);
        QFETCH(QString, answer);
        QFETCH(QString, chosen);
        Folder f;
        f.File("old.csv");
        CFileChooserDlg dialog(CFileChooserDlg::Mode::Save, QStringLiteral("CSV形式で保存"),
                               kCsvFilters);
        dialog.SetDefaultSuffix(QStringLiteral("csv"));
        dialog.SetInitialPath(f.Path("race.csv"));
        EditOf(dialog, "fileNameEdit")->setText(typed);
        QString asked;
        // Kept in a variable because AnswerMessage stores only the pointer; the bytes must still
        // be there when the timer fires inside Accept.
        const QByteArray button = answer.toLatin1();
        // Armed only for the rows that expect a question, so that no timer is left waiting for a
        // box that does not come.
        if (!answer.isEmpty()) AnswerMessage(&asked, button.constData());
        Accept(dialog);
        if (!answer.isEmpty())
            QCOMPARE(asked, QStringLiteral("old.csv は既にあります。置き換えますか?"));
        if (chosen.isEmpty()) {
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            // After the answer no, the dialog has no chosen path, so a caller cannot take up the
            // refused one.
            QVERIFY(dialog.ChosenPath().empty());
        } else {
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(dialog.ChosenPath(), f.Path(chosen.toStdString()));
        }
    }

    void saveShowsItsProposal() {
        Folder f;
        f.Sub("n_\xFF\xFE");
        f.File("KYB261219.csv");
        CFileChooserDlg dialog(CFileChooserDlg::Mode::Save, QStringLiteral("CSV形式で保存"),
                               {QStringLiteral("CSV UTF-8 (BOM付き) (*.csv)"),
                                QStringLiteral("CSV Shift-JIS (*.csv)")});
        dialog.SetDefaultSuffix(QStringLiteral("csv"));
        // No file of this name exists, so the dialog shows the folder and offers the last part of
        // the path as the name to save under.
        dialog.SetInitialPath(f.Path("20261219_中山_11R.csv"));
        dialog.resize(640, 400);
        QCOMPARE(EditOf(dialog, "fileNameEdit")->text(), QStringLiteral("20261219_中山_11R.csv"));
        QCOMPARE(Shown(dialog),
                 QStringList({QStringLiteral("n_\uFFFD\uFFFD"), QStringLiteral("KYB261219.csv")}));
        SaveShot(dialog, "chooser_save");
    }

    void folderThatCannotBeListedSaysSoAndStays_data() {
        QTest::addColumn<bool>("typed");  // typed in the location field, else entered in the list
        QTest::addColumn<QString>("message");
        // Only the end of the message is given, because it starts with a path in the temporary
        // folder, which differs from run to run.
        QTest::newRow("unreadable") << false << "を開けませんでした。\n読みこむ権限がありません。";
        QTest::newRow("unknown") << true << "というﾌｫﾙﾀﾞはありません。";
    }
    void folderThatCannotBeListedSaysSoAndStays() {
        QFETCH(bool, typed);
        QFETCH(QString, message);
        Folder f;
        // Made for both rows: the last check expects this one entry, whichever way the failure was
        // brought about.
        const std::string locked = f.Sub("locked");
        if (!typed) {
            // Root reads a folder whatever its mode says.
            if (::geteuid() == 0) QSKIP("run as root, a folder of mode 000 is still read");
            QVERIFY(::chmod(locked.c_str(), 0) == 0);
        }
        CFileChooserDlg dialog(CFileChooserDlg::Mode::Open, QStringLiteral("t"), kRunnerFilters);
        dialog.SetInitialPath(f.root);
        QString said;
        AnswerMessage(&said);
        if (typed) {
            QLineEdit* location = EditOf(dialog, "locationEdit");
            location->setText(PathFromNative(f.Path("nothing")));
            QTest::keyClick(location, Qt::Key_Return);
            // The refused text is taken out again, so the location field goes on naming the folder
            // the list shows.
            QCOMPARE(location->text(), PathFromNative(f.root));
        } else {
            QVERIFY(Pick(dialog, "locked"));
            QTest::keyClick(ListOf(dialog), Qt::Key_Return);
        }
        ::chmod(locked.c_str(), 0755);
        // The folder's mode is restored before these checks because a failed one returns at once,
        // and a folder that cannot be read could not be cleared away by Folder's destructor.
        QVERIFY2(said.endsWith(message), qPrintable(said));
        QCOMPARE(dialog.Folder(), f.root);
        QCOMPARE(Shown(dialog), QStringList({QStringLiteral("locked")}));
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its generated moc code has to be included in
// this same source, after the class.
KEBARIO_QTEST_MAIN(TestFileChooser)
#include "test_file_chooser.moc"
