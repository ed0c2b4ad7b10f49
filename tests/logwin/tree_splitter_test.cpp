// The folder tree's edge: where a press starts a drag, where the sizing arrow shows, and
// the width a drag gives the tree.
#include "logwin/tree_splitter.h"

#include <QtTest>

using namespace tobrin;

// Table-driven checks of the splitter's functions: each row gives an input and the expected
// result, with the tree width fixed at 1800 twips.
class TreeSplitterTest : public QObject {
    Q_OBJECT
  private slots:
    void zones_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<bool>("drag");
        QTest::addColumn<bool>("arrow");
        // A tree 1800 twips wide: the grip is the last 150 twips, the arrow 150 to 110 in.
        QTest::newRow("inside") << 1000.0 << false << false;
        // 1650 is 1800 − 150, and this row expects no drag there, so the grip starts strictly past
        // it.
        QTest::newRow("grip's inner edge") << 1650.0 << false << false;
        QTest::newRow("just in the grip") << 1651.0 << true << true;
        // 1690 is 110 twips from the edge, and this row expects no arrow there, so the arrow
        // covers only 1651 to 1689.
        QTest::newRow("arrow's outer edge") << 1690.0 << true << false;
        QTest::newRow("edge") << 1799.0 << true << false;
        // A press past the tree's width still expects a drag.
        QTest::newRow("beyond the tree") << 1900.0 << true << false;
    }
    void zones() {
        QFETCH(double, x);
        QFETCH(bool, drag);
        QFETCH(bool, arrow);
        QCOMPARE(tree_splitter::press_starts_drag(x, 1800), drag);
        QCOMPARE(tree_splitter::shows_sizing_arrow(x, 1800), arrow);
    }

    void dragged_width_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("window_width");
        QTest::addColumn<double>("width");
        // Widths run from 600 up to the window width minus 600, so a window of 11220 gives an
        // upper limit of 10620.
        QTest::newRow("free") << 3000.0 << 11220.0 << 3000.0;
        QTest::newRow("below 600") << 300.0 << 11220.0 << 600.0;
        QTest::newRow("left of the window") << -200.0 << 11220.0 << 600.0;
        QTest::newRow("exactly 600 from the right") << 10620.0 << 11220.0 << 10620.0;
        QTest::newRow("within 600 of the right") << 10900.0 << 11220.0 << 10620.0;
        // A window of 1000 gives an upper limit of 400, below the 600 floor, and the expected
        // width follows the upper limit.
        QTest::newRow("both limits: the right wins") << 500.0 << 1000.0 << 400.0;
        // A window of 500 gives an upper limit of −100, and this row expects 0 rather than a
        // negative width.
        QTest::newRow("window narrower than 600") << 100.0 << 500.0 << 0.0;
    }
    void dragged_width() {
        QFETCH(double, x);
        QFETCH(double, window_width);
        QFETCH(double, width);
        QCOMPARE(tree_splitter::dragged_width(x, window_width), width);
    }
};

QTEST_GUILESS_MAIN(TreeSplitterTest)
#include "tree_splitter_test.moc"
