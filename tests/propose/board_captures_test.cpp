// The board captures the proposer is tested on: each, imported with the format written for
// it by hand, stores exactly the messages it was generated from.
#include <QtTest>

#include "propose/board_import.h"

using namespace tobrin;
using namespace tobrin::test;

// The metatype declaration lets BoardCapture be a QTest data column.
Q_DECLARE_METATYPE(tobrin::test::BoardCapture)

class BoardCapturesTest : public QObject {
    Q_OBJECT

  private slots:
    void handwritten_format_stores_every_message_data() {
        QTest::addColumn<BoardCapture>("capture");
        // There is one row per board of all_boards, named by its short name.
        for (const BoardCapture& c : all_boards()) QTest::newRow(qPrintable(c.board)) << c;
    }

    void handwritten_format_stores_every_message() {
        QFETCH(BoardCapture, capture);
        // The captures are kept between 20 and 200 messages; all_boards builds 24, 60, 120, 37 and
        // 200.
        QVERIFY(capture.messages.size() >= 20 && capture.messages.size() <= 200);
        // The hand-written format must import without prompts, stopping or lost messages.
        const BoardImport imported = import_board(capture.handwritten, capture.text);
        QCOMPARE(imported.result.outcome, MakeLogOutcome::Completed);
        QCOMPARE(imported.prompts, QStringList());
        QCOMPARE(imported.rows.size(), capture.messages.size());
        for (size_t i = 0; i < capture.messages.size(); ++i) {
            const BoardMessage& m = capture.messages[i];
            const StoredRow& row = imported.rows[i];
            // The 1-based message position labels each failing check.
            const QByteArray at = QByteArray::number(qulonglong(i + 1)) + " 件目";
            QVERIFY2(row.number == QVariant(m.number), at.constData());
            QVERIFY2(row.subject == QVariant(m.subject), at.constData());
            QVERIFY2(row.poster == QVariant(m.poster), at.constData());
            // On a board without a sender field, from must be stored as null, not as empty text.
            QVERIFY2(m.from.isEmpty() ? row.from.isNull() : row.from == QVariant(m.from),
                     at.constData());
            QVERIFY2(row.date == QVariant(m.date), at.constData());
            QCOMPARE(row.body, QVariant(m.body));
        }
    }
};

QTEST_GUILESS_MAIN(BoardCapturesTest)
#include "board_captures_test.moc"
