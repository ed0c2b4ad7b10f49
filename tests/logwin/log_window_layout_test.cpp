// The Log window's layout arithmetic in twips.
#include "logwin/log_window_layout.h"

#include <QtTest>

using namespace tobrin;

namespace {

// The band's values the layout moves or sizes, in the order of band_value_names.
using BandValues = QList<int>;

// These labels appear only in failure messages. Index i names the value at index i of band_values,
// so the two lists must change together.
const char* const band_value_names[] = {"Data1 left",      "CountText left", "Label1 left",
                                        "Combo1 width",    "Text2(0) width", "Text2(1) left",
                                        "Text2(1) width",  "Text2(2) width", "Option2(1) left",
                                        "Option2(3) left", "Text2(3) left",  "Text2(3) width"};

// Reads the twelve values the layout can change from a band, so that each data row can list them
// as plain numbers.
BandValues band_values(const BandLayout& band) {
    return {band.data1.x(),        band.count_text.x(),   band.label1.x(),
            band.combo1.width(),   band.text2[0].width(), band.text2[1].x(),
            band.text2[1].width(), band.text2[2].width(), band.option2[1].x(),
            band.option2[3].x(),   band.text2[3].x(),     band.text2[3].width()};
}

}  // namespace

class LogWindowLayoutTest : public QObject {
    Q_OBJECT
  private slots:
    void places_regions_and_band_data();
    void places_regions_and_band();
    void keeps_what_it_does_not_name();
};

void LogWindowLayoutTest::places_regions_and_band_data() {
    QTest::addColumn<double>("window_width");
    QTest::addColumn<double>("window_height");
    QTest::addColumn<bool>("tree_visible");
    QTest::addColumn<double>("tree_width");
    QTest::addColumn<QRect>("frame1");
    QTest::addColumn<QRect>("body");
    QTest::addColumn<int>("tree_height");
    QTest::addColumn<BandValues>("band");

    // The designed band: 9420 wide beside a tree of 1800.
    QTest::newRow("band 9420 reproduces the design")
        << 11220.0 << 7065.0 << true << 1800.0 << QRect(1800, 360, 9420, 1215)
        << QRect(1800, 1560, 9420, 5505) << 6645
        << BandValues{8220, 8210, 8230, 3200, 1260, 2850, 1260, 3200, 2190, 4140, 4950, 3200};
    // This window is 1000 twips wider than the design. Data1, CountText and Label1 move right by
    // 1000. Combo1, Text2(2) and Text2(3) grow by 500, and Option2(3) and Text2(3) move by 500.
    // Text2(0) and Text2(1) grow by 250, and Text2(1) and Option2(1) move by 250.
    QTest::newRow("band 10420: e = 250")
        << 12220.0 << 7065.0 << true << 1800.0 << QRect(1800, 360, 10420, 1215)
        << QRect(1800, 1560, 10420, 5505) << 6645
        << BandValues{9220, 9210, 9230, 3700, 1510, 3100, 1510, 3700, 2440, 4640, 5450, 3700};
    // With the tree hidden, the frame spans the whole 11220, which is 1800 more than the design.
    // The shifts are therefore 1800, 900 and 450; for example, Data1 left is 8220 + 1800 = 10020.
    QTest::newRow("tree hidden: the band starts at the left edge")
        << 11220.0 << 7065.0 << false << 1800.0 << QRect(0, 360, 11220, 1215)
        << QRect(0, 1560, 11220, 5505) << 6645
        << BandValues{10020, 10010, 10030, 4100, 1710, 3300, 1710, 4100, 2640, 5040, 5850, 4100};
    // The band width is clamped to 0, and the offsets come from 0 - 9420. Data1 left is 8220 -
    // 9420 = -1200, and Text2(1) left is 2850 - 9420 / 4 = 495. Lefts may go negative, while
    // widths such as Combo1's 3200 - 4710 stop at 0.
    QTest::newRow("window narrower than the tree: widths 0")
        << 1000.0 << 7065.0 << true << 1800.0 << QRect(1800, 360, 0, 1215)
        << QRect(1800, 1560, 0, 5505) << 6645
        << BandValues{-1200, -1210, -1190, 0, 0, 495, 0, 0, -165, 0, 240, 0};
    // W = 9421: b, c and d are x.5 and go to the even neighbour, not up.
    QTest::newRow("halves round to even")
        << 11221.0 << 7065.0 << true << 1800.0 << QRect(1800, 360, 9421, 1215)
        << QRect(1800, 1560, 9421, 5505) << 6645
        << BandValues{8221, 8211, 8231, 3200, 1260, 2850, 1260, 3200, 2190, 4140, 4950, 3200};
    // Each height is the window height less its top. The body's 1000 - 1560 stops at 0, and the
    // tree's 1000 - 420 gives 580. The band values equal those of the first row.
    QTest::newRow("window shorter than the body's top: heights 0")
        << 11220.0 << 1000.0 << true << 1800.0 << QRect(1800, 360, 9420, 1215)
        << QRect(1800, 1560, 9420, 0) << 580
        << BandValues{8220, 8210, 8230, 3200, 1260, 2850, 1260, 3200, 2190, 4140, 4950, 3200};
}

