#include "shell/RaceInfoBar.h"

#include <QLineEdit>

CRaceInfoBar::CRaceInfoBar(QWidget* parent)
    : CDialogBar(QStringLiteral("ﾚｰｽ情報"), 323, 16, 27, parent) {
    setObjectName(QStringLiteral("raceInfoBar"));
    trackBox_ = AddTextBox("trackBox", Place(2, 2, 77, 12), QStringLiteral("ﾄﾗｯｸ情報表示"),
                           QStringLiteral("ﾄﾗｯｸ情報"));
    conditionsBox_ = AddTextBox("conditionsBox", Place(87, 2, 226, 12),
                                QStringLiteral("ﾚｰｽ条件表示"), QStringLiteral("ﾚｰｽ条件"));
}
