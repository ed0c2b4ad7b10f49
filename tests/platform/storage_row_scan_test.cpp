// Reading the rows of a record set or an id list in bulk: the rows and their order are those
// a walk with move_next visits, whatever was deleted or added since the set read its rows,
// across the chunks in which rows are read by id, also while the rows handed out are
// written; deleting a set's rows in bulk deletes those rows and no others.
#include <QtTest>

#include "platform/engine_error.h"
#include "platform/storage/database.h"
#include "platform/storage/recordset.h"
#include "platform/storage/row_scan.h"
#include "platform/storage/transaction.h"
#include "platform/value_text.h"
#include "support/sql_fixture.h"
#include "support/template_copy_fixture.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

constexpr int rows = 600;  // more than two chunks of ids

// Each message's fields follow from its ID: subjects in an order unlike the IDs', every
// fifth number Null, bodies of growing length so that a chunk's texts outgrow their buffer.
QString subject_of(qint64 id) { return QStringLiteral("t%1").arg(id * 7 % 601, 4, 10, QChar('0')); }
QVariant number_of(qint64 id) { return id % 5 == 0 ? QVariant() : QVariant(QString::number(id)); }
QString body_of(qint64 id) {
    return QStringLiteral("body %1 ").arg(id) + QString(int(id % 97 * 40), QChar('0'));
}
QString insert_sql(const QString& ids) {
    return QStringLiteral(
               "WITH RECURSIVE n(i) AS (%1) INSERT INTO \"ログ\" (ID, BBS, \"番号\", \"題名\", "
               "\"内容\") SELECT i, i % 3, CASE WHEN i % 5 = 0 THEN NULL ELSE CAST(i AS TEXT) "
               "END, printf('t%04d', i * 7 % 601), 'body ' || i || ' ' || "
               "hex(zeroblob(i % 97 * 20)) FROM n;")
        .arg(ids);
}

const QStringList scanned = {QStringLiteral("題名"), QStringLiteral("番号"),
                             QStringLiteral("内容")};

// What a scan hands out: the ids, and those whose fields are not their own row's.
struct Scanned {
    QList<qint64> ids;
    QList<qint64> wrong_fields;
};

Scanned scan_all(RowScan& scan) {
    Scanned out;
    while (scan.next()) {
        const qint64 id = scan.row_id();
        out.ids << id;
        if (scan.value(0).toString() != subject_of(id) || scan.value(1) != number_of(id) ||
            scan.value(2).toString() != body_of(id))
            out.wrong_fields << id;
    }
    return out;
}

// The IDs of a record set from its first record to its last, by move_next.
QList<qint64> walk_ids(Recordset& rs) {
    QList<qint64> ids;
    if (rs.record_count() == 0) return ids;
    for (rs.move_first(); !rs.eof(); rs.move_next()) ids << rs.value("ID").toLongLong();
    return ids;
}

QList<qint64> to_ids(const QString& list) {
    QList<qint64> ids;
    for (const QString& id : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids << id.toLongLong();
    return ids;
}

enum Added { none, here, elsewhere };

}  // namespace

class StorageRowScanTest : public TemplateCopyFixture {
    Q_OBJECT

  private slots:
    void init() {
        open_copy(insert_sql(
            QStringLiteral("SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1").arg(rows)));
    }
    void cleanup() { close_copy(); }

    void a_set_in_its_order_data() {
        QTest::addColumn<QString>("criteria");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("reference");             // the same rows and order in SQL
        QTest::addColumn<QList<int>>("deleted_here");       // positions, through the set
        QTest::addColumn<QList<int>>("deleted_elsewhere");  // positions, by SQL afterwards
        QTest::addColumn<int>("added");

        QList<int> second_chunk{255};
        for (int p = 256; p < 512; ++p) second_chunk << p;

        QTest::newRow("whole table") << ""
                                     << ""
                                     << "ORDER BY ID" << QList<int>{} << QList<int>{} << int(none);
        QTest::newRow("whole table, descending")
            << ""
            << "[ID] Desc"
            << "ORDER BY ID DESC" << QList<int>{} << QList<int>{} << int(none);
        QTest::newRow("whole table, rows deleted and added elsewhere")
            << ""
            << ""
            << "ORDER BY ID" << QList<int>{} << QList<int>{0, 299, 599} << int(elsewhere);
        QTest::newRow("whole table, a row added here")
            << ""
            << "[ID] Desc"
            << "ORDER BY ID DESC" << QList<int>{} << QList<int>{} << int(here);
        QTest::newRow("ids in subject order")
            << ""
            << "[題名]"
            << "ORDER BY 題名" << QList<int>{} << QList<int>{} << int(none);
        QTest::newRow("filtered, descending subjects")
            << "[BBS] = 1"
            << "[題名] Desc"
            << "WHERE BBS = 1 ORDER BY 題名 DESC" << QList<int>{} << QList<int>{} << int(none);
        QTest::newRow("deleted here at chunk edges")
            << ""
            << "[題名]"
            << "ORDER BY 題名" << QList<int>{0, 255, 256, 511, 512, 599} << QList<int>{}
            << int(none);
        QTest::newRow("a whole chunk deleted elsewhere")
            << ""
            << "[題名]"
            << "ORDER BY 題名" << QList<int>{} << second_chunk << int(none);
        QTest::newRow("deleted both ways, a row added here")
            << "[BBS] <> 2"
            << "[題名] Desc"
            << "WHERE BBS <> 2 ORDER BY 題名 DESC" << QList<int>{1, 2, 300}
            << QList<int>{0, 256, 399} << int(here);
        QTest::newRow("one full chunk")
            << "[ID] <= 256"
            << ""
            << "WHERE ID <= 256 ORDER BY ID" << QList<int>{} << QList<int>{} << int(none);
        QTest::newRow("one past a chunk")
            << "[ID] <= 257"
            << "[ID] Desc"
            << "WHERE ID <= 257 ORDER BY ID DESC" << QList<int>{} << QList<int>{} << int(none);
        QTest::newRow("no rows") << "[ID] > 600"
                                 << ""
                                 << "WHERE ID > 600" << QList<int>{} << QList<int>{} << int(none);
    }

