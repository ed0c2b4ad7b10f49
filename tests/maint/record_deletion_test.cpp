// Deleting the current record, the displayed set and selected records, and adding an empty
// record: what each asks, what it deletes and which record is current afterwards.
#include "maint/record_deletion.h"

#include <QtTest>

#include "maint/maint_fixture.h"
#include "maint/maint_rows.h"
#include "platform/storage/database.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

// Five rows with IDs 1 to 5 on alternating boards, so a filter on [BBS] = 1 keeps IDs 1, 3 and 5
// and leaves 2 and 4.
const char* const rows =
    "INSERT INTO \"ログ\" (\"ID\", \"BBS\", \"題名\") VALUES "
    "(1, 1, 'a'), (2, 2, 'b'), (3, 1, 'c'), (4, 2, 'd'), (5, 1, 'e');";

}  // namespace

// Before each slot, init hands these five rows to open_rows, and cleanup calls close_rows
// afterwards, so every slot starts from the same stored rows.
class RecordDeletionTest : public MaintFixture {
    Q_OBJECT

    QStringList ids() { return stored_column(m_path, "ID"); }

  private slots:
    void init() { open_rows(rows); }
    void cleanup() { close_rows(); }

    // Each row gives the position made current, the scripted answer, the IDs expected to remain
    // and the bookmark expected to be current afterwards.
    void delete_current_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<qint64>("current");

