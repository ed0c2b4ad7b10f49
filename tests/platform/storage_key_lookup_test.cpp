// Rows by their date: a date finds exactly the rows holding it, inside a transaction as well
// as outside, when the date field also holds values of other kinds that another program
// wrote (numbers sort before every text, blobs after), and when rows come and go meanwhile.
#include <QtTest>

#include "platform/engine_error.h"
#include "platform/storage/database.h"
#include "platform/storage/key_lookup.h"
#include "platform/storage/recordset.h"
#include "platform/storage/transaction.h"
#include "support/sql_fixture.h"
#include "support/template_copy_fixture.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

QDateTime at(int y, int mo, int d, int h = 0) { return QDateTime(QDate(y, mo, d), QTime(h, 0)); }

// The boards of the rows found for the date, in increasing order.
QList<qint64> boards_of(KeyLookup& lookup, const QDateTime& date) {
    lookup.find(date);
    QList<qint64> boards;
    while (lookup.next()) boards << lookup.stored(0).whole;
    std::sort(boards.begin(), boards.end());
    return boards;
}

}  // namespace

class StorageKeyLookupTest : public TemplateCopyFixture {
    Q_OBJECT

  private slots:
    void cleanup() { close_copy(); }

    void finds_the_rows_of_a_date_data() {
        QTest::addColumn<QString>("rows");  // (BBS, 投稿日) values written with SQLite
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QList<qint64>>("boards");
        const QString mixed = QStringLiteral(
            "(1, 5), (2, x'41'), (3, '1998-04-01 12:00:00'), (4, '1998-04-01 12:00:00'), "
            "(5, '2001-01-01 00:00:00'), (6, NULL)");
        QTest::newRow("a date of two rows") << mixed << at(1998, 4, 1, 12) << QList<qint64>{3, 4};
        QTest::newRow("the highest text") << mixed << at(2001, 1, 1) << QList<qint64>{5};
        QTest::newRow("below every text") << mixed << at(1990, 1, 1) << QList<qint64>{};
        QTest::newRow("above every text") << mixed << at(2020, 1, 1) << QList<qint64>{};
        QTest::newRow("between") << mixed << at(1999, 1, 1) << QList<qint64>{};
        QTest::newRow("only numbers and blobs")
            << QStringLiteral("(1, 5), (2, x'41')") << at(1998, 4, 1) << QList<qint64>{};
        QTest::newRow("a text below a blob")
            << QStringLiteral("(1, x'00'), (2, '1999-01-01 00:00:00')") << at(1999, 1, 1)
            << QList<qint64>{2};
        QTest::newRow("a text above a number")
            << QStringLiteral("(1, 99999999), (2, '1999-01-01 00:00:00')") << at(1999, 1, 1)
            << QList<qint64>{2};
    }
    void finds_the_rows_of_a_date() {
        QFETCH(QString, rows);
        QFETCH(QDateTime, date);
        QFETCH(QList<qint64>, boards);
        open_copy(QStringLiteral("INSERT INTO \"ログ\" (BBS, \"投稿日\") VALUES %1;").arg(rows));
        KeyLookup lookup(*m_db, QStringLiteral("ログ"), QStringLiteral("投稿日"),
                         {QStringLiteral("BBS")});
        QCOMPARE(boards_of(lookup, date), boards);
        Transaction transaction(*m_db, OnExit::Rollback);
        QCOMPARE(boards_of(lookup, date), boards);
        QCOMPARE(boards_of(lookup, date), boards);
    }

    // Inside a transaction: rows added through the database, with or without being told, and
    // rows deleted are seen; a key that is not a date is 3077.
    void follows_the_rows_written_meanwhile() {
        open_copy(QStringLiteral(
            "INSERT INTO \"ログ\" (BBS, \"投稿日\") VALUES (1, '1998-04-01 12:00:00');"));
        KeyLookup lookup(*m_db, QStringLiteral("ログ"), QStringLiteral("投稿日"),
                         {QStringLiteral("BBS")});
        Transaction transaction(*m_db, OnExit::Rollback);
        QCOMPARE(boards_of(lookup, at(2000, 1, 1)), QList<qint64>{});
        const auto add = [this](qint64 board, const QDateTime& date) {
            const auto rs = m_db->open_recordset(QStringLiteral("ログ"));
            rs->add_new();
            rs->set_value(QStringLiteral("BBS"), board);
            rs->set_value(QStringLiteral("投稿日"), date);
            rs->update();
        };
        add(2, at(2000, 1, 1));
        lookup.added(at(2000, 1, 1));
        QCOMPARE(boards_of(lookup, at(2000, 1, 1)), QList<qint64>{2});
        add(3, at(1990, 1, 1));  // not told
        QCOMPARE(boards_of(lookup, at(1990, 1, 1)), QList<qint64>{3});
        const auto rs = m_db->open_recordset(QStringLiteral("ログ"));
        rs->find_first(QStringLiteral("[BBS] = 3"));
        rs->delete_current();
        QCOMPARE(boards_of(lookup, at(1990, 1, 1)), QList<qint64>{});
        QCOMPARE(error_number_of([&] { lookup.find(QStringLiteral("not a date")); }), 3077);
    }
};

QTEST_GUILESS_MAIN(StorageKeyLookupTest)
#include "storage_key_lookup_test.moc"
