/*
 * Exercises the date functions: cdate reads free-form user text against a given today, and
 * storage_date_text and parse_storage_date convert to and from the fixed "yyyy-MM-dd HH:mm:ss"
 * form. date_text and format_date render display text, and date_parts splits a value into calendar
 * fields. Most cases are data-driven rows. Each cdate result is compared through its storage text,
 * so one string checks every field, and round trips tie each parser to its formatter.
 */
#include "platform/dates.h"

#include <QTest>

using namespace tobrin;

class DatesTest : public QObject {
    Q_OBJECT

  private slots:
    void cdate_data();
    void cdate();
    void date_text_data();
    void date_text();
    void format_date_data();
    void format_date();
    void storage_form_data();
    void storage_form();
    void parts_agree_with_the_calendar();
};

// Expected values are written in the storage form; "" means "not a date".
void DatesTest::cdate_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("expected");
    // A fixed today keeps the rows that omit the year independent of the real clock; rows that
    // need another year pass their own date.
    const QDate today(2024, 5, 6);

    QTest::newRow("y/m/d") << "1998/04/01" << today << "1998-04-01 00:00:00";
    QTest::newRow("y-m-d h:m:s") << "1998-04-01 12:34:56" << today << "1998-04-01 12:34:56";
    QTest::newRow("y/m/d h:m") << "1998/04/01 12:34" << today << "1998-04-01 12:34:00";
    QTest::newRow("blanks around") << "  1998/4/1 9:05 " << today << "1998-04-01 09:05:00";
    QTest::newRow("line ends around") << "\r\n1998/4/1\t9:05\r\n" << today << "1998-04-01 09:05:00";
    // Single-digit minutes and seconds are read as written, so "9:5:00" becomes 09:05:00.
    QTest::newRow("the program's own key form")
        << "1999/05/12 9:5:00" << today << "1999-05-12 09:05:00";
    QTest::newRow("the key form, a day the month lacks") << "1999/02/30 9:5:00" << today << "";
    QTest::newRow("the key form, three-digit year")
        << "0999/12/31 23:59:59" << today << "0999-12-31 23:59:59";
    // These rows show the two-digit window: 30 to 99 map into the 1900s and 00 to 29 into the
    // 2000s, so 98 gives 1998, 30 gives 1930 and 29 gives 2029; the one-digit 5 likewise gives
    // 2005.
    QTest::newRow("two-digit year 98") << "98/04/01 12:34" << today << "1998-04-01 12:34:00";
    QTest::newRow("two-digit year 30") << "30/1/1" << today << "1930-01-01 00:00:00";
    QTest::newRow("two-digit year 29") << "29/12/31" << today << "2029-12-31 00:00:00";
    QTest::newRow("two-digit year 00") << "00/02/29" << today << "2000-02-29 00:00:00";
    QTest::newRow("one-digit year") << "5/6/7" << today << "2005-06-07 00:00:00";
    // A three-digit year of 100 or more is kept as written, while the three-digit 099 row further
    // down is rejected rather than widened.
    QTest::newRow("year 100 as given") << "100/1/1" << today << "0100-01-01 00:00:00";
    QTest::newRow("m/d takes today's year") << "12/20 10:00" << today << "2024-12-20 10:00:00";
    QTest::newRow("m/d on another today") << "12/20" << QDate(1999, 1, 10) << "1999-12-20 00:00:00";
    QTest::newRow("m/d 2/29 in a leap year")
        << "2/29" << QDate(2024, 1, 1) << "2024-02-29 00:00:00";
    // A time without a date lands on 1899-12-30 in the storage text.
    QTest::newRow("time alone") << "9:05" << today << "1899-12-30 09:05:00";
    QTest::newRow("time with seconds") << "23:59:59" << today << "1899-12-30 23:59:59";
    QTest::newRow("midnight") << "1998/04/01 0:00:00" << today << "1998-04-01 00:00:00";
    QTest::newRow("PM") << "1998/04/01 1:05 PM" << today << "1998-04-01 13:05:00";
    // 12 AM maps to hour 0 and 12 PM to hour 12, and the AM/PM word matches in lower case as well
    // as upper case.
    QTest::newRow("12 AM is midnight") << "1998/04/01 12:00 am" << today << "1998-04-01 00:00:00";
    QTest::newRow("12 PM is noon") << "12:30 PM" << today << "1899-12-30 12:30:00";
    // The Japanese afternoon word may come before the time and adds twelve hours, as 9:05 becoming
    // 21:05 shows; Japanese date words, full-width digits and full-width separators are read like
    // their ASCII forms.
    QTest::newRow("午後 before") << "1998/04/01 午後 9:05" << today << "1998-04-01 21:05:00";
    QTest::newRow("年月日 時分秒") << "1998年4月1日 12時34分56秒" << today << "1998-04-01 12:34:56";
    QTest::newRow("月日 without year") << "4月1日" << today << "2024-04-01 00:00:00";
    QTest::newRow("full-width digits")
        << "１９９８／０４／０１　１２：３４" << today << "1998-04-01 12:34:00";

    // Each row from here on expects "", which the test slot treats as an empty optional from cdate
    // and false from is_date.
    QTest::newRow("month 13") << "1998/13/01" << today << "";
    QTest::newRow("2/30") << "1998/2/30" << today << "";
    QTest::newRow("2/29 in a common year") << "2/29" << QDate(2023, 1, 1) << "";
    QTest::newRow("1900 is no leap year") << "1900/2/29" << today << "";
    QTest::newRow("day 0") << "1998/4/0" << today << "";
    QTest::newRow("25:00") << "1998/04/01 25:00" << today << "";
    QTest::newRow("24:00") << "24:00" << today << "";
    QTest::newRow("minute 60") << "1998/04/01 12:60" << today << "";
    QTest::newRow("second 60") << "12:00:60" << today << "";
    QTest::newRow("13 PM") << "13:00 PM" << today << "";
    QTest::newRow("three-digit year below 100") << "099/1/1" << today << "";
    QTest::newRow("five-digit part") << "19980/1/1" << today << "";
    QTest::newRow("empty") << "" << today << "";
    QTest::newRow("blank") << "   " << today << "";
    QTest::newRow("word") << "abc" << today << "";
    QTest::newRow("number alone") << "1998" << today << "";
    QTest::newRow("hour without minutes") << "1998/04/01 12" << today << "";
    // Line breaks are trimmed only at the ends of the text; one inside the text makes the whole
    // value invalid.
    QTest::newRow("line end inside") << "1998/04/01\r\n12:34" << today << "";
    QTest::newRow("trailing text") << "1998/04/01 12:34 x" << today << "";
    QTest::newRow("dangling separator") << "1998/04/" << today << "";
    QTest::newRow("two words of the day") << "AM 9:00 PM" << today << "";
}