        QTest::newRow("the first: the next becomes current")
            << 0 << int(box_answer::yes) << QStringList{"2", "3", "4", "5"} << qint64(2);
        QTest::newRow("in the middle")
            << 2 << int(box_answer::yes) << QStringList{"1", "2", "4", "5"} << qint64(4);
        QTest::newRow("the last: the new last becomes current")
            << 4 << int(box_answer::yes) << QStringList{"1", "2", "3", "4"} << qint64(4);
        // On No nothing is deleted, and ID 3 at position 2 stays current.
        QTest::newRow("No") << 2 << int(box_answer::no) << QStringList{"1", "2", "3", "4", "5"}
                            << qint64(3);
    }
    // The answer is queued before the call so the single yes/no question can take it. The call
    // returns true only when the answer is Yes.
    void delete_current() {
        QFETCH(int, position);
        QFETCH(int, answer);
        QFETCH(QStringList, left);
        QFETCH(qint64, current);
        const std::unique_ptr<Recordset> displayed = m_log_rs->open_recordset();
        // Positions count from zero, so position 2 is ID 3 and position 4 is ID 5.
        displayed->set_absolute_position(position);
        m_prompts.box_answers.enqueue(answer);
        QCOMPARE(delete_current_record(*displayed, m_prompts), answer == box_answer::yes);
        QCOMPARE(ids(), left);
        QCOMPARE(displayed->bookmark(), current);
        QCOMPARE(m_prompts.texts(),
                 QStringList{"表示されているデータを削除してもよろしいですか？"});
        QCOMPARE(m_prompts.prompts[0].style, box_style::yes_no);
    }

    // The only record deleted leaves an empty set; an empty set asks nothing.
    void delete_current_of_one() {
        // The filter leaves ID 3 alone, so one deletion empties the set. The second call then
        // returns false without a new prompt, which keeps the prompt count at one.
        m_log_rs->set_filter("[ID] = 3");
        const std::unique_ptr<Recordset> displayed = m_log_rs->open_recordset();
        QVERIFY(delete_current_record(*displayed, m_prompts));
        QCOMPARE(displayed->record_count(), 0);
        QVERIFY(!delete_current_record(*displayed, m_prompts));
        QCOMPARE(m_prompts.prompts.size(), 1);
    }

    // 全削除 deletes the displayed set only, after a question with No as default.
    void delete_all() {
        m_log_rs->set_filter("[BBS] = 1");
        MaintContext c = maint_context();
        // The first call runs with no answer queued. It deletes nothing and returns no displayed
        // set, though the question is still recorded.
        QVERIFY(!delete_all_displayed(c).displayed);
        QCOMPARE(ids().size(), 5);
        QCOMPARE(m_prompts.texts(), QStringList{"3 件のデータを削除してもよろしいですか？"});
        QCOMPARE(m_prompts.prompts[0].style, 260);

        m_prompts.box_answers.enqueue(box_answer::yes);
        const DeleteAllOutcome outcome = delete_all_displayed(c);
        QCOMPARE(outcome.deleted, int64_t(3));
        QVERIFY(outcome.displayed);
        QCOMPARE(outcome.displayed->record_count(), 0);
        QCOMPARE(ids(), (QStringList{"2", "4"}));
        // The deletion must not leave a transaction open on the database.
        QVERIFY(!m_db->in_transaction());
        // Only the first and last progress pairs are pinned. The last, (-2, 0), also ends the
        // table-wide deletion below.
        QCOMPARE(m_progress.calls.first(), (QPair<int64_t, int64_t>(-3, 3)));
        QCOMPARE(m_progress.calls.last(), (QPair<int64_t, int64_t>(-2, 0)));
    }

    // Without a search every message goes, and the counter goes on after the last ID.
    void delete_all_of_the_table() {
        m_prompts.box_answers.enqueue(box_answer::yes);
        MaintContext c = maint_context();
        const DeleteAllOutcome outcome = delete_all_displayed(c);
        QCOMPARE(outcome.deleted, int64_t(5));
        QCOMPARE(outcome.displayed->record_count(), 0);
        QCOMPARE(query_number(m_path, "SELECT count(*) FROM \"ログ\""), 0);
        // With no filter all five rows go, and the progress calls end with (5, 0) and then (-2,
        // 0).
        QCOMPARE(m_progress.calls.mid(m_progress.calls.size() - 2),
                 (QList<QPair<int64_t, int64_t>>{{5, 0}, {-2, 0}}));
        // The emptied set takes a new record as ID 6, not 1, because numbering goes on past the
        // deleted IDs 1 to 5.
        add_empty_record(*outcome.displayed);
        QCOMPARE(ids(), QStringList{"6"});
    }

    // The selected records go; the sort in force comes back and the set is read afresh.
    void delete_selected() {
        // The set is opened before the sort becomes [題名] Asc. The "[ID] Desc" passed in replaces
        // that sort afterwards, so the returned set reads 5, 3, 2.
        const std::unique_ptr<Recordset> displayed = m_log_rs->open_recordset();
        m_log_rs->set_sort("[題名] Asc");
        MaintContext c = maint_context();
        m_prompts.box_answers.enqueue(box_answer::no);
        // The selection is given as bookmarks {4, 1}. Answering No returns no set and keeps all
        // five rows.
        QVERIFY(!delete_selected_records(c, *displayed, {4, 1}, "[ID] Desc"));
        QCOMPARE(ids().size(), 5);

        const std::unique_ptr<Recordset> shown =
            delete_selected_records(c, *displayed, {4, 1}, "[ID] Desc");
        QVERIFY(shown);
        QCOMPARE(ids(), (QStringList{"2", "3", "5"}));
        QCOMPARE(m_log_rs->sort(), "[ID] Desc");
        QCOMPARE(ids_of(*shown), (QList<qint64>{5, 3, 2}));
        QCOMPARE(m_prompts.texts().last(), "選択されているデータを削除してもよろしいですか？");
    }

    // A new record holds only its ID and becomes current.
    void new_empty_record() {
        const std::unique_ptr<Recordset> displayed = m_log_rs->open_recordset();
        // ID 1 is current before the addition, and the new ID 6 is current after it.
        displayed->move_first();
        add_empty_record(*displayed);
        QCOMPARE(displayed->bookmark(), 6);
        // Every null field concatenates as 'n' and Flg is appended as is. So "nnnn0" means BBS,
        // 題名, 投稿日 and 内容 are null and Flg is 0.
        QCOMPARE(query_text(m_path,
                            "SELECT ifnull(\"BBS\", 'n') || ifnull(\"題名\", 'n') || "
                            "ifnull(\"投稿日\", 'n') || ifnull(\"内容\", 'n') || \"Flg\" "
                            "FROM \"ログ\" WHERE \"ID\" = 6"),
                 "nnnn0");
    }
};

QTEST_GUILESS_MAIN(RecordDeletionTest)
#include "record_deletion_test.moc"
