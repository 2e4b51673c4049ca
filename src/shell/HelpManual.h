#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

// Where the user guide that F1 opens is looked for.
struct ManualPlace {
    QString found;      // the first existing guide, empty when there is none
    QString installed;  // where an installation puts it, for the message when none is found
};

// programDir is the folder of the running program. Installed, the program is PREFIX/bin and
// the guide PREFIX/share/kebario/manual; a program run from its build tree takes the guide of
// its source tree, sourceManual.
ManualPlace FindManual(const QString& programDir, const QString& sourceManual);

// The guide of this program: FindManual for the running program and the source tree it was
// built from.
ManualPlace FindProgramManual();

// Hands the guide to open (the desktop's opener); when there is no guide or nothing opens it, a
// message box over parent says where it is. True when open took it.
bool OpenManual(const ManualPlace& manual, const std::function<bool(const QUrl&)>& open,
                QWidget* parent);

// The same for the service's home page (the configured address): when nothing opens it, a
// message box over parent gives the address to open by hand. True when open took it.
bool OpenHomePage(const QString& address, const std::function<bool(const QUrl&)>& open,
                  QWidget* parent);