    // The rows of a dynaset as move_next visits them after the changes, each with its own
    // fields; the scan leaves the set where it was.
    void a_set_in_its_order() {
        QFETCH(QString, criteria);
        QFETCH(QString, order);
        QFETCH(QString, reference);
        QFETCH(QList<int>, deleted_here);
        QFETCH(QList<int>, deleted_elsewhere);
        QFETCH(int, added);

        QList<qint64> expected = to_ids(query_text(
            m_path, QStringLiteral("SELECT group_concat(ID) FROM (SELECT ID FROM \"ログ\" %1)")
                        .arg(reference)));
        const auto base = m_db->open_recordset("ログ");
        base->set_filter(criteria);
        base->set_sort(order);
        const auto set = base->open_recordset();
        QCOMPARE(set->record_count(), expected.size());  // the set has read its rows

        QList<qint64> gone;
        for (int p : deleted_here) {
            set->set_bookmark(expected[p]);
            set->delete_current();
            gone << expected[p];
        }
        QStringList elsewhere_ids;
        for (int p : deleted_elsewhere) {
            elsewhere_ids << QString::number(expected[p]);
            gone << expected[p];
        }
        if (!elsewhere_ids.isEmpty())
            exec_sql(m_path, QStringLiteral("DELETE FROM \"ログ\" WHERE ID IN (%1)")
                                 .arg(elsewhere_ids.join(QLatin1Char(','))));
        if (added == here) {
            set->add_new();
            set->set_value("BBS", 1);
            set->set_value("題名", subject_of(rows + 1));
            set->set_value("番号", number_of(rows + 1));
            set->set_value("内容", body_of(rows + 1));
            set->update();
            expected << rows + 1;  // appended until the next requery
        } else if (added == elsewhere) {
            // Not one of the rows the set read.
            exec_sql(m_path, insert_sql(QStringLiteral("SELECT %1").arg(rows + 1)));
        }
        for (qint64 id : gone) expected.removeOne(id);

        if (!expected.isEmpty()) set->set_bookmark(expected.last());
        for (const ScanWrites writes : {ScanWrites::None, ScanWrites::HandedRows}) {
            RowScan scan(*set, scanned, writes);
            const Scanned got = scan_all(scan);
            QCOMPARE(got.ids, expected);
            QCOMPARE(got.wrong_fields, QList<qint64>{});
        }
        // In row id order each row tells its place: placed there, the rows are the set's.
        for (const ScanWrites writes : {ScanWrites::None, ScanWrites::HandedRows}) {
            RowScan scan(*set, scanned, writes, ScanOrder::RowId);
            QList<qint64> placed(set->record_count(), 0);
            QList<qint64> handed;
            while (scan.next()) {
                const qint64 id = scan.row_id();
                handed << id;
                QCOMPARE(scan.value(0).toString(), subject_of(id));
                const int64_t place = scan.position();
                QVERIFY(place >= 0 && place < placed.size() && placed[place] == 0);
                placed[place] = id;
            }
            QVERIFY(std::is_sorted(handed.begin(), handed.end()));
            placed.removeAll(0);
            QCOMPARE(placed, expected);
        }
        if (!expected.isEmpty()) QCOMPARE(set->bookmark(), expected.last());
        QCOMPARE(walk_ids(*set), expected);
    }

