// The line ends of a message body: shown with single breaks, stored with CR LF, whatever
// the box or the old body held.
#include "logwin/body_line_ends.h"

#include <QtTest>

using namespace tobrin;

class BodyLineEndsTest : public QObject {
    Q_OBJECT
  private slots:
    void line_ends_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        QTest::newRow("one line") << "body"
                                  << "body"
                                  << "body";
        QTest::newRow("as a box gives it") << "a\nb\n"
                                           << "a\nb\n"
                                           << "a\r\nb\r\n";
        QTest::newRow("as a capture stores it") << "a\r\nb\r\n"
                                                << "a\nb\n"
                                                << "a\r\nb\r\n";
        QTest::newRow("a mix") << "a\r\nb\nc\rd"
                               << "a\nb\nc\nd"
                               << "a\r\nb\r\nc\r\nd";
        QTest::newRow("empty lines kept") << "\n\r\n\r"
                                          << "\n\n\n"
                                          << "\r\n\r\n\r\n";
        QTest::newRow("CR before CR LF is two ends") << "a\r\r\nb"
                                                     << "a\n\nb"
                                                     << "a\r\n\r\nb";
    }
    void line_ends() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        QCOMPARE(shown_body(text), shown);
        QCOMPARE(stored_body(text), stored);
        // What a box shows of a stored body comes back as it was stored.
        QCOMPARE(stored_body(shown_body(stored)), stored);
        QCOMPARE(shown_body(stored), shown);
    }
};

QTEST_MAIN(BodyLineEndsTest)
#include "body_line_ends_test.moc"
