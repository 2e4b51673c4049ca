/*
 * Checks what FileDialogs asks of the dialog it opens and what it hands back to its caller. A
 * Choose call blocks until its dialog closes, so each test first arms a zero timer, which fires
 * inside the dialog's own event loop. The timer finds the dialog as the active modal widget, notes
 * its settings in the test's local variables where these matter, and accepts or cancels it. Once
 * the call has returned, the test compares the notes and the choice, both as text and as the bytes
 * of the path. The same requests go to the program's own chooser and to Qt's file dialog.
 */
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include "QtTestSupport.h"
#include "qt/FileChooserDlg.h"
#include "qt/FileDialogs.h"
#include "qt/QtText.h"

namespace {

// The runner file's dialog, as the settings sheet asks for it.
const QString kRunnerTitle = QStringLiteral("競争馬ﾃﾞｰﾀを選択して下さい");
// One string with the types parted by ;; in Qt's manner. The program's own chooser is expected to
// receive it split into a list of two.
const QString kRunnerFilter =
    QStringLiteral("競争馬ﾃﾞｰﾀﾌｧｲﾙ(KYA*.txt) (*.txt);;競争馬ﾃﾞｰﾀ圧縮ﾌｧｲﾙ(KYA*.lzh) (*.lzh)");

// An empty runner file in the folder, for the dialog to start on.
QString EmptyRunnerFile(const QTemporaryDir& dir) {
    const QString runner = dir.filePath(QStringLiteral("KYB261219.txt"));
    QFile file(runner);
    // Opening for writing is enough to create the file, and nothing is written to it. A failure is
    // not reported here, so the callers check that the file exists.
    if (file.open(QIODevice::WriteOnly)) file.close();
    return runner;
}

}  // namespace

// The dialogs behind the seam, each asked as its caller asks and then accepted: the program's
// own where the desktop has none (offscreen has none), and Qt's when the test asks for the
// desktop's.
class TestFileDialogs : public QObject {
    Q_OBJECT

  private slots:
    void ownChooserAsksForAnExistingFile() {
        QTemporaryDir dir;
        const QString runner = EmptyRunnerFile(dir);
        QVERIFY(QFile::exists(runner));
        QString title, folder, name, current;
        QStringList filters;
        // Both start as the opposite of what is expected, so the checks fail if the timer never
        // got to read the dialog.
        bool opening = false, canMakeFolders = true;
        // Capturing by reference works because ChooseOpenFile returns only after the dialog has
        // closed, while these variables are still in scope.
        QTimer::singleShot(0, [&] {
            // Offscreen Qt has no native dialog: the seam shows the program's own.
            auto* dialog = qobject_cast<CFileChooserDlg*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            title = dialog->windowTitle();
            filters = dialog->NameFilters();
            opening = dialog->ChooserMode() == CFileChooserDlg::Mode::Open;
            // findChild gives a null pointer when there is no such button, and the pointer turns
            // into false.
            canMakeFolders = dialog->findChild<QWidget*>(QStringLiteral("newFolderButton"));
            folder = QFile::decodeName(QByteArray::fromStdString(dialog->Folder()));
            name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            // The list may have no current entry. The name then stays empty and the comparison
            // below fails, instead of the test crashing on a null pointer.
            if (QTreeWidgetItem* item =
                    dialog->findChild<QTreeWidget*>(QStringLiteral("fileList"))->currentItem())
                current = item->text(0);
            dialog->findChild<QPushButton*>(QStringLiteral("acceptButton"))->click();
        });
        FileDialogs dialogs;
        const std::optional<OpenChoice> chosen =
            dialogs.ChooseOpenFile(nullptr, kRunnerTitle, kRunnerFilter, NativeFromPath(runner));
        QCOMPARE(title, kRunnerTitle);
        QCOMPARE(filters, QStringList({QStringLiteral("競争馬ﾃﾞｰﾀﾌｧｲﾙ(KYA*.txt) (*.txt)"),
                                       QStringLiteral("競争馬ﾃﾞｰﾀ圧縮ﾌｧｲﾙ(KYA*.lzh) (*.lzh)")}));
        QVERIFY(opening);
        // Opening changes nothing on the disk: no folder is made there.
        QVERIFY(!canMakeFolders);
        // The field's path starts the dialog in its folder with its file chosen.
        QCOMPARE(folder, QDir(dir.path()).canonicalPath());
        QCOMPARE(name, QStringLiteral("KYB261219.txt"));
        QCOMPARE(current, QStringLiteral("KYB261219.txt"));
        QVERIFY(chosen);
        // Compared as encoded bytes, since these are what a later open call needs.
        QCOMPARE(QByteArray::fromStdString(chosen->NativePath()),
                 QFile::encodeName(QDir(dir.path()).canonicalPath() + "/KYB261219.txt"));
    }

