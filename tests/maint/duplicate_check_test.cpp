// The duplicate-key check: which messages are marked, what is cleaned, what is displayed
// afterwards, and how a search in force, a chosen board and STOP change that.
#include "maint/duplicate_check.h"

#include <QtTest>

#include "maint/maint_fixture.h"
#include "maint/maint_rows.h"
#include "platform/storage/database.h"
#include "support/marked_ids.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

// In date order: 10 and 11 without a date; three equal keys (1, 2 with a trailing space in
// its subject and another board, 3 with a full-width one in its poster); 4 and 5 with
// another poster; 6 and 7 differing in letter case; 8 and 9 without a subject; 12 marked by
// an earlier check; 14 and 13 the same date, 13's written by another program in another form.
const char* const rows =
    "INSERT INTO \"format\" (\"ID\", \"name\") VALUES (11, 'ALPHA'), (12, 'BETA');"
    "INSERT INTO \"ログ\" (\"ID\", \"BBS\", \"題名\", \"投稿者\", \"投稿日\", \"Flg\") VALUES "
    "(1, 11, 'abc', 'ken', '1999-05-12 10:00:00', 0),"
    "(2, 12, 'abc ', 'ken', '1999-05-12 10:00:00', 0),"
    "(3, 11, 'abc', 'ken　', '1999-05-12 10:00:00', 0),"
    "(4, 11, 'xyz', 'taro', '1999-05-13 00:00:00', 0),"
    "(5, 11, 'xyz', 'hanako', '1999-05-13 00:00:00', 0),"
    "(6, 12, 'Hello', 'p', '1999-06-01 08:00:00', 0),"
    "(7, 12, 'HELLO', 'p', '1999-06-01 08:00:00', 0),"
    "(8, 11, NULL, 'q', '1999-07-01 00:00:00', 0),"
    "(9, 11, NULL, 'q', '1999-07-01 00:00:00', 0),"
    "(10, 11, 's', 't', NULL, 0),"
    "(11, 11, 's', 't', NULL, 0),"
    "(12, 12, 'a', 'b', '2000-01-01 00:00:00', 1),"
    "(13, 12, 'd', 'e', '2001/02/03 04:05:06', 0),"
    "(14, 12, 'd', 'e', '2001-02-03 04:05:06', 0);";

}  // namespace

class DuplicateCheckTest : public MaintFixture {
    Q_OBJECT

    DuplicateCheckOutcome check(const QString& filter, const QString& board) {
        m_log_rs->set_filter(filter);
        MaintContext context = maint_context();
        return duplicate_key_check(context, *m_format_rs, board);
    }

    std::unique_ptr<Recordset> m_format_rs;

  private slots:
    void init() {
        open_rows(rows);
        m_format_rs = m_db->open_recordset("format");
    }
    void cleanup() {
        m_format_rs.reset();
        close_rows();
    }

    void check_data() {
        QTest::addColumn<QString>("filter");  // the search in force
        QTest::addColumn<QString>("board");   // chosen in the search dialog
        QTest::addColumn<QString>("new_filter");
        QTest::addColumn<QList<qint64>>("flagged");
        QTest::addColumn<QList<qint64>>("shown");  // in date order
        QTest::addColumn<QString>("subject2");     // message 2 examined loses its space

        const QString flg = QStringLiteral("[Flg] = true");
        QTest::newRow("every message")
            << ""
            << "" << flg << QList<qint64>{2, 3, 7, 13} << QList<qint64>{2, 3, 7, 13} << "abc";
        QTest::newRow("a board chosen: its marked messages")
            << ""
            << "ALPHA" << flg + " AND [BBS] = 11" << QList<qint64>{2, 3, 7, 13} << QList<qint64>{3}
            << "abc";
        QTest::newRow("a board no format names: all marked")
            << ""
            << "GAMMA" << flg << QList<qint64>{2, 3, 7, 13} << QList<qint64>{2, 3, 7, 13} << "abc";
        QTest::newRow("a search in force: only its messages, the others keep Flg")
            << "[BBS] = 11"
            << "" << flg << QList<qint64>{3, 12} << QList<qint64>{3, 12} << "abc ";
    }

    void check() {
        QFETCH(QString, filter);
        QFETCH(QString, board);
        QFETCH(QString, new_filter);
        QFETCH(QList<qint64>, flagged);
        QFETCH(QList<qint64>, shown);
        QFETCH(QString, subject2);

        const DuplicateCheckOutcome outcome = check(filter, board);
        QVERIFY(outcome.ran);
        QVERIFY(!outcome.stopped);
        QCOMPARE(marked_ids(m_path), flagged);
        QCOMPARE(outcome.filter, new_filter);
        QCOMPARE(m_log_rs->filter(), new_filter);
        QCOMPARE(m_log_rs->sort(), QStringLiteral("[投稿日] Asc"));
        QVERIFY(outcome.displayed);
        QCOMPARE(ids_of(*outcome.displayed), shown);
        QCOMPARE(stored_column(m_path, "題名")[1], subject2);
        QCOMPARE(stored_column(m_path, "投稿者")[2], "ken");
        QVERIFY(m_prompts.prompts.isEmpty());
        QVERIFY(!m_db->in_transaction());
        QCOMPARE(m_progress.calls.first(), (QPair<int64_t, int64_t>(-3, outcome.examined)));
        QCOMPARE(m_progress.calls.last(), (QPair<int64_t, int64_t>(-2, 0)));
    }

    // STOP after the fourth message in date order (10, 11, 1, 2) keeps what was written.
    void stop_keeps_what_was_done() {
        m_progress.stop_at_code = 4;
        const DuplicateCheckOutcome outcome = check(QString(), QString());
        QVERIFY(outcome.stopped);
        QVERIFY(!m_progress.flag);
        QCOMPARE(outcome.examined, int64_t(4));
        QCOMPARE(marked_ids(m_path), (QList<qint64>{2, 12}));
        QCOMPARE(stored_column(m_path, "題名")[1], "abc");
        QCOMPARE(stored_column(m_path, "投稿者")[2], "ken　");
        QCOMPARE(ids_of(*outcome.displayed), (QList<qint64>{2, 12}));
    }

    // An empty displayed set does nothing but take the date order.
    void empty_set() {
        const DuplicateCheckOutcome outcome = check("[ID] = 99", QString());
        QVERIFY(!outcome.ran);
        QVERIFY(!outcome.displayed);
        QCOMPARE(m_log_rs->filter(), "[ID] = 99");
        QVERIFY(m_progress.calls.isEmpty());
        QCOMPARE(marked_ids(m_path), QList<qint64>{12});
    }
};

QTEST_GUILESS_MAIN(DuplicateCheckTest)
#include "duplicate_check_test.moc"
