// A window centred over another: the arithmetic, and no negative place.
#include "platform/ui/window_placement.h"

#include <QtTest>

using namespace tobrin;

class WindowPlacementTest : public QObject {
    Q_OBJECT
  private slots:
    // Each coordinate is over's origin plus half the leftover room. For example, 100 + (800 − 400)
    // / 2 = 300 and 50 + (600 − 200) / 2 = 250; (101 − 50) / 2 = 25.5 truncates to 25.
    void centred_position_data() {
        QTest::addColumn<QRect>("over");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("position");
        QTest::newRow("inside") << QRect(100, 50, 800, 600) << QSize(400, 200) << QPoint(300, 250);
        QTest::newRow("odd halves truncate")
            << QRect(0, 0, 101, 101) << QSize(50, 50) << QPoint(25, 25);
        // Both coordinates would be negative (10 − 137 and 10 − 31) and each is raised to 0 on its
        // own.
        QTest::newRow("smaller window: 0, never negative")
            << QRect(10, 10, 200, 100) << QSize(474, 162) << QPoint(0, 0);
        // Only x is raised: 0 + (200 − 300) / 2 = −50 becomes 0, while y stays 300 + (400 − 100) /
        // 2 = 450.
        QTest::newRow("left only negative")
            << QRect(0, 300, 200, 400) << QSize(300, 100) << QPoint(0, 450);
    }
    void centred_position() {
        QFETCH(QRect, over);
        QFETCH(QSize, size);
        QFETCH(QPoint, position);
        QCOMPARE(tobrin::centred_position(over, size), position);
    }
};

QTEST_GUILESS_MAIN(WindowPlacementTest)
#include "window_placement_test.moc"