    void ownSaveChooserGivesThePathAndTheChosenType() {
        QTemporaryDir dir;
        // Links are resolved at the start, so the path given to the dialog and the one it returns
        // can be compared as they stand.
        const QString folder = QDir(dir.path()).canonicalPath();
        const QStringList offered = {QStringLiteral("CSV UTF-8 (BOM付き) (*.csv)"),
                                     QStringLiteral("CSV Shift-JIS (*.csv)")};
        bool saving = false;
        QString title, suffix, proposed;
        QStringList filters;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<CFileChooserDlg*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            saving = dialog->ChooserMode() == CFileChooserDlg::Mode::Save;
            title = dialog->windowTitle();
            filters = dialog->NameFilters();
            suffix = dialog->DefaultSuffix();
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            proposed = name->text();
            // Both types have the pattern *.csv, so the list of files cannot tell them apart; the
            // choice reaches the caller only through nameFilter.
            dialog->findChild<QComboBox*>(QStringLiteral("fileTypeList"))->setCurrentIndex(1);
            // Replaces the proposed name with one that has no suffix, so that the suffix in the
            // result must have been added by the dialog.
            name->setText(QStringLiteral("race"));
            dialog->findChild<QPushButton*>(QStringLiteral("acceptButton"))->click();
        });
        FileDialogs dialogs;
        const auto choice =
            dialogs.ChooseSaveFile(nullptr, QStringLiteral("CSV形式で保存"), offered,
                                   QStringLiteral("csv"), folder + "/race 1.csv");
        QVERIFY(saving);
        QCOMPARE(title, QStringLiteral("CSV形式で保存"));
        QCOMPARE(filters, offered);
        QCOMPARE(suffix, QStringLiteral("csv"));
        // A name that names no file yet is the proposal.
        QCOMPARE(proposed, QStringLiteral("race 1.csv"));
        QVERIFY(choice);
        // The default suffix completes a bare name.
        QCOMPARE(choice->path, folder + "/race.csv");
        QCOMPARE(choice->nameFilter, offered[1]);
        QCOMPARE(QByteArray::fromStdString(choice->NativePath()),
                 QFile::encodeName(folder + "/race.csv"));
    }

    void cancelledOwnChooserGivesNothing() {
        QTimer::singleShot(0, [] {
            // With no dialog of the expected class nothing is clicked; a cancelled dialog has to
            // come back as an empty optional, not as a choice with an empty path.
            if (auto* dialog = qobject_cast<CFileChooserDlg*>(QApplication::activeModalWidget()))
                dialog->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
        });
        FileDialogs dialogs;
        QVERIFY(!dialogs.ChooseOpenFile(nullptr, QStringLiteral("自分の指数の読みこみ"),
                                        QStringLiteral("CSVﾌｧｲﾙ (*.csv *.CSV)"), {}));
    }

    // A folder, as the archive folders' list asks for one: the program's own chooser in its
    // folder mode, or the desktop's asked for folders only; each gives the folder it started in.
    void folderChoosersGiveTheFolder() {
        QTemporaryDir dir;
        const QString folder = QDir(dir.path()).canonicalPath();
        bool folderMode = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<CFileChooserDlg*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            folderMode = dialog->ChooserMode() == CFileChooserDlg::Mode::Folder;
            // Nothing is picked in the list first, so accepting means the folder the dialog is
            // showing.
            dialog->findChild<QPushButton*>(QStringLiteral("acceptButton"))->click();
        });
        // The FileDialogs object is a temporary, but it lives until the end of the whole
        // expression and so outlasts the dialog it runs.
        const std::optional<OpenChoice> own =
            FileDialogs().ChooseFolder(nullptr, QStringLiteral("t"), NativeFromPath(folder));
        QVERIFY(folderMode);
        QVERIFY(own);
        QCOMPARE(QByteArray::fromStdString(own->NativePath()), QFile::encodeName(folder));

        bool dirsOnly = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // The mode limits what can be chosen to folders, while the option also keeps files out
            // of the view, so both are checked.
            dirsOnly = dialog->fileMode() == QFileDialog::Directory &&
                       dialog->testOption(QFileDialog::ShowDirsOnly);
            // QFileDialog makes accept() protected. Called by name through the meta-object it is
            // still reached, as the slot is QDialog's and the call is virtual.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        const std::optional<OpenChoice> desktop =
            FileDialogs(FileDialogs::Kind::Desktop)
                .ChooseFolder(nullptr, QStringLiteral("t"), NativeFromPath(folder));
        QVERIFY(dirsOnly);
        QVERIFY(desktop);
        // The result is resolved before comparing, so a different spelling of the same folder does
        // not fail the test.
        QCOMPARE(QDir(desktop->path).canonicalPath(), folder);
    }

    // Our dialog asks for the places each time it opens; a choice made there is given back.
    void ownChooserOffersThePlacesGiven() {
        QTemporaryDir dir;
        // A folder below the one the dialog starts in: getting it back proves that the choice came
        // from the place and not from the starting folder.
        const std::string archive = NativeFromPath(QDir(dir.path()).canonicalPath()) + "/nuvra";
        QVERIFY(QDir().mkpath(PathFromNative(archive)));
        int asked = 0;
        QStringList labels;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<CFileChooserDlg*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto* places = dialog->findChild<QListWidget*>(QStringLiteral("placeList"));
            for (int i = 0; i < places->count(); ++i) labels << places->item(i)->text();
            // Entry 0 is the home folder the chooser puts first, so entry 1 is the place given
            // here.
            emit places->itemActivated(places->item(1));
            dialog->findChild<QPushButton*>(QStringLiteral("acceptButton"))->click();
        });
        FileDialogs dialogs(FileDialogs::Kind::Own);
        // A function is handed over, not a list, and asking is put off until a dialog opens. The
        // count of 1 below covers both: no call on being set, and a single one for the dialog.
        dialogs.SetPlaces([&] {
            ++asked;
            return std::vector<FilePlace>{{QStringLiteral("nuvra"), archive}};
        });
        const std::optional<OpenChoice> chosen =
            dialogs.ChooseFolder(nullptr, QStringLiteral("t"), NativeFromPath(dir.path()));
        QCOMPARE(asked, 1);
        QCOMPARE(labels, QStringList({QStringLiteral("ﾎｰﾑ"), QStringLiteral("nuvra")}));
        QVERIFY(chosen);
        QCOMPARE(chosen->NativePath(), archive);
    }

    void desktopChooserAsksForAnExistingFile() {
        QTemporaryDir dir;
        const QString runner = EmptyRunnerFile(dir);
        QVERIFY(QFile::exists(runner));
        QString title;
        QStringList filters;
        bool existingOnly = false, readOnly = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            title = dialog->windowTitle();
            filters = dialog->nameFilters();
            existingOnly = dialog->fileMode() == QFileDialog::ExistingFile;
            // With this option Qt's dialog offers no way to create, rename or delete files and
            // folders, matching the missing new folder button of the program's own chooser.
            readOnly = dialog->testOption(QFileDialog::ReadOnly);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        // The kind is named because offscreen the default leads to the program's own chooser.
        // Asked for this way, the dialog is a QFileDialog the timer can find and read.
        FileDialogs dialogs(FileDialogs::Kind::Desktop);
        const std::optional<OpenChoice> chosen =
            dialogs.ChooseOpenFile(nullptr, kRunnerTitle, kRunnerFilter, NativeFromPath(runner));
        QCOMPARE(title, kRunnerTitle);
        QCOMPARE(filters.size(), 2);
        QVERIFY(existingOnly);
        QVERIFY(readOnly);
        // The field's path starts the dialog in its folder with its file chosen.
        QVERIFY(chosen);
        QCOMPARE(chosen->path, runner);
        QCOMPARE(QByteArray::fromStdString(chosen->NativePath()), QFile::encodeName(runner));
    }

    void saveDialogGivesThePathAndTheChosenType() {
        QTemporaryDir dir;
        const QStringList offered = {QStringLiteral("CSV UTF-8 (BOM付き) (*.csv)"),
                                     QStringLiteral("CSV Shift-JIS (*.csv)")};
        bool saving = false;
        QString title;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            saving = dialog->acceptMode() == QFileDialog::AcceptSave;
            title = dialog->windowTitle();
            // These two are compared inside the timer, while the dialog still exists; the other
            // values are carried out in variables and checked after the call.
            QCOMPARE(dialog->nameFilters(), offered);
            QCOMPARE(dialog->defaultSuffix(), QStringLiteral("csv"));
            dialog->selectNameFilter(offered[1]);
            // The full path moves the dialog to the temporary folder too. That is why the result
            // is expected there, though the call below starts with the bare name race.csv.
            dialog->selectFile(dir.filePath(QStringLiteral("race")));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        FileDialogs dialogs(FileDialogs::Kind::Desktop);
        const auto choice =
            dialogs.ChooseSaveFile(nullptr, QStringLiteral("CSV形式で保存"), offered,
                                   QStringLiteral("csv"), QStringLiteral("race.csv"));
        QVERIFY(saving);
        QCOMPARE(title, QStringLiteral("CSV形式で保存"));
        QVERIFY(choice);
        // The default suffix completes a bare name.
        QCOMPARE(choice->path, dir.filePath(QStringLiteral("race.csv")));
        QCOMPARE(choice->nameFilter, offered[1]);
        // The bytes of the path, with the suffix, for the open call.
        QCOMPARE(QByteArray::fromStdString(choice->NativePath()),
                 QFile::encodeName(dir.filePath(QStringLiteral("race.csv"))));
    }

    void cancelledSaveDialogGivesNothing() {
        QTimer::singleShot(0, [] {
            // reject() is public, so it can be called directly, unlike accept() in the tests
            // above.
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        FileDialogs dialogs(FileDialogs::Kind::Desktop);
        QVERIFY(!dialogs.ChooseSaveFile(nullptr, QStringLiteral("CSV形式で保存"),
                                        {QStringLiteral("CSV Shift-JIS (*.csv)")},
                                        QStringLiteral("csv"), QStringLiteral("race.csv")));
    }
};

// The moc code is included after this line because the test class, with its Q_OBJECT, is defined
// in this .cpp and not in a header.
KEBARIO_QTEST_MAIN(TestFileDialogs)
#include "test_file_dialogs.moc"
