// Where the file chooser's guidance box goes: below its anchor, or above it near the
// bottom of the dialog.
#include "maint/guidance_placement.h"

#include <QtTest>

using namespace tobrin;

class GuidancePlacementTest : public QObject {
    Q_OBJECT

  private slots:
    void placement_data() {
        QTest::addColumn<QPoint>("anchor");
        QTest::addColumn<QPoint>("top_left");
        // A box 1000 × 300 twips in a dialog 4000 twips high.
        QTest::newRow("below, centred") << QPoint(2000, 1000) << QPoint(1500, 1360);
        QTest::newRow("exactly the inner height below") << QPoint(2000, 3640) << QPoint(1500, 4000);
        QTest::newRow("within 360 of the bottom: above")
            << QPoint(2000, 3641) << QPoint(1500, 3281);
        QTest::newRow("near the left edge") << QPoint(100, 500) << QPoint(-400, 860);
    }
    void placement() {
        QFETCH(QPoint, anchor);
        QFETCH(QPoint, top_left);
        QCOMPARE(guidance_top_left(anchor, QSize(1000, 300), 4000), top_left);
    }
};

QTEST_GUILESS_MAIN(GuidancePlacementTest)
#include "guidance_placement_test.moc"
