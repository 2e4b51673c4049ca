// The yardstick of start-up: a bare Qt Widgets window, shown and caught at its first paint as
// kebario's check hook does: writes the nanoseconds since KEBARIO_LAUNCH_NS to the file named by
// KEBARIO_FIRST_PAINT_OUT, saves the window to OUT.png when named, and quits.
// bare_window [OUT.png]
#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>

struct FirstPaint : QObject {
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            o->removeEventFilter(this);
            QTimer::singleShot(0, [o] {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                const char* launch = std::getenv("KEBARIO_LAUNCH_NS");
                const char* timing = std::getenv("KEBARIO_FIRST_PAINT_OUT");
                if (launch && timing && *timing) {
                    if (FILE* out = std::fopen(timing, "w")) {
                        std::fprintf(
                            out, "%lld\n",
                            now.tv_sec * 1'000'000'000LL + now.tv_nsec - std::atoll(launch));
                        std::fclose(out);
                    }
                }
                const QString picture = QApplication::arguments().value(1);
                if (!picture.isEmpty()) static_cast<QWidget*>(o)->grab().save(picture);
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
