// The column dialog over the default column set, driven by clicks and keys; what counts is
// the answer it gives the main window.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <optional>

#include "ItemSelectProbe.h"
#include "QtTestSupport.h"
#include "items/ItemTable.h"
#include "qt/QtText.h"
#include "table/DlgItemSelect.h"

namespace {

const std::vector<int> kDefaultSet = {0, 1, 2, 3, 4, 5, 6, 11, 14, 17, 6, 7, 19, 21, 18, 10, 23};

struct Asked {
    bool ran = false;  // the dialog was found modal and acted on
    std::optional<CDlgItemSelect::Answer> answer;
};
// Runs the dialog over the default set as the column command does and runs `act` on it while
// it is modal; whatever `act` leaves open is cancelled, so a failed check cannot leave the test
// waiting.
Asked AskWith(const std::function<void(CDlgItemSelect&)>& act) {
    Asked asked;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CDlgItemSelect*>(QApplication::activeModalWidget());
        if (!dialog) return;
        asked.ran = true;
        act(*dialog);
        if (dialog->isVisible()) dialog->reject();
    });
    asked.answer = CDlgItemSelect::Ask(nullptr, kDefaultSet);
    return asked;
}

}  // namespace

class TestDlgItemSelect : public QObject {
    Q_OBJECT
  private slots:
    void opensOnTheShownColumnsAndEscAnswersNothing() {
        const Asked asked = AskWith([&](CDlgItemSelect& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("表示項目の選択"));
            QVERIFY(d.isModal());
            QStringList shown;
            for (std::size_t i = 2; i < kDefaultSet.size(); ++i) shown << LongName(kDefaultSet[i]);
            QCOMPARE(Texts(List(d, "shownList")), shown);
            QCOMPARE(Texts(List(d, "shownList")).count(QStringLiteral("騎手指数(KYA)")), 2);
            QCOMPARE(List(d, "availableList")->count(), 54);
            QCOMPARE(List(d, "availableList")->item(0)->text(), LongName(2));
            // The lists taking the focus pick nothing.
            QApplication::setActiveWindow(&d);
            List(d, "availableList")->setFocus();
            QTest::keyClick(&d, Qt::Key_Tab, Qt::ShiftModifier);
            List(d, "shownList")->setFocus();
            QCOMPARE(List(d, "shownList")->selectedItems().size(), 0);
            QCOMPARE(Buttons(d), QStringLiteral("---A--"));
            QCOMPARE(d.findChild<QLabel*>(QStringLiteral("helpText"))->text(),
                     QStringLiteral("★ワンポイント★\n表示できる項目数は最大１５項目です。"));
            // A change, then Esc: no answer.
            Click(d, "removeAllButton");
            QTest::keyClick(&d, Qt::Key_Escape);
            QVERIFY(!d.isVisible());
        });
        QVERIFY(asked.ran);
        QVERIFY(!asked.answer);
    }

    // The help box's sunken frame shows on all four sides: dark above and at the left, light
    // below and at the right. Every item's help fits inside it.
    void helpBoxFramedAllRoundAndEveryHelpFits() {
        CDlgItemSelect d(kDefaultSet);
        d.show();
        auto* box = d.findChild<QLabel*>(QStringLiteral("helpText"));
        QVERIFY(box);
        box->setText(QString());
        const QImage image = box->grab().toImage();
        const int r = qRound(image.devicePixelRatio());
        const int right = image.width() - r, bottom = image.height() - r;
        const QColor dark = image.pixelColor(0, image.height() / 2);
        const QColor light = image.pixelColor(right, image.height() / 2);
        const QColor inside = image.pixelColor(image.width() / 2, image.height() / 2);
        QVERIFY(dark != inside && light != inside && dark != light);
        for (int x = r; x < right; ++x) {
            QCOMPARE(image.pixelColor(x, 0), dark);
            QCOMPARE(image.pixelColor(x, bottom), light);
        }
        for (int y = r; y < bottom; ++y) {
            QCOMPARE(image.pixelColor(0, y), dark);
            QCOMPARE(image.pixelColor(right, y), light);
        }
        // As the label wraps and places its text: inside the frame, after the indent at the
        // left and top.
        const QRect text = box->contentsRect().adjusted(box->indent(), box->indent(), 0, 0);
        QVERIFY(text.top() > 1 && text.left() > 1);
        for (int item = 0; item < kItemCount; ++item) {
            const QString help = FromSjis(ItemHelpText(item));
            const QRect needed = box->fontMetrics().boundingRect(
                text, int(box->alignment()) | Qt::TextWordWrap, help);
            QVERIFY2(text.contains(needed), qPrintable(QStringLiteral("item %1: %2 high in %3")
                                                           .arg(item)
                                                           .arg(needed.height())
                                                           .arg(text.height())));
        }
    }

    void arrowKeysSelectAndTheMoveButtonsReorder() {
        const Asked asked = AskWith([&](CDlgItemSelect& d) {
            QListWidget* shown = List(d, "shownList");
            shown->setFocus();
            ClickRow(shown, 0);
            QCOMPARE(Buttons(d), QStringLiteral("--RA-D"));
            QTest::keyClick(shown, Qt::Key_Down);
            QCOMPARE(shown->currentRow(), 1);
            QCOMPARE(Buttons(d), QStringLiteral("--RAUD"));
            Click(d, "upButton");  // 基準複勝ｵｯｽﾞ(KYA) moves to the top
            QCOMPARE(shown->currentRow(), 0);
            QCOMPARE(shown->item(0)->text(), LongName(3));
            QTest::keyClick(shown, Qt::Key_End);
            QCOMPARE(Buttons(d), QStringLiteral("O-RAU-"));
            Click(d, "removeButton");  // クラスｺｰﾄﾞ goes
            QCOMPARE(shown->count(), 14);
            Click(d, "okButton");
        });
        QVERIFY(asked.ran);
        QVERIFY(asked.answer);
        QCOMPARE(asked.answer->columnItems,
                 (std::vector<int>{0, 1, 3, 2, 4, 5, 6, 11, 14, 17, 6, 7, 19, 21, 18, 10}));
    }

    void fifteenShownThenTheStandardSet() {
        const Asked asked = AskWith([&](CDlgItemSelect& d) {
            QListWidget* available = List(d, "availableList");
            ClickRow(available, 40);  // 基準複勝ｵｯｽﾞ(JO) is not shown, but 15 are
            QVERIFY(!Button(d, "addButton")->isEnabled());
            ClickRow(available, 40, true);
            QCOMPARE(List(d, "shownList")->count(), 15);
            ClickRow(available, 9);  // 上昇度 is shown: it is highlighted there
            QCOMPARE(List(d, "shownList")->currentRow(), 5);
            // A shown entry removed by a double-click, then the standard set.
            ClickRow(List(d, "shownList"), 2, true);
            QCOMPARE(List(d, "shownList")->count(), 14);
            Click(d, "restoreButton");
            QStringList standard;
            for (int item = 2; item <= 16; ++item) standard << LongName(item);
            QCOMPARE(Texts(List(d, "shownList")), standard);
            Click(d, "okButton");
        });
        QVERIFY(asked.ran);
        QVERIFY(asked.answer);
        QCOMPARE(QString::fromStdString(asked.answer->Stored()),
                 QStringLiteral("0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16"));
        QCOMPARE(asked.answer->columnItems.size(), 17u);
    }

    void anEmptyListDoesNotConfirm() {
        const Asked asked = AskWith([&](CDlgItemSelect& d) {
            QListWidget* shown = List(d, "shownList");
            ClickRow(shown, 0);
            Click(d, "removeAllButton");
            QVERIFY(!Button(d, "okButton")->isEnabled());
            // Emptied one by one, OK is enabled, yet pressing it keeps the dialog open.
            ClickRow(List(d, "availableList"), 10, true);
            ClickRow(shown, 0, true);
            QCOMPARE(shown->count(), 0);
            Click(d, "okButton");
            QVERIFY(d.isVisible());
        });
        QVERIFY(asked.ran);
        QVERIFY(!asked.answer);
    }
};

KEBARIO_QTEST_MAIN(TestDlgItemSelect)
#include "test_dlg_item_select.moc"
