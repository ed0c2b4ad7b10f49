/*
 * Checks quote_criteria through data-driven rows, each pairing an input text with the exact result
 * the function must return. The rows cover apostrophe doubling, cutting the text at the first
 * carriage return, and inputs that must pass through unchanged.
 */
#include "platform/criteria.h"

#include <QTest>

using namespace tobrin;

class CriteriaTest : public QObject {
    Q_OBJECT

  private slots:
    void quote_data();
    void quote();
};

void CriteriaTest::quote_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one apostrophe") << "it's"
                                    << "it''s";
    QTest::newRow("two in a row become four") << "''"
                                              << "''''";
    QTest::newRow("at both ends") << "'a'"
                                  << "''a''";
    // Only the text before the first CR survives, so the apostrophe in "more's" is dropped before
    // it could be doubled.
    QTest::newRow("cut at the first CR") << "it's\rmore's\r"
                                         << "it''s";
    QTest::newRow("CR LF") << "abc\r\ndef"
                           << "abc";
    QTest::newRow("CR first") << "\r'"
                              << "";
    // A lone line feed is no cut point: only CR truncates, and the apostrophe after the LF is
    // still doubled.
    QTest::newRow("LF alone is kept") << "a\nb'"
                                      << "a\nb''";
    QTest::newRow("full-width apostrophe untouched") << "ｉｔ’ｓ"
                                                     << "ｉｔ’ｓ";
    QTest::newRow("empty") << ""
                           << "";
}

void CriteriaTest::quote() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(quote_criteria(text), expected);
}

QTEST_GUILESS_MAIN(CriteriaTest)
#include "criteria_test.moc"
