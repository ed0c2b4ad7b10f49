// Dynasets: positions, bookmarks, filters, sorts and finds over a copy of the template.
#include <QtTest>

#include "platform/criteria.h"
#include "platform/engine_error.h"
#include "platform/storage/database.h"
#include "platform/storage/recordset.h"
#include "support/sql_fixture.h"
#include "support/template_copy_fixture.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

// The IDs of a record set from its first record to its last.
QList<qint64> ids_of(Recordset& rs) {
    // An empty set returns an empty list without moving, because move_first on an empty set raises
    // no_current_record. Otherwise the walk leaves the set at eof.
    QList<qint64> ids;
    if (rs.record_count() == 0) return ids;
    rs.move_first();
    while (!rs.eof()) {
        ids << rs.value("ID").toLongLong();
        rs.move_next();
    }
    return ids;
}

// Six messages: IDs 1–6, dates out of ID order, two boards, one flagged, one without date.
const char* const six_messages =
    "INSERT INTO \"ログ\" (\"ID\", \"BBS\", \"番号\", \"題名\", \"投稿者\", \"投稿日\", \"内容\", "
    "\"Flg\") VALUES "
    "(1, 3, '10', 'abc', 'かな', '1999-05-12 00:00:00', 'body 1', 0),"
    "(2, 4, '11', 'abc', 'ken', '1999-05-12 00:00:00', 'body 2', 1),"
    "(3, 3, '12', 'abd', 'ken', '1999-05-12 00:00:00', 'body 3', 0),"
    "(4, 3, '13', 'abc', 'ken', '1999-05-13 00:00:00', 'body 4', 1),"
    "(5, 3, NULL, 'ＡＢＣ', 'ｶﾅ', '1998-01-01 09:05:00', 'body 5', 0),"
    "(6, 3, '15', 'Zeta', 'カナ', NULL, 'body 6', 1);";

}  // namespace

// Each test gets a fresh template copy with the six messages written in. m_db is the engine's
// database on it and m_path its file, shared by all the tests through the fixture.
class StorageDynasetTest : public TemplateCopyFixture {
    Q_OBJECT

  private slots:
    // The rows are written with SQLite directly, so what the engine reads does not depend
    // on how the engine writes.
    void init() { open_copy(QString::fromUtf8(six_messages)); }
    // Closes the copy after every test, so changes made by one test never reach the next.
    void cleanup() { close_copy(); }

    // A new set starts on its first row at position 0. Moving past the last row gives eof,
    // position -1, and no_current_record for both value and a further move_next. Moving back from
    // eof lands on the last row, and the same holds at the bof end. eof and bof are never both
    // true while the set has rows.
    void navigation_reaches_both_ends_and_reports_them() {
        auto rs = m_db->open_recordset("ログ");
        QCOMPARE(rs->record_count(), 6);
        QCOMPARE(rs->absolute_position(), 0);
        QCOMPARE(rs->value("ID").toLongLong(), 1);
        rs->move_last();
        QCOMPARE(rs->absolute_position(), 5);
        rs->move_next();
        QVERIFY(rs->eof());
        QVERIFY(!rs->bof());
        QCOMPARE(rs->absolute_position(), -1);
        QCOMPARE(error_number_of([&] { rs->value("ID"); }), error_number::no_current_record);
        QCOMPARE(error_number_of([&] { rs->move_next(); }), error_number::no_current_record);
        rs->move_previous();
        QCOMPARE(rs->value("ID").toLongLong(), 6);
        rs->move_first();
        rs->move_previous();
        QVERIFY(rs->bof());
        QCOMPARE(error_number_of([&] { rs->bookmark(); }), error_number::no_current_record);
        QCOMPARE(error_number_of([&] { rs->move_previous(); }), error_number::no_current_record);
        rs->move_next();
        QCOMPARE(rs->value("ID").toLongLong(), 1);
    }

