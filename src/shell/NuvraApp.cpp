#include "shell/NuvraApp.h"

#include <QApplication>
#include <QMainWindow>

// Placeholder until the main window lands.
int RunApplication(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(QString::fromUtf8(" - ケバリオ for Nuvra"));
    w.show();
    return app.exec();
}
