// Table-type record sets: walking an index in key order, seek, and storing rows the way
// the duplicate test and log creation do.
#include <QtTest>
#include <algorithm>

#include "platform/dates.h"
#include "platform/engine_error.h"
#include "platform/storage/database.h"
#include "platform/storage/recordset.h"
#include "platform/storage/transaction.h"
#include "support/sql_fixture.h"
#include "support/template_copy_fixture.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

// Row i (1-based) of the fixture: a date for most rows, repeated dates, and no date for
// every 10th row; row ids deliberately out of date order.
QString fixture_date(int i) {
    // Every tenth row gets no date, so rows 10, 20, …, 100 hold Null and come first in the index,
    // at positions 0 to 9.
    if (i % 10 == 0) return QString();
    // For example i = 1, 21, 41, 61 and 81 all give (i*7) % 20 == 7, so those five rows share day
    // 8; the days run from 1 to 20.
    const int day = 1 + (i * 7) % 20;  // many rows share a day
    // The day is zero-padded to two digits, so comparing these texts as strings agrees with date
    // order, which expected_order relies on.
    return QStringLiteral("1999-05-%1 10:00:00").arg(day, 2, 10, QChar(u'0'));
}

}  // namespace

class StorageTableTest : public TemplateCopyFixture {
    Q_OBJECT

  private:
    // The fixture's size: 100 rows with IDs 1 to 100, ten of them without a date.
    static constexpr int row_count = 100;

    // The IDs in index order: Null dates first, then by date, equal dates by ID.
    QList<qint64> expected_order() const {
        QList<int> ids;
        for (int i = 1; i <= row_count; ++i) ids << i;
        // The IDs start in ascending order and stable_sort keeps equal dates in that order, giving
        // the index's tie-break by ID; a Null date sorts before any date.
        std::stable_sort(ids.begin(), ids.end(), [](int a, int b) {
            const QString da = fixture_date(a), db = fixture_date(b);
            if (da.isEmpty() != db.isEmpty()) return da.isEmpty();
            return da < db;
        });
        QList<qint64> out;
        for (int id : ids) out << id;
        return out;
    }

  private slots:
    void init() {
        // All inserts run in one BEGIN…COMMIT script handed to open_copy before each test; BBS is
        // i % 3, and a missing date is written as the SQL literal NULL, not as an empty text.
        QString sql = "BEGIN;";
        for (int i = 1; i <= row_count; ++i) {
            const QString date = fixture_date(i);
            sql += QStringLiteral(
                       "INSERT INTO ログ (ID, BBS, 題名, 投稿者, 投稿日) VALUES "
                       "(%1, %2, 'subject %1', 'poster', %3);")
                       .arg(i)
                       .arg(i % 3)
                       .arg(date.isEmpty() ? QStringLiteral("NULL") : "'" + date + "'");
        }
        open_copy(sql + "COMMIT;");
    }

    void cleanup() { close_copy(); }

    void an_index_is_walked_in_key_order_both_ways() {
        auto t = m_db->open_recordset("ログ", RecordsetType::Table);
        t->set_index("投稿日");
        const QList<qint64> expected = expected_order();
        QList<qint64> forward;
        t->move_first();
        while (!t->eof()) {
            // absolute_position is 0-based: on each row it equals the number of rows visited
            // before it.
            QCOMPARE(t->absolute_position(), forward.size());
            forward << t->bookmark();
            t->move_next();
        }
        QCOMPARE(forward, expected);
        QList<qint64> backward;
        t->move_last();
        while (!t->bof()) {
            // Prepending while walking back rebuilds the forward order, so both directions are
            // checked against the same list.
            backward.prepend(t->bookmark());
            t->move_previous();
        }
        QCOMPARE(backward, expected);
        QCOMPARE(t->record_count(), row_count);
    }

