/*
 * Drives the real open and save dialogs without a user. Each Choose call blocks in a modal dialog,
 * so a test first queues a zero timer; its lambda runs inside the dialog's own event loop, finds
 * the dialog as the active modal widget and closes it. What the lambda sees is copied into locals
 * or compared on the spot, and the returned choice is checked once the call is back. The timer
 * must be set before the call, or nothing would close the dialog.
 */
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "QtTestSupport.h"
#include "qt/FileDialogs.h"

// The desktop's dialogs behind the seam, each asked as its caller asks and then accepted.
class TestFileDialogs : public QObject {
    Q_OBJECT

  private slots:
    void desktopChooserAsksForAnExistingFile() {
        QTemporaryDir dir;
        const QString runner = dir.filePath(QStringLiteral("KYB261219.txt"));
        // The file has to be there, because a dialog in ExistingFile mode does not accept a
        // missing one.
        QFile file(runner);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QString title;
        QStringList filters;
        bool existingOnly = false, readOnly = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            title = dialog->windowTitle();
            filters = dialog->nameFilters();
            existingOnly = dialog->fileMode() == QFileDialog::ExistingFile;
            readOnly = dialog->testOption(QFileDialog::ReadOnly);
            // accept is protected in QFileDialog, so it is called by name through the meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        FileDialogs dialogs;
        const QString chosen =
            dialogs.ChooseOpenFile(nullptr, QStringLiteral("競争馬ﾃﾞｰﾀを選択して下さい"),
                                   QStringLiteral("競争馬ﾃﾞｰﾀﾌｧｲﾙ(KYA*.txt) (*.txt);;"
                                                  "競争馬ﾃﾞｰﾀ圧縮ﾌｧｲﾙ(KYA*.lzh) (*.lzh)"),
                                   runner);
        QCOMPARE(title, QStringLiteral("競争馬ﾃﾞｰﾀを選択して下さい"));
        // The ;; in the filter string separates two entries.
        QCOMPARE(filters.size(), 2);
        QVERIFY(existingOnly);
        QVERIFY(readOnly);
        // The field's path starts the dialog in its folder with its file chosen.
        QCOMPARE(chosen, runner);
    }

    void saveDialogGivesThePathAndTheChosenType() {
        QTemporaryDir dir;
        const QStringList offered = {QStringLiteral("CSV UTF-8 (BOM付き) (*.csv)"),
                                     QStringLiteral("CSV Shift-JIS (*.csv)")};
        // Starts out false, so the check below also fails if the lambda never reached the dialog.
        bool saving = false;
        QString title;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            saving = dialog->acceptMode() == QFileDialog::AcceptSave;
            title = dialog->windowTitle();
            QCOMPARE(dialog->nameFilters(), offered);
            QCOMPARE(dialog->defaultSuffix(), QStringLiteral("csv"));
            // The second type is picked because the first could come back merely by being
            // preselected.
            dialog->selectNameFilter(offered[1]);
            // A name without a suffix replaces the proposed race.csv, which leaves the suffix to
            // the dialog.
            dialog->selectFile(dir.filePath(QStringLiteral("race")));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        FileDialogs dialogs;
        const auto choice =
            dialogs.ChooseSaveFile(nullptr, QStringLiteral("CSV形式で保存"), offered,
                                   QStringLiteral("csv"), QStringLiteral("race.csv"));
        QVERIFY(saving);
        QCOMPARE(title, QStringLiteral("CSV形式で保存"));
        // Checked before the choice is dereferenced, as a cancelled dialog gives an empty one.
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
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        FileDialogs dialogs;
        QVERIFY(!dialogs.ChooseSaveFile(nullptr, QStringLiteral("CSV形式で保存"),
                                        {QStringLiteral("CSV Shift-JIS (*.csv)")},
                                        QStringLiteral("csv"), QStringLiteral("race.csv")));
    }
};

KEBARIO_QTEST_MAIN(TestFileDialogs)
#include "test_file_dialogs.moc"
