/*
 * Builds the band's two drop-down lists and its text box at fixed places on the page. The lists
 * start empty; whoever fills them reaches them through the bar's accessors.
 */
#include "shell/RaceChoiceBar.h"

#include <QComboBox>
#include <QLineEdit>

namespace {
// The page owns the list as its Qt parent, so the bar keeps a plain pointer and must not delete
// it.
QComboBox* MakeList(QWidget* page, const char* name, QRect box, const QString& prompt,
                    const QString& tip) {
    auto* list = new QComboBox(page);
    list->setObjectName(QString::fromLatin1(name));
    list->setEditable(false);
    // The height in the layout is the list's opened height; closed it is one line.
    list->setGeometry(box.x(), box.y(), box.width(), list->sizeHint().height());
    list->setMaxVisibleItems(12);
    list->setStatusTip(prompt);
    list->setToolTip(tip);
    return list;
}
}  // namespace

CRaceChoiceBar::CRaceChoiceBar(QWidget* parent)
    : CDialogBar(QStringLiteral("ﾚｰｽ選択"), 503, 17, 27, parent) {
    setObjectName(QStringLiteral("raceChoiceBar"));
    // MakeList uses only the position and width of this box, so changing the 59 does not alter the
    // closed list.
    venueList_ = MakeList(Page(), "venueList", Place(3, 1, 52, 59),
                          QStringLiteral("開催場所を選択して下さい"), QStringLiteral("開催場所"));
    raceList_ = MakeList(Page(), "raceList", Place(59, 1, 36, 59),
                         QStringLiteral("レース番号を選択して下さい"), QStringLiteral("ﾚｰｽ番号"));
    raceName_ = AddTextBox("raceName", Place(101, 2, 247, 13), QStringLiteral("ﾚｰｽ名表示"),
                           QStringLiteral("ﾚｰｽ名"));
}
