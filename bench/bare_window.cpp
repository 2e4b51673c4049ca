// The yardstick of start-up: a bare Qt Widgets window, shown and caught at its first paint as
// kebario's check hook does: writes the nanoseconds since KEBARIO_LAUNCH_NS to the file named by
// KEBARIO_FIRST_PAINT_OUT, saves the window to OUT.png when named, and quits.
// With --japanese the window also shows the least Japanese text a Japanese program can: one
// menu title and one line in the toolkit's own font, so that the cost of Japanese text alone
// (fonts, fallback look-ups, shaping) can be told from the program's.
// bare_window [--japanese] [OUT.png]
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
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
                QStringList args = QApplication::arguments().mid(1);
                args.removeAll(QStringLiteral("--japanese"));
                const QString picture = args.value(0);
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
    if (QApplication::arguments().contains(QStringLiteral("--japanese"))) {
        window.menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
        window.setCentralWidget(new QLabel(QStringLiteral("馬名 ヨルキング 単勝ｵｯｽﾞ 3.3")));
    }
    FirstPaint watcher;
    window.installEventFilter(&watcher);
    window.show();
    return app.exec();
}
