// The step test's walk through a sample: the pieces it shows and the delimiter that opens
// each, by the same rules as log creation's cutting.
#include "format/format_walk.h"

#include <QtTest>

using namespace tobrin;

class FormatWalkTest : public QObject {
    Q_OBJECT
  private slots:
    void walks_pieces_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("start_marker");
        QTest::addColumn<QStringList>("delimiters");
        // Each expected piece as "delimiter:text".
        QTest::addColumn<QStringList>("pieces");

        // The text before the first "#" ("BBS") yields no piece, and each message's last piece
        // runs up to the next "#".
        QTest::newRow("three fields, two messages")
            << "BBS\r\n#1 a\r\nx\r\n#2 b\r\ny\r\n"
            << "" << QStringList{"#", " ", "{ENTER}"}
            << QStringList{"1:1", "2:a", "3:\nx\r\n", "1:2", "2:b", "3:\ny\r\n"};
        // "#0 z" lies before the "--" marker, so the walk starts cutting only after it.
        QTest::newRow("start marker skips the head")
            << "#0 z\r\n--\r\n#1 a\r\n"
            << "--" << QStringList{"#", " "} << QStringList{"1:1", "2:a\r\n"};
        QTest::newRow("start marker missing: cut from the start")
            << "#1 a\r\n"
            << "==" << QStringList{"#", " "} << QStringList{"1:1", "2:a\r\n"};
        QTest::newRow("no 区切り1 in the text: nothing")
            << "plain text\r\n"
            << "" << QStringList{"#", " "} << QStringList{};
        QTest::newRow("empty 区切り1: nothing") << "#1 a"
                                                << "" << QStringList{"", " "} << QStringList{};
        // The empty 区切り3 ends the cycle at two delimiters, so ";" is never used and stays inside
        // the second piece, "a;b".
        QTest::newRow("gap: delimiters after it unused")
            << "#1 a;b#2 c;d"
            << "" << QStringList{"#", " ", "", ";"} << QStringList{"1:1", "2:a;b", "1:2", "2:c;d"};
        // After "#2", the "|" that would close the cycle is never reached. The walk therefore
        // stops after "1:2" and does not show "b".
        QTest::newRow("cycle broken off mid-message ends the walk")
            << "#1 a|x#2 b"
            << "" << QStringList{"#", " ", "|"} << QStringList{"1:1", "2:a", "3:x", "1:2"};
    }
    void walks_pieces() {
        QFETCH(QString, text);
        QFETCH(QString, start_marker);
        QFETCH(QStringList, delimiters);
        QFETCH(QStringList, pieces);
        std::array<QString, 7> d;
        // Delimiter positions beyond the given list stay as empty strings in the seven-slot array.
        for (int k = 0; k < delimiters.size(); ++k) d[k] = delimiters[k];
        FormatWalk walk(text, start_marker, d);
        QStringList got;
        // Each piece carries the number of the delimiter that opens it, as shown in the expected
        // rows ("1:", "2:"), together with its start and length in the text.
        while (const auto piece = walk.next())
            got.append(QStringLiteral("%1:%2")
                           .arg(piece->delimiter)
                           .arg(text.mid(piece->start, piece->length)));
        QCOMPARE(got, pieces);
        QVERIFY(!walk.next());  // ended stays ended
    }
};

QTEST_APPLESS_MAIN(FormatWalkTest)
#include "format_walk_test.moc"