    void rows_written_while_handed_out_data() {
        QTest::addColumn<QString>("criteria");
        QTest::addColumn<QString>("order");
        QTest::newRow("whole table") << ""
                                     << "";
        QTest::newRow("whole table, descending") << ""
                                                 << "[ID] Desc";
        QTest::newRow("filtered, in subject order") << "[BBS] <> 1"
                                                    << "[題名]";
    }

    // Every row handed out is written at once with a body several times longer, which moves
    // rows between pages: each row still comes once, in the set's order.
    void rows_written_while_handed_out() {
        QFETCH(QString, criteria);
        QFETCH(QString, order);
        const auto base = m_db->open_recordset("ログ");
        base->set_filter(criteria);
        base->set_sort(order);
        const auto set = base->open_recordset();
        const QList<qint64> expected = walk_ids(*set);

        Transaction transaction(*m_db, OnExit::Rollback);
        FieldWriter writer(*m_db, "ログ", "内容");
        RowScan scan(*set, {"内容"}, ScanWrites::HandedRows);
        QList<qint64> ids;
        QList<qint64> wrong_fields;
        while (scan.next()) {
            const qint64 id = scan.row_id();
            ids << id;
            if (scan.value(0).toString() != body_of(id)) wrong_fields << id;
            writer.write(id, QString(4000, QChar(u'長')));
        }
        transaction.commit();
        QCOMPARE(ids, expected);
        QCOMPARE(wrong_fields, QList<qint64>{});
    }

    void delete_rows_of_a_set_data() {
        QTest::addColumn<QString>("criteria");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("deleted");             // the rows that go, in SQL
        QTest::addColumn<QList<qint64>>("deleted_here");  // through the set, before
        QTest::addColumn<QString>("elsewhere");           // SQL run after the set read its rows

        QTest::newRow("whole table") << ""
                                     << ""
                                     << "1" << QList<qint64>{} << "";
        QTest::newRow("whole table, descending, rows deleted both ways")
            << ""
            << "[ID] Desc"
            << "1" << QList<qint64>{600, 5} << "DELETE FROM \"ログ\" WHERE ID IN (1, 300)";
        // A row that came after the set read its rows is not one of them and stays.
        QTest::newRow("whole table, a row added elsewhere")
            << ""
            << ""
            << "ID <= 600" << QList<qint64>{}
            << insert_sql(QStringLiteral("SELECT %1").arg(rows + 1));
        QTest::newRow("filtered, in subject order, rows deleted both ways")
            << "[BBS] = 1"
            << "[題名]"
            << "BBS = 1" << QList<qint64>{1, 4} << "DELETE FROM \"ログ\" WHERE ID IN (7, 8)";
        QTest::newRow("no rows") << "[ID] > 600"
                                 << ""
                                 << "0" << QList<qint64>{} << "";
    }

    // The set's rows go and no others; the count is of the rows that were still there, and
    // the counter of the table goes on from where it was.
    void delete_rows_of_a_set() {
        QFETCH(QString, criteria);
        QFETCH(QString, order);
        QFETCH(QString, deleted);
        QFETCH(QList<qint64>, deleted_here);
        QFETCH(QString, elsewhere);

        const auto base = m_db->open_recordset("ログ");
        base->set_filter(criteria);
        base->set_sort(order);
        const auto set = base->open_recordset();
        set->record_count();
        for (const qint64 id : deleted_here) {
            set->set_bookmark(id);
            set->delete_current();
        }
        if (!elsewhere.isEmpty()) exec_sql(m_path, elsewhere);
        const QString left_sql =
            QStringLiteral(
                "SELECT group_concat(ID) FROM (SELECT ID FROM \"ログ\" WHERE NOT (%1) "
                "ORDER BY ID)")
                .arg(deleted);
        const QString left = query_text(m_path, left_sql);
        const qint64 count = query_number(
            m_path, QStringLiteral("SELECT count(*) FROM \"ログ\" WHERE %1").arg(deleted));

        QList<qint64> reported;
        QCOMPARE(qint64(delete_rows(*set, [&](int64_t done) { reported << done; })), count);
        QCOMPARE(query_text(m_path, QStringLiteral("SELECT group_concat(ID) FROM (SELECT ID FROM "
                                                   "\"ログ\" ORDER BY ID)")),
                 left);
        QCOMPARE(reported.last(), count);
        QVERIFY(!m_db->in_transaction());

        const auto after = m_db->open_recordset("ログ");
        after->add_new();
        after->update();
        QCOMPARE(query_number(m_path, "SELECT max(ID) FROM \"ログ\""),
                 qint64(elsewhere.startsWith("WITH") ? rows + 2 : rows + 1));
    }

