// The yardstick of start-up: a bare Qt Widgets window, shown, grabbed at its first paint and
// saved as kebario's KEBARIO_SCREENSHOT does. bare_window OUT.png
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

struct FirstPaint : QObject {
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            o->removeEventFilter(this);
            QTimer::singleShot(0, [o] {
                static_cast<QWidget*>(o)->grab().save(QApplication::arguments().value(1));
                QApplication::quit();
            });
        }
        return false;
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(640, 460);
    FirstPaint watcher;
    window.installEventFilter(&watcher);
    window.show();
    return app.exec();
}
