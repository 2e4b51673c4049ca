// Tool bars drawn tile by tile on the calling thread: the same pixels and the same size as Qt
// draws them whole, whatever their length and row. Qt's thread pool held to one thread until a
// window's first paint, and given back its own count after it.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QThreadPool>
#include <QToolBar>
#include <QtTest>

#include "qt/UiThreadFills.h"

namespace {

// A window of the given size with two rows of tool bars in the area, each with a label: the
// rows' bars draw different edge lines (the last row's double line).
struct BarWindow {
    QMainWindow window;
    QToolBar* first;
    QToolBar* second;

    BarWindow(QSize size, Qt::ToolBarArea area, bool tiled) {
        first = new QToolBar(&window);
        second = new QToolBar(&window);
        for (QToolBar* bar : {first, second}) {
            if (tiled) DrawToolBarOnUiThread(bar);
            bar->addWidget(new QLabel(QStringLiteral("ﾚｰｽ選択"), bar));
        }
        window.addToolBar(area, first);
        window.addToolBarBreak(area);
        window.addToolBar(area, second);
        window.setCentralWidget(new QWidget(&window));
        window.resize(size);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
};

QImage Shot(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

class TestUiThreadFills : public QObject {
    Q_OBJECT
  private slots:
    void sameAsDrawnWhole_data();
    void sameAsDrawnWhole();
    void poolGivenBackAfterTheFirstPaint();
};

void TestUiThreadFills::sameAsDrawnWhole_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("area");
    // Lengths under, at and just over a tile and a few tiles, and the main window's own.
    QTest::newRow("shorter than a tile") << QSize(60, 200) << int(Qt::TopToolBarArea);
    QTest::newRow("a tile") << QSize(64, 200) << int(Qt::TopToolBarArea);
    QTest::newRow("a tile and one") << QSize(65, 200) << int(Qt::TopToolBarArea);
    QTest::newRow("two tiles and two") << QSize(130, 200) << int(Qt::TopToolBarArea);
    QTest::newRow("the window's width") << QSize(797, 460) << int(Qt::TopToolBarArea);
    QTest::newRow("standing, tall") << QSize(300, 461) << int(Qt::LeftToolBarArea);
    QTest::newRow("at the bottom") << QSize(333, 200) << int(Qt::BottomToolBarArea);
}

void TestUiThreadFills::sameAsDrawnWhole() {
    QFETCH(QSize, size);
    QFETCH(int, area);
    BarWindow whole(size, Qt::ToolBarArea(area), false);
    BarWindow tiled(size, Qt::ToolBarArea(area), true);
    for (auto bar : {&BarWindow::first, &BarWindow::second}) {
        QToolBar* plain = whole.*bar;
        QToolBar* drawn = tiled.*bar;
        QCOMPARE(drawn->geometry(), plain->geometry());
        QCOMPARE(Shot(drawn), Shot(plain));
    }
}

void TestUiThreadFills::poolGivenBackAfterTheFirstPaint() {
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    QVERIFY(threads > 1 || QThread::idealThreadCount() == 1);
    QWidget window;
    window.resize(200, 100);
    OneFillThreadUntilPainted(&window);
    QCOMPARE(pool->maxThreadCount(), 1);
    // Not before the window has painted.
    QCoreApplication::processEvents();
    QCOMPARE(pool->maxThreadCount(), 1);
    window.show();
    QTRY_COMPARE(pool->maxThreadCount(), threads);
}

QTEST_MAIN(TestUiThreadFills)
#include "test_ui_thread_fills.moc"