void DatesTest::cdate() {
    QFETCH(QString, text);
    QFETCH(QDate, today);
    QFETCH(QString, expected);
    // The optional is flattened to its storage text, or to an empty string when absent, so valid
    // and invalid rows compare the same way.
    const std::optional<QDateTime> value = tobrin::cdate(text, today);
    QCOMPARE(value ? storage_date_text(*value) : QString(), expected);
    // is_date must agree with cdate on every row: true exactly when a storage text is expected.
    QCOMPARE(is_date(text, today), !expected.isEmpty());
    // Every parsed value must carry the UTC time spec.
    if (value) QCOMPARE(value->timeSpec(), Qt::UTC);
}

void DatesTest::date_text_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("time without leading zero") << "1998/04/01 9:05"
                                               << "1998/04/01 9:05:00";
    QTest::newRow("afternoon") << "1998/04/01 12:34:56"
                               << "1998/04/01 12:34:56";
    // These rows show that date_text leaves the time out at exactly midnight and leaves the date
    // out on the 1899-12-30 day that a time alone is given.
    QTest::newRow("midnight shows the date only") << "1998/04/01 0:00"
                                                  << "1998/04/01";
    QTest::newRow("one second past midnight") << "1998/04/01 0:00:01"
                                              << "1998/04/01 0:00:01";
    QTest::newRow("time alone shows the time only") << "9:05"
                                                    << "9:05:00";
    QTest::newRow("two-digit year") << "98/4/1"
                                    << "1998/04/01";
}

void DatesTest::date_text() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const std::optional<QDateTime> value = tobrin::cdate(text, QDate(2024, 5, 6));
    QVERIFY(value);
    QCOMPARE(tobrin::date_text(*value), expected);
    // format_date with the named pattern "General Date" must give the same text as date_text.
    QCOMPARE(tobrin::format_date(*value, QStringLiteral("General Date")), expected);
    // The default text form reads back as the same value.
    QCOMPARE(tobrin::cdate(expected, QDate(2024, 5, 6)), value);
}

