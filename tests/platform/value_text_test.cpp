// The one text form of a field value that bound boxes, data sheet cells and text fields use.
#include <QtTest>

#include "platform/dates.h"
#include "platform/value_text.h"

using namespace tobrin;

class ValueTextTest : public QObject {
    Q_OBJECT
  private slots:
    void forms_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        // An invalid QVariant and a null QString both give empty text.
        QTest::newRow("no value") << QVariant() << "";
        QTest::newRow("Null text") << QVariant(QMetaType::fromType<QString>()) << "";
        // The hour has no leading zero while minutes and seconds have two digits; a date-time
        // exactly at midnight drops the time part.
        QTest::newRow("date and time") << QVariant(make_date(1999, 5, 12, 9, 5, 0))
                                       << "1999/05/12 9:05:00";
        QTest::newRow("midnight shows the day only") << QVariant(make_date(1999, 5, 12))
                                                     << "1999/05/12";
        QTest::newRow("a date alone") << QVariant(QDate(2001, 2, 3)) << "2001/02/03";
        // Booleans give the words True and False, reals give their shortest form (0.1) or exponent
        // form (1e+20), and text comes back unchanged, blanks and CR LF included.
        QTest::newRow("yes") << QVariant(true) << "True";
        QTest::newRow("no") << QVariant(false) << "False";
        QTest::newRow("real") << QVariant(0.1) << "0.1";
        QTest::newRow("large real") << QVariant(1e20) << "1e+20";
        QTest::newRow("whole number") << QVariant(qint64(-42)) << "-42";
        QTest::newRow("text as it is") << QVariant(QStringLiteral(" 題名\r\n")) << " 題名\r\n";
    }
    void forms() {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(value_text(value), text);
    }
};

QTEST_GUILESS_MAIN(ValueTextTest)
#include "value_text_test.moc"