    // A whole table in row id order knows its size and ends before it reads its ids; when
    // it reads them they are the rows it had, whatever was written in between.
    void a_whole_table_set_keeps_its_rows_until_requeried() {
        auto rs = m_db->open_recordset("ログ");
        QCOMPARE(rs->record_count(), 6);
        // The row is written by another connection after the set has counted its rows. It must not
        // appear in the set until requery.
        exec_sql(m_path, "INSERT INTO ログ (ID, BBS) VALUES (7, 3)");
        rs->move_last();
        QCOMPARE(rs->value("ID").toLongLong(), 6);
        QCOMPARE(rs->record_count(), 6);
        QCOMPARE(rs->absolute_position(), 5);
        rs->move_previous();
        QCOMPARE(rs->value("ID").toLongLong(), 5);
        QCOMPARE(ids_of(*rs), (QList<qint64>{1, 2, 3, 4, 5, 6}));
        rs->requery();
        QCOMPARE(rs->record_count(), 7);

        // Rows deleted by another set while this one was at its first row are passed over.
        auto shown = m_db->open_recordset("ログ");
        QCOMPARE(shown->value("ID").toLongLong(), 1);
        rs->move_last();
        // After the last row is deleted, move_previous goes to ID 6, which is deleted next.
        rs->delete_current();  // ID 7
        rs->move_previous();
        rs->delete_current();  // ID 6
        shown->move_last();
        QCOMPARE(shown->value("ID").toLongLong(), 5);
        QCOMPARE(ids_of(*shown), (QList<qint64>{1, 2, 3, 4, 5}));
    }

    // Sorting by ID descending puts ID 6 at position 0 and ID 1 at position 5, and moving back
    // from the end walks up through the IDs.
    void a_set_in_descending_id_order_starts_at_the_newest_row() {
        auto base = m_db->open_recordset("ログ");
        base->set_sort("[ID] Desc");
        auto rs = base->open_recordset();
        QCOMPARE(rs->value("ID").toLongLong(), 6);
        rs->move_last();
        QCOMPARE(rs->value("ID").toLongLong(), 1);
        QCOMPARE(rs->absolute_position(), 5);
        rs->move_previous();
        QCOMPARE(rs->value("ID").toLongLong(), 2);
        QCOMPARE(rs->absolute_position(), 4);
    }

    // Sets of the same query read at the same state of the file share their ids; a row
    // added through one set, or written by another program, never shows in a set that
    // did not read it.
    void sets_of_one_query_share_their_ids_but_not_their_changes() {
        auto base = m_db->open_recordset("ログ");
        base->set_sort("[題名]");
        auto first = base->open_recordset();
        // Both sets come from the same base and query and are read at the same file state, so they
        // share one list of IDs.
        auto second = base->open_recordset();
        QCOMPARE(first->record_count(), 6);
        const QList<qint64> read = ids_of(*second);
        first->add_new();
        first->set_value("題名", "aaa");
        first->update();
        QCOMPARE(first->record_count(), 7);
        // The row added through `first` appears in `first` and in sets opened afterwards, but not
        // in `second`, whose IDs stay as they were first read.
        QCOMPARE(second->record_count(), 6);
        QCOMPARE(ids_of(*second), read);
        QCOMPARE(base->open_recordset()->record_count(), 7);

        auto before = base->open_recordset();
        QCOMPARE(before->record_count(), 7);
        exec_sql(m_path, "INSERT INTO ログ (ID, 題名) VALUES (20, 'zzz')");
        QCOMPARE(base->open_recordset()->record_count(), 8);
        // A set keeps the rows it read: 7 here, while a set opened after the outside insert sees
        // 8.
        QCOMPARE(before->record_count(), 7);
    }

    // Regression: a set in descending ID order took the ascending ids of a set of the same
    // filter that was still open.
    void sets_of_one_filter_in_both_id_orders_keep_their_orders() {
        auto base = m_db->open_recordset("ログ");
        // The filter keeps the five rows on board 3, leaving out ID 2, which is on board 4.
        base->set_filter("[BBS] = 3");
        base->set_sort("[ID] Asc");
        auto ascending = base->open_recordset();
        QCOMPARE(ids_of(*ascending), (QList<qint64>{1, 3, 4, 5, 6}));
        base->set_sort("[ID] Desc");
        auto descending = base->open_recordset();
        QCOMPARE(ids_of(*descending), (QList<qint64>{6, 5, 4, 3, 1}));
    }