void DatesTest::format_date_data() {
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    const QDateTime morning = make_date(1998, 4, 1, 9, 5, 7);
    const QDateTime evening = make_date(2003, 11, 23, 21, 45, 0);
    // In these patterns n is the minute and m the month; single letters drop the leading zero, so
    // 09:05:07 renders as "9:5:07".
    QTest::newRow("h:n:ss morning") << morning << "yyyy/mm/dd h:n:ss"
                                    << "1998/04/01 9:5:07";
    QTest::newRow("h:n:ss evening") << evening << "yyyy/mm/dd h:n:ss"
                                    << "2003/11/23 21:45:00";
    QTest::newRow("without year") << morning << "/mm/dd h:n:ss"
                                  << "/04/01 9:5:07";
    QTest::newRow("hh:nn:ss") << morning << "hh:nn:ss"
                              << "09:05:07";
    QTest::newRow("short date") << evening << "yyyy/mm/dd"
                                << "2003/11/23";
    // Pattern letters are read without regard to case.
    QTest::newRow("upper-case letters") << morning << "YYYY/MM/DD"
                                        << "1998/04/01";
    QTest::newRow("two-digit year, m/d") << evening << "yy m/d"
                                         << "03 11/23";
    // Text between double quotes is copied into the result as it stands.
    QTest::newRow("quoted literal") << morning << "yyyy\"年\"m\"月\""
                                    << "1998年4月";
    // An invalid QDateTime formats as an empty string.
    QTest::newRow("invalid value") << QDateTime() << "yyyy/mm/dd"
                                   << "";
}

void DatesTest::format_date() {
    QFETCH(QDateTime, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(tobrin::format_date(value, pattern), expected);
}

void DatesTest::storage_form_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");
    QTest::newRow("full") << "1998-04-01 09:05:07" << make_date(1998, 4, 1, 9, 5, 7);
    QTest::newRow("date only") << "1998-04-01" << make_date(1998, 4, 1);
    // Either a space or a T may separate the date from the time.
    QTest::newRow("T between") << "1998-04-01T23:59:59" << make_date(1998, 4, 1, 23, 59, 59);
    QTest::newRow("year 100") << "0100-01-01 00:00:00" << make_date(100, 1, 1);
    QTest::newRow("2/30") << "1998-02-30 00:00:00" << QDateTime();
    QTest::newRow("hour 24") << "1998-04-01 24:00:00" << QDateTime();
    QTest::newRow("slashes") << "1998/04/01 00:00:00" << QDateTime();
    // The storage form requires two-digit fields, so a one-digit hour is refused even though cdate
    // reads one.
    QTest::newRow("one-digit hour") << "1998-04-01 9:05:07" << QDateTime();
    QTest::newRow("letters") << "1998-0a-01" << QDateTime();
    QTest::newRow("empty") << "" << QDateTime();
}

void DatesTest::storage_form() {
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    const std::optional<QDateTime> value = parse_storage_date(text);
    // A null expected QDateTime marks a row that must not parse; only valid rows go on to the
    // round-trip checks.
    QCOMPARE(value.has_value(), expected.isValid());
    if (!value) return;
    QCOMPARE(*value, expected);
    // Writing the value and reparsing it must give the same value, and the written form is always
    // 19 characters, with a time even for a date-only input.
    QCOMPARE(parse_storage_date(storage_date_text(*value)), value);
    QCOMPARE(storage_date_text(*value).size(), 19);
}

// The arithmetic that takes the parts of a date in one step against QDate and QTime, over
// the whole span of years, leap days and times around midnight included.
void DatesTest::parts_agree_with_the_calendar() {
    // Each step adds 89 days plus 3607 seconds, so the date and the time of day both shift. About
    // 9900 years, roughly 3.6 million days, divided by 89 gives some 40 600 samples.
    const QDateTime first = make_date(100, 1, 1);
    const QDateTime last = make_date(9999, 12, 31, 23, 59, 59);
    int checked = 0;
    for (QDateTime at = first; at <= last; at = at.addSecs(86'400LL * 89 + 3'607)) {
        const DateParts p = date_parts(at);
        QCOMPARE(QDate(p.year, p.month, p.day), at.date());
        QCOMPARE(QTime(p.hour, p.minute, p.second), at.time());
        ++checked;
    }
    // The count guards against the loop stopping early or never running.
    QVERIFY(checked > 40'000);
    // A value of another zone gives its own wall-clock time.
    const QDateTime offset(QDate(2000, 1, 1), QTime(23, 30, 5), Qt::OffsetFromUTC, 3600);
    // Fixed edge points: the last second of a leap day, 1 March 1900 after a February without a
    // leap day, both sides of 1 January 1970, the last second of year 9999, and a value one hour
    // ahead of UTC.
    for (const QDateTime& at :
         {make_date(2000, 2, 29, 23, 59, 59), make_date(1900, 3, 1),
          make_date(1969, 12, 31, 23, 59, 59), make_date(1970, 1, 1), last, offset}) {
        const DateParts p = date_parts(at);
        QCOMPARE(QDate(p.year, p.month, p.day), at.date());
        QCOMPARE(QTime(p.hour, p.minute, p.second), at.time());
    }
}

QTEST_GUILESS_MAIN(DatesTest)
#include "dates_test.moc"