void LogWindowLayoutTest::places_regions_and_band() {
    QFETCH(double, window_width);
    QFETCH(double, window_height);
    QFETCH(bool, tree_visible);
    QFETCH(double, tree_width);
    QFETCH(QRect, frame1);
    QFETCH(QRect, body);
    QFETCH(int, tree_height);
    QFETCH(BandValues, band);

    const LogWindowLayout layout =
        layout_log_window({window_width, window_height, tree_visible, tree_width});

    QCOMPARE(layout.frame1, frame1);
    QCOMPARE(layout.rich_text_box1, body);
    QCOMPARE(layout.dbgrid1, body);
    // The tree keeps its given width and starts at 420. The toolbar spans the window at a fixed
    // height of 465.
    QCOMPARE(layout.tree_view1, QRect(0, 420, int(tree_width), tree_height));
    QCOMPARE(layout.toolbar1, QRect(0, 0, int(window_width), 465));

    const BandValues got = band_values(layout.band);
    // Equal sizes let the loop index both lists and band_value_names alike.
    QCOMPARE(got.size(), band.size());
    for (int i = 0; i < got.size(); ++i) {
        // Values are compared one by one, so a failure names the value that came out wrong instead
        // of printing two whole lists.
        if (got[i] != band[i])
            QFAIL(qPrintable(QStringLiteral("%1: %2, expected %3")
                                 .arg(QLatin1String(band_value_names[i]))
                                 .arg(got[i])
                                 .arg(band[i])));
    }
    // The three right-hand header fields move together.
    for (int i = 4; i <= 5; ++i) {
        QCOMPARE(layout.band.option2[i].x(), layout.band.option2[3].x());
        QCOMPARE(layout.band.text2[i].x(), layout.band.text2[3].x());
        QCOMPARE(layout.band.text2[i].width(), layout.band.text2[3].width());
    }
}

void LogWindowLayoutTest::keeps_what_it_does_not_name() {
    const LogWindowDesign& design = log_window_design();
    // Both the window and the tree are larger than the design, so anything the layout moves
    // wrongly would differ here.
    const LogWindowLayout layout = layout_log_window({15000.0, 9000.0, true, 2500.0});
    const BandLayout& got = layout.band;
    const BandLayout& designed = design.band;

    // The left column keeps its edge; every control keeps its top and height.
    QCOMPARE(got.label3, designed.label3);
    QCOMPARE(got.option2[0], designed.option2[0]);
    QCOMPARE(got.option2[2], designed.option2[2]);
    QCOMPARE(got.text2[0].x(), designed.text2[0].x());
    QCOMPARE(got.text2[2].x(), designed.text2[2].x());
    QCOMPARE(got.combo1.x(), designed.combo1.x());
    const QRect pairs[][2] = {{got.combo1, designed.combo1},
                              {got.data1, designed.data1},
                              {got.count_text, designed.count_text},
                              {got.label1, designed.label1}};
    for (const auto& pair : pairs) {
        QCOMPARE(pair[0].y(), pair[1].y());
        QCOMPARE(pair[0].height(), pair[1].height());
    }
    // For the six Text2 and Option2 controls, only x may change, plus the width for Text2.
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(got.text2[i].y(), designed.text2[i].y());
        QCOMPARE(got.text2[i].height(), designed.text2[i].height());
        QCOMPARE(got.option2[i].y(), designed.option2[i].y());
        QCOMPARE(got.option2[i].width(), designed.option2[i].width());
    }
    // Data1 moves with the right edge but keeps its width.
    QCOMPARE(got.data1.width(), designed.data1.width());
    // Frame1 changes only its left edge and its width.
    QCOMPARE(layout.frame1.y(), design.frame1.y());
    QCOMPARE(layout.frame1.height(), design.frame1.height());
}

QTEST_APPLESS_MAIN(LogWindowLayoutTest)
#include "log_window_layout_test.moc"
