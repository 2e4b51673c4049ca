/*
 * Finds the dialog's widgets by object name, then reads them or sends them real mouse events, so
 * the tests need no access to its members. An unknown name yields a null pointer, so names must
 * match a child of the dialog.
 */
#pragma once

// What the column dialog's tests read and press in it: its lists and buttons by name.
#include <QListWidget>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QtTest>
#include <utility>

#include "items/ItemTable.h"
#include "qt/QtText.h"
#include "table/DlgItemSelect.h"

inline QListWidget* List(CDlgItemSelect& d, const char* name) {
    return d.findChild<QListWidget*>(QString::fromLatin1(name));
}
inline QPushButton* Button(CDlgItemSelect& d, const char* name) {
    return d.findChild<QPushButton*>(QString::fromLatin1(name));
}
inline QStringList Texts(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}
inline QString LongName(int item) {
    return FromSjis(ItemLongName(item));
}
// Scrolls first because the click goes to a viewport point, which a row out of view does not have.
// With `twice`, the double-click follows a plain click on the same spot.
inline void ClickRow(QListWidget* list, int row, bool twice = false) {
    QListWidgetItem* item = list->item(row);
    list->scrollToItem(item);
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (twice) QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}
inline void Click(CDlgItemSelect& d, const char* name) {
    QPushButton* b = Button(d, name);
    // A failed check returns from this helper only: the failure is recorded, but the calling test
    // runs on.
    QVERIFY2(b->isEnabled(), name);
    QTest::mouseClick(b, Qt::LeftButton);
}
// The six buttons' enabled states as in the core tests: OK, 選択>>, 解除<<, 全て解除, ↑, ↓.
inline QString Buttons(CDlgItemSelect& d) {
    QString out;
    const std::pair<const char*, char> buttons[] = {{"okButton", 'O'},     {"addButton", 'S'},
                                                    {"removeButton", 'R'}, {"removeAllButton", 'A'},
                                                    {"upButton", 'U'},     {"downButton", 'D'}};
    // A disabled button leaves a dash in its place: --RA-D means remove, remove all and down are
    // enabled.
    for (auto [name, letter] : buttons) out += Button(d, name)->isEnabled() ? letter : '-';
    return out;
}
