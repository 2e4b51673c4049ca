#pragma once

// What the composite sort dialog's tests read and press in it: its lists and ticks by level.
#include <QCheckBox>
#include <QComboBox>
#include <QString>
#include <QtTest>
#include <vector>

#include "document/NuvraDoc.h"
#include "race/SortDlg.h"

inline QComboBox* List(CSortDlg* d, int level) {
    return d->findChild<QComboBox*>(QStringLiteral("sortList%1").arg(level));
}
inline QCheckBox* Tick(CSortDlg* d, int level) {
    return d->findChild<QCheckBox*>(QStringLiteral("ascending%1").arg(level));
}
// Chooses an entry with the arrow keys, as a user without a mouse does.
inline void ChooseByKeys(QComboBox* list, const QString& text) {
    const int target = list->findText(text);
    QVERIFY2(target >= 0, qPrintable(text));
    list->setFocus();
    while (list->currentIndex() != target)
        QTest::keyClick(list, list->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
}

// The sort keys of one item down the race's rows, in their order.
inline std::vector<int> SortKeyColumn(const CNuvraDoc& doc, int item) {
    std::vector<int> values;
    for (int row = 0; row < static_cast<int>(doc.Rows().size()); ++row)
        values.push_back(doc.ItemSortKey(row, item));
    return values;
}