    // Ids handed over by a pass of the caller's own serve the sets of exactly that filter
    // in ascending ID order, until the file changes.
    void shared_ids_serve_the_same_filter_until_a_write() {
        // The file's flagged rows are 2, 4 and 6. Handing over only 2 and 4 lets the results show
        // whether a set used the shared list or read the file.
        auto shared = std::make_shared<std::vector<int64_t>>(std::vector<int64_t>{2, 4});
        m_db->share_row_ids("ログ", {"[Flg] = true"}, shared);
        auto base = m_db->open_recordset("ログ");
        base->set_filter("[Flg] = true");
        base->set_sort("[ID] Desc");
        // Descending order does not take the shared list, so it reads all three flagged rows from
        // the file.
        QCOMPARE(ids_of(*base->open_recordset()), (QList<qint64>{6, 4, 2}));  // read itself
        base->set_sort("[ID] Asc");
        shared->push_back(5);  // not what the file says: proves the set took the list
        // 5 was appended after share_row_ids, so the set reads the vector when it is opened, not
        // when the vector was handed over.
        QCOMPARE(ids_of(*base->open_recordset()), (QList<qint64>{2, 4, 5}));
        auto rs = m_db->open_recordset("ログ");
        // Any write through the engine, here a subject change on ID 1, ends the use of the shared
        // list. The next set reads the file's 2, 4, 6.
        rs->edit();
        rs->set_value("題名", "changed");
        rs->update();
        QCOMPARE(ids_of(*base->open_recordset()), (QList<qint64>{2, 4, 6}));
    }

    void an_empty_set_is_at_both_ends() {
        auto all = m_db->open_recordset("ログ");
        // No row is on board 99, so the set is empty.
        all->set_filter("[BBS] = 99");
        auto rs = all->open_recordset();
        QVERIFY(rs->bof());
        QVERIFY(rs->eof());
        QCOMPARE(rs->record_count(), 0);
        QCOMPARE(rs->absolute_position(), -1);
        QCOMPARE(error_number_of([&] { rs->move_first(); }), error_number::no_current_record);
        QCOMPARE(error_number_of([&] { rs->move_last(); }), error_number::no_current_record);
        // Editing, like moving to either end, needs a current record.
        QCOMPARE(error_number_of([&] { rs->edit(); }), error_number::no_current_record);
    }

    void move_by_rows_data() {
        QTest::addColumn<int>("from_position");  // −1: from the bookmark of ID 4 instead
        QTest::addColumn<qint64>("rows");
        QTest::addColumn<int>("expected");  // position; −1 bof, −2 eof
        // Worked cases: from position 0, +2 gives 2; from 5, one step gives 6, equal to the count,
        // so eof; from 2, −3 gives −1, so bof. For the bookmark of ID 4, which sits at position 3,
        // +1 gives 4.
        QTest::newRow("forward within") << 0 << qint64(2) << 2;
        QTest::newRow("backward within") << 5 << qint64(-3) << 2;
        QTest::newRow("zero stays") << 3 << qint64(0) << 3;
        QTest::newRow("past the end is eof") << 0 << qint64(100) << -2;
        QTest::newRow("exactly one past the end") << 5 << qint64(1) << -2;
        QTest::newRow("before the start is bof") << 2 << qint64(-3) << -1;
        // Position 1 plus the largest qint64 would overflow, so the move must land on eof instead
        // of wrapping round.
        QTest::newRow("huge count does not overflow")
            << 1 << std::numeric_limits<qint64>::max() << -2;
        QTest::newRow("from a bookmark") << -1 << qint64(1) << 4;
        QTest::newRow("zero from a bookmark") << -1 << qint64(0) << 3;
    }

    void move_by_rows() {
        QFETCH(int, from_position);
        QFETCH(qint64, rows);
        QFETCH(int, expected);
        auto rs = m_db->open_recordset("ログ");
        if (from_position >= 0) {
            // Sets the start position first, then moves relative to it.
            rs->set_absolute_position(from_position);
            rs->move(rows);
        } else {
            rs->move_last();  // the start given must win over the current record
            rs->move(rows, Bookmark(4));
        }
        if (expected == -1)
            QVERIFY(rs->bof() && !rs->eof());
        else if (expected == -2)
            QVERIFY(rs->eof() && !rs->bof());
        else
            QCOMPARE(rs->absolute_position(), expected);
    }

