/*
 * Tests the numeric conversions of vb_numbers. val reads the leading number of a text and never
 * throws, giving 0 for text that holds no number. round_half_even sends exact halves to the even
 * neighbour. cint and clng use that rounding and throw EngineError with the overflow number
 * outside their ranges. Each slot is a data-driven QtTest pair.
 */
#include "platform/vb_numbers.h"

#include <QTest>
#include <cmath>
#include <limits>

#include "platform/engine_error.h"

using namespace tobrin;

class VbNumbersTest : public QObject {
    Q_OBJECT

  private slots:
    void val_data();
    void val();
    void round_half_even_data();
    void round_half_even();
    void whole_number_ranges_data();
    void whole_number_ranges();
};

// val reads as far as the text still forms a number and ignores the rest: blanks inside the digits
// are skipped, a second point or a letter ends the number, and a lone or doubled sign gives 0.
void VbNumbersTest::val_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("counter text 12/345") << "12/345" << 12.0;
    QTest::newRow("not a number") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("leading blanks") << "  \t42" << 42.0;
    QTest::newRow("decimal then letters") << " 3.5x" << 3.5;
    QTest::newRow("negative") << "-7" << -7.0;
    QTest::newRow("plus sign") << "+8.25" << 8.25;
    QTest::newRow("sign alone") << "-" << 0.0;
    QTest::newRow("two signs") << "+-1" << 0.0;
    QTest::newRow("blanks inside are skipped") << "1 2 3" << 123.0;
    QTest::newRow("second point stops") << "1.2.3" << 1.2;
    QTest::newRow("point first") << ".5" << 0.5;
    QTest::newRow("exponent") << "1.5e3" << 1500.0;
    QTest::newRow("negative exponent") << "25E-1" << 2.5;
    // D works as an exponent letter like E, and an exponent with no digits after it is dropped,
    // leaving the mantissa.
    QTest::newRow("D exponent") << "2d2" << 200.0;
    QTest::newRow("exponent without digits") << "3e" << 3.0;
    QTest::newRow("exponent sign without digits") << "3e+x" << 3.0;
    QTest::newRow("hex") << "&H1F" << 31.0;
    // &HFFFF fits in 16 bits and is read as a signed 16-bit pattern, giving −1; &H10000 needs more
    // bits and stays positive.
    QTest::newRow("hex 16-bit pattern") << "&HFFFF" << -1.0;
    QTest::newRow("hex 32-bit") << "&H10000" << 65536.0;
    QTest::newRow("octal") << "&O17" << 15.0;
    QTest::newRow("ampersand alone") << "&" << 0.0;
    QTest::newRow("full-width digits are not read") << "１２" << 0.0;
    // Overflow gives infinity and underflow gives 0; neither throws.
    QTest::newRow("beyond double") << "1e999" << std::numeric_limits<double>::infinity();
    QTest::newRow("below double") << "1e-999" << 0.0;
}

void VbNumbersTest::val() {
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(tobrin::val(text), expected);
}

void VbNumbersTest::round_half_even_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    // Exact halves go to the even neighbour on both sides of zero: 0.5 and −0.5 give 0, 2.5 and
    // −2.5 give ±2.
    QTest::newRow("0.5") << 0.5 << 0.0;
    QTest::newRow("1.5") << 1.5 << 2.0;
    QTest::newRow("2.5") << 2.5 << 2.0;
    QTest::newRow("3.5") << 3.5 << 4.0;
    QTest::newRow("-0.5") << -0.5 << 0.0;
    QTest::newRow("-1.5") << -1.5 << -2.0;
    QTest::newRow("-2.5") << -2.5 << -2.0;
    QTest::newRow("below half") << 2.4999999 << 2.0;
    QTest::newRow("above half") << 2.5000001 << 3.0;
    QTest::newRow("negative above half") << -2.6 << -3.0;
    QTest::newRow("whole") << 7.0 << 7.0;
    // This is 2^52 + 1, at a size where every double is already whole, so it must come back
    // unchanged.
    QTest::newRow("large") << 4503599627370497.0 << 4503599627370497.0;
    // 1250 / 20 = 62.5, which rounds to the even 62.
    QTest::newRow("progress step 1250/20") << 1250.0 / 20 << 62.0;
}

void VbNumbersTest::round_half_even() {
    QFETCH(double, value);
    QFETCH(double, expected);
    QCOMPARE(tobrin::round_half_even(value), expected);
}

// cint and clng round halves to even and raise error 6 outside their ranges.
void VbNumbersTest::whole_number_ranges_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("is_long");
    QTest::addColumn<qint64>("expected");
    QTest::addColumn<bool>("overflow");
    QTest::newRow("cint halves to even") << 2.5 << false << qint64(2) << false;
    QTest::newRow("cint top") << 32767.4 << false << qint64(32767) << false;
    // 32767.5 rounds to the even 32768, one past the cint top, so it overflows even though the
    // value itself is below 32768.
    QTest::newRow("cint top rounds over") << 32767.5 << false << qint64(0) << true;
    // −32768.5 rounds to the even −32768, which is still in range.
    QTest::newRow("cint bottom half to even") << -32768.5 << false << qint64(-32768) << false;
    QTest::newRow("cint below") << -32769.0 << false << qint64(0) << true;
    QTest::newRow("cint NaN") << std::nan("") << false << qint64(0) << true;
    QTest::newRow("clng top") << 2147483647.0 << true << qint64(2147483647) << false;
    // 2147483647.5 rounds to the even 2147483648, one past the clng top.
    QTest::newRow("clng over") << 2147483647.5 << true << qint64(0) << true;
    QTest::newRow("clng bottom") << -2147483648.4 << true << qint64(-2147483648LL) << false;
    QTest::newRow("clng below") << -2147483649.0 << true << qint64(0) << true;
    QTest::newRow("clng infinity")
        << std::numeric_limits<double>::infinity() << true << qint64(0) << true;
    QTest::newRow("clng halves to even") << -3.5 << true << qint64(-4) << false;
}

void VbNumbersTest::whole_number_ranges() {
    QFETCH(double, value);
    QFETCH(bool, is_long);
    QFETCH(qint64, expected);
    QFETCH(bool, overflow);
    try {
        // Both results are widened to qint64 so one expected column serves both functions. A row
        // that expects overflow but returns fails at QVERIFY2; a thrown EngineError must be
        // expected and must carry the overflow number.
        const qint64 result = is_long ? qint64(clng(value)) : qint64(cint(value));
        QVERIFY2(!overflow, "overflow expected");
        QCOMPARE(result, expected);
    } catch (const EngineError& e) {
        QVERIFY2(overflow, qPrintable(e.description()));
        QCOMPARE(e.number(), error_number::overflow);
    }
}

QTEST_GUILESS_MAIN(VbNumbersTest)
#include "vb_numbers_test.moc"