    void long_moves_and_positions_agree_with_the_walk_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<qint64>("rows");
        QTest::addColumn<int>("expected");  // position; −1 bof, −2 eof
        // Positions index expected_order. From 8, five rows forward crosses from the Null keys at
        // 8 and 9 into the dates at 10.
        QTest::newRow("short forward") << 3 << qint64(5) << 8;
        QTest::newRow("short walk from the Null keys into the dates") << 8 << qint64(5) << 13;
        QTest::newRow("short walk back into the Null keys") << 12 << qint64(-4) << 8;
        QTest::newRow("long forward, counted") << 3 << qint64(70) << 73;
        QTest::newRow("long backward, counted") << 90 << qint64(-85) << 5;
        QTest::newRow("long past the end") << 50 << qint64(500) << -2;
        QTest::newRow("long before the start") << 50 << qint64(-51) << -1;
        QTest::newRow("from the Null keys into the dates") << 0 << qint64(40) << 40;
        // 50 plus the largest qint64 lies beyond the type's range; the move must still end at eof
        // rather than wrap to some row.
        QTest::newRow("huge forward does not overflow")
            << 50 << std::numeric_limits<qint64>::max() << -2;
        QTest::newRow("huge backward does not overflow")
            << 50 << std::numeric_limits<qint64>::min() << -1;
    }

    void long_moves_and_positions_agree_with_the_walk() {
        QFETCH(int, from);
        QFETCH(qint64, rows);
        QFETCH(int, expected);
        auto t = m_db->open_recordset("ログ", RecordsetType::Table);
        t->set_index("投稿日");
        t->set_absolute_position(from);
        // set_absolute_position must place the set on that row of the expected order before the
        // move is measured from it.
        QCOMPARE(t->bookmark(), expected_order()[from]);
        t->move(rows);
        if (expected == -1) {
            QVERIFY(t->bof());
        } else if (expected == -2) {
            QVERIFY(t->eof());
        } else {
            QCOMPARE(t->bookmark(), expected_order()[expected]);
            QCOMPARE(t->absolute_position(), expected);
        }
    }

    void seek_finds_the_first_row_of_a_date_and_walks_that_date_data() {
        QTest::addColumn<QVariant>("key");
        // All three keys name 1999-05-08 10:00; "99" is read as 1999 and missing seconds as zero.
        QTest::newRow("text as typed") << QVariant("1999/05/08 10:00:00");
        QTest::newRow("text without seconds") << QVariant("99/5/8 10:00");
        QTest::newRow("date value") << QVariant(make_date(1999, 5, 8, 10));
    }

    void seek_finds_the_first_row_of_a_date_and_walks_that_date() {
        QFETCH(QVariant, key);
        auto t = m_db->open_recordset("ログ", RecordsetType::Table);
        t->set_index("投稿日");
        t->seek("=", key);
        QVERIFY(!t->no_match());
        const QDateTime date = make_date(1999, 5, 8, 10);
        QList<qint64> same_date;
        // The walk stops at the first row whose date differs, so it collects only the run of equal
        // keys after the seek.
        while (!t->eof() && t->value("投稿日").toDateTime() == date) {
            same_date << t->bookmark();
            t->move_next();
        }
        QList<qint64> expected;
        for (qint64 id : expected_order())
            if (fixture_date(int(id)) == QLatin1String("1999-05-08 10:00:00")) expected << id;
        // Five rows (1, 21, 41, 61, 81) hold this date, so the check covers a run of equal keys
        // rather than a single row.
        QVERIFY(expected.size() > 1);
        QCOMPARE(same_date, expected);
        // Day 9 follows in the index (row 4, for one), so the walk ends on a row and not at eof.
        QVERIFY(!t->eof());  // the walk stopped at the next date
    }

    void seek_comparisons_data() {
        QTest::addColumn<QString>("comparison");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected_date");  // "" = no match
        // Every stored time is 10:00:00, so a key one second later matches nothing.
        QTest::newRow("= missing date") << "="
                                        << "1999/05/08 10:00:01"
                                        << "";
        // 11:00 on the 8th falls between the 8th and the 9th, so >= lands on the first row of the
        // 9th.
        QTest::newRow(">= between dates") << ">="
                                          << "1999/05/08 11:00"
                                          << "1999-05-09 10:00:00";
        QTest::newRow("> an existing date") << ">"
                                            << "1999/05/08 10:00"
                                            << "1999-05-09 10:00:00";
        QTest::newRow("<= an existing date") << "<="
                                             << "1999/05/08 10:00"
                                             << "1999-05-08 10:00:00";
        // Day 7 is held by rows 18, 38, 58, 78 and 98, so < reaches one of those, not the 8th.
        QTest::newRow("< an existing date") << "<"
                                            << "1999/05/08 10:00"
                                            << "1999-05-07 10:00:00";
        // Day 20 is the latest date in the fixture (rows 17, 37, …), so nothing lies after it.
        QTest::newRow("> the last date") << ">"
                                         << "1999/05/20 10:00"
                                         << "";
    }

    void seek_comparisons() {
        QFETCH(QString, comparison);
        QFETCH(QString, key);
        QFETCH(QString, expected_date);
        auto t = m_db->open_recordset("ログ", RecordsetType::Table);
        t->set_index("投稿日");
        t->seek(comparison, key);
        QCOMPARE(t->no_match(), expected_date.isEmpty());
        if (expected_date.isEmpty()) {
            // With no match there is no current row, so reading any field raises
            // no_current_record.
            QCOMPARE(error_number_of([&] { t->value("ID"); }), error_number::no_current_record);
            return;
        }
        QCOMPARE(storage_date_text(t->value("投稿日").toDateTime()), expected_date);
        // Backwards seeks find the last row of the key, forwards ones the first.
        const QList<qint64> order = expected_order();
        const qsizetype at = order.indexOf(t->bookmark());
        const bool backwards = comparison.startsWith(u'<');
        // A backwards seek must land on the last row of its key, so the row after it must differ;
        // a forwards one on the first, so the row before must differ. The bounds check skips a
        // neighbour beyond either end.
        const qsizetype neighbour = backwards ? at + 1 : at - 1;
        if (neighbour >= 0 && neighbour < order.size())
            QVERIFY(fixture_date(int(order[neighbour])) != expected_date);
    }

    void seek_and_index_errors() {
        auto t = m_db->open_recordset("ログ", RecordsetType::Table);
        // Without set_index there is no key to seek on.
        QCOMPARE(error_number_of([&] { t->seek("=", QVariant("1999/05/08")); }),
                 error_number::operation_not_supported);
        QCOMPARE(error_number_of([&] { t->set_index("NoSuch"); }), error_number::no_such_item);
        t->set_index("投稿日");
        // Keys that do not read as a date, the empty text among them, are refused as
        // cannot_evaluate.
        QCOMPARE(error_number_of([&] { t->seek("=", QVariant("abc")); }),
                 error_number::cannot_evaluate);
        QCOMPARE(error_number_of([&] { t->seek("=", QVariant("")); }),
                 error_number::cannot_evaluate);
        QCOMPARE(error_number_of([&] { t->seek("~", QVariant("1999/05/08")); }),
                 error_number::invalid_argument);
        // Finding, filtering and opening a set from this one are all refused on a table-type set.
        QCOMPARE(error_number_of([&] { t->find_first("[BBS] = 1"); }),
                 error_number::operation_not_supported);
        QCOMPARE(error_number_of([&] { t->set_filter("[BBS] = 1"); }),
                 error_number::operation_not_supported);
        QCOMPARE(error_number_of([&] { t->open_recordset(); }),
                 error_number::operation_not_supported);
    }

    void the_counter_index_walks_and_seeks_by_id() {
        auto t = m_db->open_recordset("ログ", RecordsetType::Table);
        t->set_index("id");
        // On the counter index the text key "57" lands on ID 57; move_next then gives 58 because
        // the IDs 1 to 100 have no gaps.
        t->seek(">=", QVariant("57"));
        QCOMPARE(t->bookmark(), 57);
        t->move_next();
        QCOMPARE(t->bookmark(), 58);
        // An empty index name drops the index; move_last then ends on ID 100.
        t->set_index("");
        t->move_last();
        QCOMPARE(t->bookmark(), row_count);
    }

    void rows_stored_through_the_index_keep_the_position_and_are_found() {
        auto t = m_db->open_recordset("ログ", RecordsetType::Table);
        t->set_index("投稿日");
        // This lands on ID 1, the first of the five rows of the 8th.
        t->seek("=", QVariant("1999/05/08 10:00"));
        const Bookmark before = t->bookmark();
        t->add_new();
        t->set_value("投稿日", "1999/05/08 10:00:00");
        t->set_value("BBS", 9);
        t->update();
        // update of an added row leaves the set on the row it was on before add_new.
        QCOMPARE(t->bookmark(), before);
        QCOMPARE(t->record_count(), row_count + 1);
        const Bookmark added = t->last_modified();
        // The new row's counter follows the highest existing ID, 100.
        QCOMPARE(added, row_count + 1);
        // The new row is the last of its date: the largest ID among equal keys.
        t->seek("<=", QVariant("1999/05/08 10:00"));
        QCOMPARE(t->bookmark(), added);
        QCOMPARE(t->value("BBS").toLongLong(), 9);
        // Deleting while walking goes on with the next row in key order.
        t->move_previous();
        const Bookmark deleted = t->bookmark();
        t->delete_current();
        QCOMPARE(error_number_of([&] { t->value("ID"); }), error_number::no_current_record);
        t->move_next();
        // After a delete, move_next continues from the deleted row's place in key order, reaching
        // the added row.
        QCOMPARE(t->bookmark(), added);
        t->move_previous();
        // Moving back passes over the deleted row 81 to the row before it.
        QVERIFY(t->bookmark() != deleted);
    }

    void editing_the_key_moves_the_row_in_the_index() {
        auto t = m_db->open_recordset("ログ", RecordsetType::Table);
        t->set_index("投稿日");
        t->move_first();  // a row without a date
        const Bookmark row = t->bookmark();
        t->edit();
        // 2000/01/01 is later than every 1999 date in the fixture, so the row moves from the Null
        // keys to the end of the index.
        t->set_value("投稿日", "2000/01/01");
        t->update();
        // After update the set stays on the edited row at its new place.
        QCOMPARE(t->bookmark(), row);
        t->move_next();
        QVERIFY(t->eof());  // the row is now the last in date order
    }

    void a_seek_that_finds_nothing_is_past_the_end() {
        auto t = m_db->open_recordset("ログ", RecordsetType::Table);
        t->set_index("投稿日");
        t->seek("=", QVariant("2030/01/01"));
        QVERIFY(t->no_match());
        // A failed seek leaves the set past the end; with rows present, bof stays false.
        QVERIFY(t->eof());
        QVERIFY(!t->bof());
        t->move_previous();  // from past the end, the last row in key order
        QCOMPARE(t->bookmark(), expected_order().last());

        // The rows go by SQL outside the set, so the same open set must notice the table is empty.
        exec_sql(m_path, "DELETE FROM ログ");
        t->seek("=", QVariant("1999/05/08 10:00"));
        QVERIFY(t->no_match());
        QVERIFY(t->eof());
        // With no rows both eof and bof hold, and move_previous has no row to reach.
        QVERIFY(t->bof());
        QCOMPARE(error_number_of([&] { t->move_previous(); }), error_number::no_current_record);
    }

    // Counters follow one another inside a transaction, whichever record set adds the rows,
    // and after a rollback or another program's rows the next one is read again.
    void counters_stay_unique_across_record_sets_transactions_and_programs() {
        auto t = m_db->open_recordset("ログ", RecordsetType::Table);
        auto other = m_db->open_recordset("ログ", RecordsetType::Dynaset);
        const auto add = [](Recordset& rs) {
            rs.add_new();
            // ID is read right after add_new, before update, so the counter is already given when
            // the row is begun.
            const qint64 counter = rs.value("ID").toLongLong();
            rs.set_value("BBS", 5);
            rs.update();
            return counter;
        };
        {
            Transaction transaction(*m_db, OnExit::Rollback);
            // The table set and the dynaset draw from one counter inside the transaction: 101,
            // 102, then 103 from the dynaset, then 104.
            QCOMPARE(add(*t), row_count + 1);
            QCOMPARE(add(*t), row_count + 2);
            QCOMPARE(add(*other), row_count + 3);
            QCOMPARE(add(*t), row_count + 4);
        }
        {
            Transaction transaction(*m_db, OnExit::Commit);
            // The rollback took the four rows away, and the counter is read again from the table,
            // giving 101 once more.
            QCOMPARE(add(*t), row_count + 1);
        }

        // A row with ID 102 arrives by SQL from outside the record sets; the next counter must go
        // past it, to 103.
        exec_sql(m_path,
                 QStringLiteral("INSERT INTO ログ (ID, BBS) VALUES (%1, 7)").arg(row_count + 2));
        {
            Transaction transaction(*m_db, OnExit::Commit);
            QCOMPARE(add(*t), row_count + 3);
        }
        // The 100 fixture rows plus 101, 102 and 103.
        QCOMPARE(t->record_count(), row_count + 3);
    }

    // Bodies are read only when asked for, and always those of the current row.
    void bodies_are_those_of_the_current_row() {
        // Each body names its own ID, so a body read from the wrong row shows at once.
        exec_sql(m_path, "UPDATE ログ SET 内容 = '本文 ' || ID");
        auto t = m_db->open_recordset("ログ", RecordsetType::Table);
        t->set_index("投稿日");
        t->seek("=", QVariant("1999/05/08 10:00"));
        // first is ID 1 and second ID 21, the next row of the same date.
        const Bookmark first = t->bookmark();
        t->move_next();
        const Bookmark second = t->bookmark();
        // The body read is that of the row now current, not of the row the set left.
        QCOMPARE(t->value("内容").toString(), QStringLiteral("本文 %1").arg(second));
        t->move_previous();
        QCOMPARE(t->value("内容").toString(), QStringLiteral("本文 %1").arg(first));
        // Editing another field keeps the body; an edited body is read back as written.
        t->edit();
        t->set_value("題名", "changed");
        t->update();
        QCOMPARE(t->value("内容").toString(), QStringLiteral("本文 %1").arg(first));
        t->edit();
        // Right after edit the body is still the stored one.
        QCOMPARE(t->value("内容").toString(), QStringLiteral("本文 %1").arg(first));
        t->set_value("内容", "新しい本文");
        t->update();
        QCOMPARE(t->value("内容").toString(), QStringLiteral("新しい本文"));
        QCOMPARE(t->value("題名").toString(), QStringLiteral("changed"));
    }
};

QTEST_GUILESS_MAIN(StorageTableTest)
#include "storage_table_test.moc"