    void positions_and_bookmarks_hold_while_rows_are_added_and_deleted() {
        auto base = m_db->open_recordset("ログ");
        QCOMPARE(base->record_count(), 6);  // read now, before the changes below
        base->set_sort("[投稿日] Desc");
        auto rs = base->open_recordset();
        // Newest first (equal dates newest row first), the missing date last.
        QCOMPARE(ids_of(*rs), (QList<qint64>{4, 3, 2, 1, 5, 6}));
        rs->set_absolute_position(2);
        const Bookmark id2 = rs->bookmark();
        // The bookmark of a row equals its ID: position 2 in this order is ID 2.
        QCOMPARE(id2, 2);
        rs->set_absolute_position(1);
        // Position 1 is ID 3, which is deleted here.
        rs->delete_current();
        // The position stays on the deleted row, which has no values.
        QCOMPARE(rs->absolute_position(), -1);
        QCOMPARE(error_number_of([&] { rs->value("題名"); }), error_number::no_current_record);
        QCOMPARE(rs->record_count(), 5);
        // Moving on from the deleted row reaches ID 2, which now sits at position 1 because the
        // rows after the deletion moved up one place.
        rs->move_next();
        QCOMPARE(rs->value("ID").toLongLong(), 2);
        QCOMPARE(rs->absolute_position(), 1);
        // The bookmark of the deleted ID 3 no longer reaches a record.
        QCOMPARE(error_number_of([&] { rs->set_bookmark(3); }), error_number::no_current_record);

        rs->add_new();
        rs->set_value("題名", "new");
        rs->update();
        const Bookmark added = rs->last_modified();
        QCOMPARE(rs->value("ID").toLongLong(), 2);  // the current record did not change
        QCOMPARE(rs->record_count(), 6);
        // Moving 0 rows from the added row's bookmark makes that row current.
        rs->move(0, added);
        QCOMPARE(rs->value("題名").toString(), QStringLiteral("new"));
        QCOMPARE(rs->absolute_position(), 5);  // appended at the end, outside the date order
        rs->set_bookmark(id2);
        QCOMPARE(rs->absolute_position(), 1);
        // The order is now 4, 2, 1, 5, 6, new. Three rows on from position 1 is position 4, ID 6.
        rs->move(3);
        QCOMPARE(rs->value("ID").toLongLong(), 6);

        // Another set that holds the same rows skips the row deleted through the first
        // and does not see the row added there.
        QCOMPARE(ids_of(*base), (QList<qint64>{1, 2, 4, 5, 6}));
        QCOMPARE(base->record_count(), 5);  // counted as deleted once it was met
    }

    void deleting_every_row_one_by_one_empties_the_set() {
        auto rs = m_db->open_recordset("ログ");
        // Each move_next after a deletion goes to the next row that still exists, so the loop ends
        // at eof with every row deleted.
        rs->move_first();
        while (!rs->eof()) {
            rs->delete_current();
            rs->move_next();
        }
        QCOMPARE(rs->record_count(), 0);
        QVERIFY(rs->bof() && rs->eof());
        QCOMPARE(query_number(m_path, "SELECT count(*) FROM ログ"), 0);
    }

    // Deleting the last row and moving next gives eof; it does not wrap round or return to the row
    // before.
    void deleting_the_last_row_then_moving_next_passes_the_end() {
        auto rs = m_db->open_recordset("ログ");
        rs->move_last();
        rs->delete_current();
        // The deleted row stays current until this move, and the move goes past the end.
        rs->move_next();
        QVERIFY(rs->eof());
        QCOMPARE(rs->absolute_position(), -1);
        QCOMPARE(rs->record_count(), 5);
        rs->move_last();
        // ID 5 is the last row now that ID 6 is gone.
        QCOMPARE(rs->value("ID").toLongLong(), 5);
    }

