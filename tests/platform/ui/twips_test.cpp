// Twips to pixels at the widget boundary.
#include "platform/ui/twips.h"

#include <QtTest>

using namespace tobrin;

class TwipsTest : public QObject {
    Q_OBJECT
  private slots:
    void converts_lengths_data();
    void converts_lengths();
    void neighbouring_rectangles_stay_flush_data();
    void neighbouring_rectangles_stay_flush();
};

void TwipsTest::converts_lengths_data() {
    QTest::addColumn<double>("dpi");
    QTest::addColumn<double>("twips");
    QTest::addColumn<int>("pixels");

    // At 96 dpi a pixel is 1440 / 96 = 15 twips, so 9480 twips is 632 pixels; 37.5 twips is 2.5
    // pixels and 52.5 twips is 3.5 pixels, which round to the even neighbours 2 and 4.
    QTest::newRow("96 dpi: 15 twips a pixel") << 96.0 << 9480.0 << 632;
    QTest::newRow("144 dpi: 10 twips a pixel") << 144.0 << 9480.0 << 948;
    QTest::newRow("half a pixel goes to even (2.5)") << 96.0 << 37.5 << 2;
    QTest::newRow("half a pixel goes to even (3.5)") << 96.0 << 52.5 << 4;
    QTest::newRow("negative") << 96.0 << -1200.0 << -80;
}

void TwipsTest::converts_lengths() {
    QFETCH(double, dpi);
    QFETCH(double, twips);
    QFETCH(int, pixels);
    QCOMPARE(twips_to_pixels(twips, dpi), pixels);
    // The reverse conversion is checked only when twips × dpi is a multiple of 1440, so the pixel
    // count is exact. For example, 9480 × 96 = 910080 = 632 × 1440, while 37.5 × 96 = 3600 leaves
    // 720, so the half-pixel rows skip it.
    if (std::fmod(twips * dpi, 1440.0) == 0) QCOMPARE(pixels_to_twips(pixels, dpi), twips);
}

void TwipsTest::neighbouring_rectangles_stay_flush_data() {
    QTest::addColumn<double>("dpi");
    QTest::addColumn<QRect>("left");
    QTest::addColumn<QRect>("right");

    // At 110 dpi a pixel is 13.09 twips: converting sizes on their own would open or close
    // a gap between the tree and the band.
    QTest::newRow("tree and band, 110 dpi")
        << 110.0 << QRect(0, 420, 1800, 5100) << QRect(1800, 360, 9420, 1215);
    // At 96 dpi both edges fall on whole pixels (1800 twips is 120 pixels), so this row checks the
    // exact case beside the 110 dpi one.
    QTest::newRow("tree and band, 96 dpi")
        << 96.0 << QRect(0, 420, 1800, 5100) << QRect(1800, 360, 9420, 1215);
    // The right rectangle starts where the left one ends (7 + 1003 = 1010), with widths that do
    // not divide evenly into pixels.
    QTest::newRow("odd widths, 120 dpi")
        << 120.0 << QRect(7, 0, 1003, 10) << QRect(1010, 0, 997, 10);
}

void TwipsTest::neighbouring_rectangles_stay_flush() {
    QFETCH(double, dpi);
    QFETCH(QRect, left);
    QFETCH(QRect, right);
    // Rectangles must be converted edge by edge: the left edge of a is the converted x, and the
    // right edge of b is the converted x + width. A shared twip edge such as 1800 then maps to the
    // same pixel on both sides, and no gap or overlap opens.
    const QRect a = twips_to_pixels(left, dpi);
    const QRect b = twips_to_pixels(right, dpi);
    QCOMPARE(a.x() + a.width(), b.x());
    QCOMPARE(a.x(), twips_to_pixels(left.x(), dpi));
    QCOMPARE(b.x() + b.width(), twips_to_pixels(right.x() + right.width(), dpi));
}

QTEST_APPLESS_MAIN(TwipsTest)
#include "twips_test.moc"