    // In the caller's transaction the deletion is part of its work: rolled back, every row
    // is back. A table-type set has no rows in a set's sense.
    void delete_rows_in_a_transaction_and_errors() {
        const auto set = m_db->open_recordset("ログ");
        {
            Transaction transaction(*m_db, OnExit::Rollback);
            QCOMPARE(delete_rows(*set), int64_t(rows));
            QCOMPARE(query_number(m_path, "SELECT count(*) FROM \"ログ\""), qint64(rows));
        }
        QCOMPARE(query_number(m_path, "SELECT count(*) FROM \"ログ\""), qint64(rows));
        const auto table = m_db->open_recordset("ログ", RecordsetType::Table);
        QCOMPARE(error_number_of([&] { delete_rows(*table); }),
                 error_number::operation_not_supported);
    }

    void an_id_list_in_its_order_data() {
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<QList<qint64>>("expected");
        QTest::newRow("missing and repeated ids")
            << QList<qint64>{5, 600, 3, 9999, 5, 1} << QList<qint64>{5, 600, 3, 5, 1};
        QList<qint64> backwards;
        for (qint64 id = rows; id >= 1; --id) backwards << id;
        QList<qint64> with_missing = backwards;
        with_missing.insert(256, 0);  // the first id of the second chunk has no row
        with_missing.insert(255, -7);
        QTest::newRow("backwards across chunks") << with_missing << backwards;
        QTest::newRow("empty") << QList<qint64>{} << QList<qint64>{};
    }

    void an_id_list_in_its_order() {
        QFETCH(QList<qint64>, ids);
        QFETCH(QList<qint64>, expected);
        RowScan scan(*m_db, "ログ", scanned, std::vector<int64_t>(ids.begin(), ids.end()));
        const Scanned got = scan_all(scan);
        QCOMPARE(got.ids, expected);
        QCOMPARE(got.wrong_fields, QList<qint64>{});
    }

    void text_form_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("stored");  // an SQL expression
        QTest::addColumn<QString>("expected");
        QTest::newRow("text") << "題名"
                              << "'かな漢字 abc'" << QStringLiteral("かな漢字 abc");
        QTest::newRow("long text")
            << "内容"
            << "'本文' || char(13, 10) || '二行目'" << QStringLiteral("本文\r\n二行目");
        QTest::newRow("empty text") << "題名"
                                    << "''" << QString();
        QTest::newRow("null") << "題名"
                              << "NULL" << QString();
        QTest::newRow("byte-order mark")
            << "題名"
            << "CAST(x'EFBBBF626F6D' AS TEXT)" << QStringLiteral("bom");
        QTest::newRow("broken byte") << "題名"
                                     << "CAST(x'61FF62' AS TEXT)" << QStringLiteral("a\uFFFDb");
        QTest::newRow("cut sequence at the end")
            << "内容"
            << "CAST(x'61E381' AS TEXT)" << QStringLiteral("a\uFFFD\uFFFD");
        QTest::newRow("number in a text field") << "番号"
                                                << "12" << QStringLiteral("12");
        QTest::newRow("date") << "投稿日"
                              << "'1998-04-01 09:05:00'" << QStringLiteral("1998/04/01 9:05:00");
        QTest::newRow("midnight") << "投稿日"
                                  << "'1999-12-31 00:00:00'" << QStringLiteral("1999/12/31");
        QTest::newRow("whole number") << "BBS"
                                      << "3" << QStringLiteral("3");
        QTest::newRow("yes/no") << "Flg"
                                << "1" << QStringLiteral("True");
    }

    // A field's text form appended straight from the stored bytes is what value_text gives
    // for its value, after what the text already held.
    void text_form() {
        QFETCH(QString, field);
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        exec_sql(m_path,
                 QStringLiteral("UPDATE \"ログ\" SET \"%1\" = %2 WHERE ID = 7").arg(field, stored));
        RowScan scan(*m_db, "ログ", {field}, {7});
        QVERIFY(scan.next());
        QString out = QStringLiteral("前:");
        scan.append_text(out, 0);
        QCOMPARE(out, QStringLiteral("前:") + expected);
        QCOMPARE(value_text(scan.value(0)), expected);
    }

    // A table-type set has no list to read; unknown fields and closed sets are the engine's
    // usual errors.
    void errors() {
        const auto table = m_db->open_recordset("ログ", RecordsetType::Table);
        QCOMPARE(error_number_of([&] { RowScan(*table, scanned); }),
                 error_number::operation_not_supported);
        const auto set = m_db->open_recordset("ログ");
        QCOMPARE(error_number_of([&] {
                     RowScan(*set, {"題名", "無い欄"});
                 }),
                 error_number::unknown_field_name);
        set->close();
        QCOMPARE(error_number_of([&] { RowScan(*set, scanned); }), error_number::object_closed);
    }
};

QTEST_GUILESS_MAIN(StorageRowScanTest)
#include "storage_row_scan_test.moc"