    void find_with_every_criteria_form_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("criteria");
        QTest::addColumn<qint64>("expected_id");  // 0: no match
        // 名称 and format are template tables. The format rows with IDs 2 and 3 are inserted by the
        // test itself. expected_id is the first match in table order.
        QTest::newRow("bare name, leading blank") << "名称"
                                                  << " id = 3" << qint64(3);
        QTest::newRow("bracketed name") << "名称"
                                        << "[id] = 3" << qint64(3);
        QTest::newRow("no such id") << "名称"
                                    << "id = 99" << qint64(0);
        QTest::newRow("doubled apostrophe") << "format"
                                            << "name = 'it''s'" << qint64(2);
        QTest::newRow("two texts joined") << "format"
                                          << "[name] = 'it''s' AND [nameFRM] = 'ITS'" << qint64(2);
        QTest::newRow("yes/no true") << "ログ"
                                     << "[Flg] = true" << qint64(2);
        // Unflagged rows on board 3 are IDs 1, 3 and 5, so the first is 1.
        QTest::newRow("yes/no false") << "ログ"
                                      << "[Flg] = False AND [BBS] = 3" << qint64(1);
        QTest::newRow("search form")
            << "ログ"
            << "[題名] = 'abc' AND [投稿日] = #1999/05/12# AND [BBS] = 3" << qint64(1);
        QTest::newRow("search form, later date")
            << "ログ"
            << "[題名] = 'abc' AND [投稿日] = #1999/05/13# AND [BBS] = 3" << qint64(4);
        QTest::newRow("date with time") << "ログ"
                                        << "[投稿日] = #1998/1/1 9:05#" << qint64(5);
        QTest::newRow("date is exact to the second")
            << "ログ"
            << "[投稿日] = #1998/1/1 9:05:01#" << qint64(0);
        // Only ID 5 has no 番号.
        QTest::newRow("Is Null") << "ログ"
                                 << "[番号] Is Null" << qint64(5);
        // ID 6 has no date, so only ID 5 (1998) is dated before 1999-05-12.
        QTest::newRow("Is Not Null and date order")
            << "ログ"
            << "[投稿日] Is Not Null AND [投稿日] < #1999/05/12#" << qint64(5);
        // ID 2 (board 4) and ID 4 (番号 '13') match the parentheses, and both are flagged, so the
        // first match is 2.
        QTest::newRow("or in parentheses")
            << "ログ"
            << "([BBS] = 4 OR [番号] = '13') AND Not [Flg] = False" << qint64(2);
        QTest::newRow("comparison") << "ログ"
                                    << "[BBS] >= 4" << qint64(2);
        // The only row not on board 3 is ID 2, and its author is 'ken', so nothing matches.
        QTest::newRow("not equal") << "ログ"
                                   << "[投稿者] <> 'ken' AND [BBS] <> 3" << qint64(0);
        // 'Zeta' matches 'z?t*': the letters are compared without regard to case, ? stands for one
        // character, * for any run.
        QTest::newRow("like with wildcards") << "ログ"
                                             << "[題名] Like 'z?t*'" << qint64(6);
        // 番号 holds text, so '012' is compared as text with '12' and does not match.
        QTest::newRow("number text stays text") << "ログ"
                                                << "[番号] = '012'" << qint64(0);
    }

    void find_with_every_criteria_form() {
        QFETCH(QString, table);
        QFETCH(QString, criteria);
        QFETCH(qint64, expected_id);
        exec_sql(m_path, QString::fromUtf8(
                             "INSERT INTO format (ID, name, nameFRM) VALUES (2, 'it''s', 'ITS'),"
                             "(3, 'it''s', 'other');"));
        auto rs = m_db->open_recordset(table);
        const bool found = rs->find_first(criteria);
        QCOMPARE(found, expected_id != 0);
        // no_match mirrors the result of find_first.
        QCOMPARE(rs->no_match(), expected_id == 0);
        if (found) QCOMPARE(rs->value("ID").toLongLong(), expected_id);
    }

    void find_next_last_and_previous_walk_the_matches() {
        auto rs = m_db->open_recordset("ログ");
        const QString criteria = "[投稿者] = 'ken'";
        QVERIFY(rs->find_first(criteria));
        QCOMPARE(rs->value("ID").toLongLong(), 2);
        QVERIFY(rs->find_next(criteria));
        QCOMPARE(rs->value("ID").toLongLong(), 3);
        QVERIFY(rs->find_next(criteria));
        QCOMPARE(rs->value("ID").toLongLong(), 4);
        QVERIFY(!rs->find_next(criteria));
        QVERIFY(rs->no_match());
        QCOMPARE(rs->value("ID").toLongLong(), 4);  // no match leaves the record current
        // find_last searches from the end, and find_previous goes back to the previous match, ID
        // 3.
        QVERIFY(rs->find_last(criteria));
        QCOMPARE(rs->value("ID").toLongLong(), 4);
        QVERIFY(rs->find_previous(criteria));
        QVERIFY(!rs->no_match());
        QCOMPARE(rs->value("ID").toLongLong(), 3);
    }

    void text_equality_ignores_case_width_and_kana_type_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QList<qint64>>("expected");
        // 'ABC' matches the 'abc' of IDs 1, 2, 4 and the full-width 'ＡＢＣ' of ID 5, but not 'abd'.
        QTest::newRow("case") << "[題名] = 'ABC'" << QList<qint64>{1, 2, 4, 5};
        QTest::newRow("full width") << "[題名] = 'ａｂｃ'" << QList<qint64>{1, 2, 4, 5};
        // The author texts of IDs 1, 5 and 6 are hiragana, half-width katakana and katakana forms
        // of the same word, and each form matches all three.
        QTest::newRow("hiragana and half-width katakana")
            << "[投稿者] = 'かな'" << QList<qint64>{1, 5, 6};
        QTest::newRow("katakana") << "[投稿者] = 'カナ'" << QList<qint64>{1, 5, 6};
        QTest::newRow("still a whole-text comparison") << "[題名] = 'ab'" << QList<qint64>{};
        // Under the folded comparison 'abd' and 'Zeta' come after 'abc'; 'Zeta' would come first
        // by plain byte order.
        QTest::newRow("order under text comparison") << "[題名] > 'ABC'" << QList<qint64>{3, 6};
    }

    void text_equality_ignores_case_width_and_kana_type() {
        QFETCH(QString, filter);
        QFETCH(QList<qint64>, expected);
        auto base = m_db->open_recordset("ログ");
        base->set_filter(filter);
        auto rs = base->open_recordset();
        QCOMPARE(ids_of(*rs), expected);
    }

    void hostile_values_find_nothing_and_change_nothing_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("quoted");
        // Each input is pasted into a criteria text on the subject field. Quoted rows go through
        // quote_criteria first, unquoted rows go in as they are.
        QTest::newRow("or 1=1") << "x' OR 1=1 --" << true;
        QTest::newRow("drop table") << "'); DROP TABLE \"ログ\"; --" << true;
        QTest::newRow("empty equals empty") << "' OR ''='" << true;
        QTest::newRow("or 1=1, not quoted") << "x' OR 1=1 --" << false;
        QTest::newRow("drop table, not quoted") << "'); DROP TABLE \"ログ\"; --" << false;
    }

    void hostile_values_find_nothing_and_change_nothing() {
        QFETCH(QString, input);
        QFETCH(bool, quoted);
        const QString criteria = "[題名] = '" + (quoted ? quote_criteria(input) : input) + "'";
        auto rs = m_db->open_recordset("ログ");
        // The same criteria text drives both a find and a filtered set. An error from the first
        // call ends the lambda and is the number compared below.
        const int error = error_number_of([&] {
            QVERIFY(!rs->find_first(criteria));
            rs->set_filter(criteria);
            QCOMPARE(rs->open_recordset()->record_count(), 0);
        });
        // Quoted, the input is one text value; pasted in as it is, it is bad syntax.
        QCOMPARE(error, quoted ? 0 : error_number::syntax_error);
        // Whatever the outcome, the tables and the six rows are still there.
        QCOMPARE(m_db->table_names(), (QStringList{"ログ", "format", "名称"}));
        QCOMPARE(query_number(m_path, "SELECT count(*) FROM ログ"), 6);
    }

    void filter_and_sort_apply_to_the_sets_opened_from_a_set() {
        auto log_rs = m_db->open_recordset("ログ");
        // Filter and sort are stored on the set and read back as given, but they shape only the
        // sets opened from it.
        log_rs->set_filter("[BBS] = 3");
        log_rs->set_sort("[投稿日] Desc");
        QCOMPARE(log_rs->filter(), QStringLiteral("[BBS] = 3"));
        QCOMPARE(log_rs->sort(), QStringLiteral("[投稿日] Desc"));
        auto shown = log_rs->open_recordset();
        // Board 3 rows newest first: ID 4, then 3 and 1 from the same day, then 5, with ID 6,
        // which has no date, last.
        QCOMPARE(ids_of(*shown), (QList<qint64>{4, 3, 1, 5, 6}));
        // The base set itself still covers the whole table, also after a requery.
        log_rs->requery();
        QCOMPARE(ids_of(*log_rs), (QList<qint64>{1, 2, 3, 4, 5, 6}));
        // A set opened from the shown one keeps its rows and order.
        QCOMPARE(ids_of(*shown->open_recordset()), (QList<qint64>{4, 3, 1, 5, 6}));
        // Rows written elsewhere appear at the next requery, in their place.
        exec_sql(m_path,
                 "INSERT INTO ログ (ID, BBS, 投稿日) VALUES (7, 3, '1999-05-12 12:00:00'),"
                 "(8, 4, '2000-01-01 00:00:00')");
        // The set keeps its five rows until requeried.
        QCOMPARE(shown->record_count(), 5);
        shown->requery();
        QCOMPARE(shown->absolute_position(), 0);
        // After the requery the set is back at position 0. ID 7 (board 3, 12:00 on 1999-05-12)
        // falls between ID 4 and ID 3, and ID 8 on board 4 is filtered out.
        QCOMPARE(ids_of(*shown), (QList<qint64>{4, 7, 3, 1, 5, 6}));
        // An empty filter covers the whole table again, now eight rows.
        log_rs->set_filter("");
        QCOMPARE(log_rs->open_recordset()->record_count(), 8);
    }

    void sort_lists_data() {
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QList<qint64>>("expected");
        QTest::newRow("none: table order") << "" << QList<qint64>{1, 2, 3, 4, 5, 6};
        // Ascending puts the missing date first (ID 6), and descending puts it last.
        QTest::newRow("date ascending, missing first")
            << "[投稿日] Asc" << QList<qint64>{6, 5, 1, 2, 3, 4};
        QTest::newRow("date descending") << "[投稿日] Desc" << QList<qint64>{4, 3, 2, 1, 5, 6};
        // Board 4 (ID 2) comes first. The board 3 rows follow by date ascending: no date (6), 1998
        // (5), the two of 1999-05-12 (1, 3), then 1999-05-13 (4).
        QTest::newRow("two keys, bare names")
            << "BBS DESC, 投稿日" << QList<qint64>{2, 6, 5, 1, 3, 4};
        QTest::newRow("counter descending") << "[ID] Desc" << QList<qint64>{6, 5, 4, 3, 2, 1};
        // The folded 'abc' group IDs 1, 2, 4, 5 comes by ID descending, then 'abd' (3), then
        // 'Zeta' (6).
        QTest::newRow("text under text comparison")
            << "[題名], [ID] Desc" << QList<qint64>{5, 4, 2, 1, 3, 6};
        QTest::newRow("names ignore letter case")
            << "[bbs] asc, [id] desc" << QList<qint64>{6, 5, 4, 3, 1, 2};
        // One text field alone is put in order outside SQL: the same order as above.
        QTest::newRow("one text field: folded, ties by ID")
            << "[題名]" << QList<qint64>{1, 2, 4, 5, 3, 6};
        QTest::newRow("one text field descending: the exact reverse")
            << "[題名] Desc" << QList<qint64>{6, 3, 5, 4, 2, 1};
        // The three authors 'ken' (IDs 2–4) come before the kana group of IDs 1, 5, 6, which are
        // ordered together by ID.
        QTest::newRow("kana type and width fold together, after Latin")
            << "[投稿者]" << QList<qint64>{2, 3, 4, 1, 5, 6};
        // ID 5 has no 番号 and comes first, then '10'..'15' in text order.
        QTest::newRow("a missing text first") << "[番号]" << QList<qint64>{5, 1, 2, 3, 4, 6};
    }

    void a_text_order_holds_under_a_filter_and_with_a_value_that_is_no_text() {
        auto base = m_db->open_recordset("ログ");
        base->set_sort("[題名]");
        // The date index may hand the rows over out of ID order: ties still go by ID.
        base->set_filter("[投稿日] >= #1998/01/01#");
        // The filter drops ID 6, which has no date. The rest keep the text order with ties by ID:
        // the 'abc' group 1, 2, 4, 5 and then 'abd' (3).
        QCOMPARE(ids_of(*base->open_recordset()), (QList<qint64>{1, 2, 4, 5, 3}));
        // Another program may store a blob in a text field: it sorts after every text.
        m_db.reset();
        exec_sql(m_path, "UPDATE \"ログ\" SET \"題名\" = X'00' WHERE \"ID\" = 3");
        m_db = Database::open(m_path);
        base = m_db->open_recordset("ログ");
        base->set_sort("[題名]");
        QCOMPARE(ids_of(*base->open_recordset()), (QList<qint64>{1, 2, 4, 5, 6, 3}));
    }

    void sort_lists() {
        QFETCH(QString, sort);
        QFETCH(QList<qint64>, expected);
        auto base = m_db->open_recordset("ログ");
        base->set_sort(sort);
        QCOMPARE(ids_of(*base->open_recordset()), expected);
    }

    // Each row sets a filter or a sort, with an empty string meaning unset. unknown marks a name
    // that is not a field of the table, syntax marks a text that cannot be parsed, and value marks
    // a well-formed condition whose value cannot be taken as the field's type or as a truth value.
    void bad_texts_are_reported_with_their_numbers_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("sort");
        QTest::addColumn<int>("expected");
        const int unknown = error_number::unknown_field_name;
        const int syntax = error_number::syntax_error;
        const int value = error_number::cannot_evaluate;
        QTest::newRow("unknown field") << "[NoSuch] = 1"
                                       << "" << unknown;
        QTest::newRow("unknown bare field") << "nosuch = 'a'"
                                            << "" << unknown;
        QTest::newRow("value missing") << "[題名] = "
                                       << "" << syntax;
        QTest::newRow("open text") << "[題名] = 'abc"
                                   << "" << syntax;
        QTest::newRow("open bracket") << "[題名 = 'abc'"
                                      << "" << syntax;
        QTest::newRow("dangling AND") << "[BBS] = 1 AND"
                                      << "" << syntax;
        QTest::newRow("two values") << "[BBS] = 1 2"
                                    << "" << syntax;
        QTest::newRow("number glued to a word") << "id = 12abc"
                                                << "" << syntax;
        QTest::newRow("open date") << "[投稿日] = #1999/05/12"
                                   << "" << syntax;
        QTest::newRow("date literal not a date") << "[投稿日] = #abc#"
                                                 << "" << value;
        QTest::newRow("text not a date") << "[投稿日] = 'abc'"
                                         << "" << value;
        QTest::newRow("text not a number") << "[BBS] = 'x'"
                                           << "" << value;
        QTest::newRow("text field as a condition") << "[題名]"
                                                   << "" << value;
        QTest::newRow("unknown sort field") << ""
                                            << "[NoSuch] Asc" << unknown;
        QTest::newRow("bad direction") << ""
                                       << "[題名] Upward" << syntax;
        QTest::newRow("missing comma") << ""
                                       << "[題名] Asc [ID]" << syntax;
    }

    void bad_texts_are_reported_with_their_numbers() {
        QFETCH(QString, filter);
        QFETCH(QString, sort);
        QFETCH(int, expected);
        auto base = m_db->open_recordset("ログ");
        // Setting the texts raises nothing; the error must come when a set is opened from them.
        base->set_filter(filter);
        base->set_sort(sort);
        QString description;
        int number = 0;
        try {
            base->open_recordset();
        } catch (const EngineError& error) {
            number = error.number();
            description = error.description();
        }
        QCOMPARE(number, expected);
        QVERIFY(!description.isEmpty());
        // A find with the same filter text must raise the same number.
        if (!filter.isEmpty())
            QCOMPARE(error_number_of([&] { base->find_first(filter); }), expected);
        // The base set is unharmed and still usable.
        QCOMPARE(base->record_count(), 6);
    }

    void an_empty_criteria_finds_nothing_but_is_bad_syntax() {
        auto rs = m_db->open_recordset("ログ");
        // Criteria of only blanks are refused as bad syntax instead of matching every row.
        QCOMPARE(error_number_of([&] { rs->find_first("  "); }), error_number::syntax_error);
    }

    void table_and_field_names_ignore_letter_case() {
        auto rs = m_db->open_recordset("FORMAT");
        // The field is found whatever the case of the name asked for, but is reported with its
        // stored spelling.
        QCOMPARE(rs->field("NAMEfrm").name, QStringLiteral("nameFRM"));
        auto log = m_db->open_recordset("ログ");
        QCOMPARE(log->value("flg").toBool(), false);
        QCOMPARE(log->value("bbs").toLongLong(), 3);
        // An unknown field of a set is no_such_item, while an unknown table is table_not_found.
        QCOMPARE(error_number_of([&] { log->value("NoSuch"); }), error_number::no_such_item);
        QCOMPARE(error_number_of([&] { m_db->open_recordset("NoSuch"); }),
                 error_number::table_not_found);
    }

    void closed_sets_and_databases_fail_cleanly() {
        auto rs = m_db->open_recordset("ログ");
        auto other = m_db->open_recordset("ログ");
        rs->close();
        // Closing one set leaves the other set on the same table usable. Only a non-zero error is
        // required from the closed one.
        QVERIFY(error_number_of([&] { rs->move_next(); }) != 0);
        QCOMPARE(other->value("ID").toLongLong(), 1);
        m_db->close();
        // Closing the database makes every set still open on it fail.
        QVERIFY(error_number_of([&] { other->move_next(); }) != 0);
        QVERIFY(error_number_of([&] { other->value("ID"); }) != 0);
    }

    void table_operations_are_refused_on_a_dynaset() {
        auto rs = m_db->open_recordset("ログ");
        // Choosing an index and seeking are refused with operation_not_supported on the set
        // open_recordset gives by default.
        QCOMPARE(error_number_of([&] { rs->set_index("投稿日"); }),
                 error_number::operation_not_supported);
        QCOMPARE(error_number_of([&] { rs->seek("=", QStringLiteral("1999/05/12")); }),
                 error_number::operation_not_supported);
    }
};

QTEST_GUILESS_MAIN(StorageDynasetTest)
#include "storage_dynaset_test.moc"
