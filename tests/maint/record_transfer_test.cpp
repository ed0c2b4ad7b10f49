// Moving messages into another log database and copying them inside the open one: the
// counts and messages, the formats carried over, messages without a board, the open
// database as target, a target that is no log database, and copies.
#include "maint/record_transfer.h"

#include <QtTest>

#include "maint/maint_fixture.h"
#include "maint/maint_rows.h"
#include "platform/storage/database.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

// Formats 11 ALPHA, 12 BETA/b (the target lacks it) and 13 without either name. Messages
// 1–3 of ALPHA (2 is in the target already), 4 and 7 without a board (the target holds 4's
// key under a board and 7's without one), 5 of the nameless format, 6 of BETA.
const char* const source_rows =
    "INSERT INTO \"format\" (\"ID\", \"name\", \"nameFRM\", \"adress\") VALUES "
    "(11, 'ALPHA', NULL, 'http://a/'), (12, 'BETA', 'b', 'http://b/'), (13, '', NULL, NULL);"
    "INSERT INTO \"ログ\" (\"ID\", \"BBS\", \"番号\", \"題名\", \"投稿者\", \"フロム\", "
    "\"投稿日\", \"内容\") VALUES "
    "(1, 11, '1', 'abc', 'ken', 'f1', '1999-05-12 10:00:00', 'one'),"
    "(2, 11, '2', 'def', 'taro', NULL, '1999-05-13 00:00:00', 'two'),"
    "(3, 11, '3', 'ghi', 'hana', NULL, '1999-05-14 09:05:00', 'three'),"
    "(4, NULL, NULL, 'nob', 'p', NULL, '1999-06-01 00:00:00', NULL),"
    "(5, 13, '5', 'emp', 'q', NULL, '1999-07-01 00:00:00', 'five'),"
    "(6, 12, '6', 'bet', 'r', NULL, '1999-08-01 00:00:00', 'six'),"
    "(7, NULL, NULL, 'nob7', 'p', NULL, '1999-06-02 00:00:00', NULL);";

const char* const target_rows =
    "INSERT INTO \"format\" (\"ID\", \"name\", \"nameFRM\") VALUES "
    "(21, 'ZETA', NULL), (22, 'ALPHA', NULL), (23, NULL, '');"
    "INSERT INTO \"ログ\" (\"ID\", \"BBS\", \"題名\", \"投稿者\", \"投稿日\") VALUES "
    "(1, 22, 'def', 'taro', '1999-05-13 00:00:00'),"
    "(2, 21, 'nob', 'p', '1999-06-01 00:00:00'),"
    "(3, NULL, 'nob7', 'p', '1999-06-02 00:00:00');";

// A message of the target as "BBS|題名|投稿者|投稿日|内容|フロム".
const QString target_message_sql = QStringLiteral(
    "SELECT ifnull(\"BBS\", '<null>') || '|' || \"題名\" || '|' || \"投稿者\" || '|' || "
    "\"投稿日\" || '|' || ifnull(\"内容\", '<null>') || '|' || ifnull(\"フロム\", '<null>') "
    "FROM \"ログ\" WHERE \"題名\" = '%1'");

}  // namespace

class RecordTransferTest : public MaintFixture {
    Q_OBJECT

    MoveOutcome move(const std::vector<Bookmark>& bookmarks, const QString& target) {
        m_displayed = m_log_rs->open_recordset();
        MaintContext context = maint_context();
        return move_records(context, *m_format_rs, *m_displayed, bookmarks, target, "[ID] Desc");
    }
    QString target_message(const QString& subject) {
        return query_text(m_target, target_message_sql.arg(subject));
    }

    QString m_target;
    std::unique_ptr<Recordset> m_format_rs;
    std::unique_ptr<Recordset> m_displayed;

  private slots:
    void init() {
        open_rows(source_rows);
        m_target = m_folder.copy_template(QStringLiteral("target.mdb"));
        exec_sql(m_target, QString::fromUtf8(target_rows));
        m_format_rs = m_db->open_recordset("format");
    }
    void cleanup() {
        m_displayed.reset();
        m_format_rs.reset();
        close_rows();
        QFile::remove(m_target);
    }

    // Three messages of which one is in the target: two arrive with the target's ID of
    // their format and leave the open database; the duplicate is told once.
    void move_with_one_duplicate() {
        const MoveOutcome outcome = move({1, 2, 3}, m_target);
        QVERIFY(outcome.ran);
        QCOMPARE(move_summary(outcome), "登録 : 2　重複 : 1　エラー : 0");
        QCOMPARE(m_prompts.texts(), QStringList{"データが登録されています｡移動できません｡"});
        QCOMPARE(stored_column(m_path, "ID"), (QStringList{"2", "4", "5", "6", "7"}));
        QCOMPARE(target_message("abc"), "22|abc|ken|1999-05-12 10:00:00|one|f1");
        QCOMPARE(target_message("ghi"), "22|ghi|hana|1999-05-14 09:05:00|three|<null>");
        QCOMPARE(query_number(m_target, "SELECT count(*) FROM \"ログ\""), 5);
        // The displayed set afresh in current_sort.
        QCOMPARE(m_log_rs->sort(), "[ID] Desc");
        QCOMPARE(ids_of(*outcome.displayed), (QList<qint64>{7, 6, 5, 4, 2}));
        QCOMPARE(m_progress.calls.last(), (QPair<int64_t, int64_t>(-2, 0)));
    }

    // A format the target lacks is added on Yes, with every field but its ID; on No the
    // message is neither moved nor counted, and the question comes for each such message.
    void missing_format_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("arrived");
        QTest::newRow("Yes") << int(box_answer::yes) << "登録 : 1　重複 : 0　エラー : 0"
                             << "24|bet|r|1999-08-01 00:00:00|six|<null>";
        QTest::newRow("No") << int(box_answer::no) << "登録 : 0　重複 : 0　エラー : 0"
                            << "";
    }
    void missing_format() {
        QFETCH(int, answer);
        QFETCH(QString, summary);
        QFETCH(QString, arrived);
        m_prompts.box_answers.enqueue(answer);
        const MoveOutcome outcome = move({6}, m_target);
        QCOMPARE(move_summary(outcome), summary);
        QCOMPARE(m_prompts.texts(), QStringList{"フォーマットがありません。追加しますか。\r\n"
                                                "追加しない場合はデータをコピーできません。"});
        QCOMPARE(m_prompts.prompts[0].style, box_style::yes_no);
        QCOMPARE(target_message("bet"), arrived);
        if (answer == box_answer::yes) {
            QCOMPARE(query_text(m_target,
                                "SELECT \"name\" || '/' || \"nameFRM\" || '/' || "
                                "\"adress\" FROM \"format\" WHERE \"ID\" = 24"),
                     "BETA/b/http://b/");
        } else {
            QCOMPARE(
                query_number(m_target, "SELECT count(*) FROM \"format\" WHERE \"name\" = 'BETA'"),
                0);
            QCOMPARE(stored_column(m_path, "ID").size(), 7);
        }
    }

    // Messages without a board are tested against the target's messages without one and
    // arrive without one; a format without either name finds the target's nameless one.
    void messages_without_board_or_names() {
        const MoveOutcome outcome = move({4, 7, 5}, m_target);
        QCOMPARE(move_summary(outcome), "登録 : 2　重複 : 1　エラー : 0");
        QCOMPARE(query_text(m_target,
                            "SELECT group_concat(ifnull(\"BBS\", '<null>')) FROM "
                            "(SELECT \"BBS\" FROM \"ログ\" WHERE \"題名\" = 'nob' "
                            "ORDER BY \"ID\")"),
                 "21,<null>");
        QCOMPARE(target_message("emp"), "23|emp|q|1999-07-01 00:00:00|five|<null>");
        QCOMPARE(stored_column(m_path, "ID"), (QStringList{"1", "2", "3", "6", "7"}));
    }

    // The open database itself as target: every message is a duplicate, nothing is deleted.
    void into_the_open_database() {
        const MoveOutcome outcome = move({1, 3}, m_path);
        QCOMPARE(move_summary(outcome), "登録 : 0　重複 : 2　エラー : 0");
        QCOMPARE(stored_column(m_path, "ID").size(), 7);
    }

    // A message the target refuses to store (here by a rule of the target's own) is counted
    // under エラー and stays in the open database; the next message still moves.
    void a_message_the_target_refuses_stays() {
        exec_sql(m_target,
                 "CREATE TRIGGER refuse BEFORE INSERT ON \"ログ\" WHEN NEW.\"題名\" = 'ghi' "
                 "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
        const MoveOutcome outcome = move({3, 1}, m_target);
        QVERIFY(outcome.ran);
        QCOMPARE(move_summary(outcome), "登録 : 1　重複 : 0　エラー : 1");
        QVERIFY(m_prompts.texts().isEmpty());
        QCOMPARE(stored_column(m_path, "ID"), (QStringList{"2", "3", "4", "5", "6", "7"}));
        QCOMPARE(stored_column(m_path, "題名")[1], "ghi");
        QCOMPARE(target_message("ghi"), QString());
        QCOMPARE(target_message("abc"), "22|abc|ken|1999-05-12 10:00:00|one|f1");
        QCOMPARE(ids_of(*outcome.displayed), (QList<qint64>{7, 6, 5, 4, 3, 2}));
    }

    // A displayed set without a field 投稿者 is no Tobrin data: told, and nothing moves.
    void a_set_without_the_poster_field_is_refused() {
        m_format_rs.reset();
        close_rows();
        const QByteArray rows =
            QByteArray(source_rows) + "ALTER TABLE \"ログ\" RENAME COLUMN \"投稿者\" TO \"筆者\";";
        open_rows(rows.constData());
        m_format_rs = m_db->open_recordset("format");
        const MoveOutcome outcome = move({1, 3}, m_target);
        QVERIFY(!outcome.ran);
        QCOMPARE(m_prompts.texts(),
                 QStringList{"Ｔｏｂｒｉｎデータではありません。\r確認して下さい。"});
        QCOMPARE(stored_column(m_path, "ID").size(), 7);
        QCOMPARE(query_number(m_target, "SELECT count(*) FROM \"ログ\""), 3);
    }

    // A target that is no log database is told and nothing moves.
    void target_not_a_log_database() {
        const QString text_file = m_folder.file("notes.mdb");
        write_file(text_file, "just text\r\n");
        const MoveOutcome outcome = move({1, 2}, text_file);
        QVERIFY(!outcome.ran);
        QVERIFY(!outcome.displayed);
        QCOMPARE(m_prompts.texts(), QStringList{"データを開くことができません。\r"
                                                "Ｌｏｇデータでない可能性があります。\r"
                                                "確認して下さい。"});
        QCOMPARE(stored_column(m_path, "ID").size(), 7);
        QCOMPARE(file_bytes(text_file), QByteArray("just text\r\n"));
    }

    // Copies get new IDs and every other field of their originals, which stay.
    void copy_two_rows() {
        m_displayed = m_log_rs->open_recordset();
        MaintContext context = maint_context();
        QCOMPARE(copy_records(context, *m_displayed, {3, 1}), int64_t(2));
        const QString row = QStringLiteral(
            "SELECT \"BBS\" || '|' || \"番号\" || '|' || \"題名\" || '|' || \"投稿者\" || '|' "
            "|| ifnull(\"フロム\", '<null>') || '|' || \"投稿日\" || '|' || \"内容\" || '|' || "
            "\"Flg\" FROM \"ログ\" WHERE \"ID\" = %1");
        QCOMPARE(query_text(m_path, row.arg(8)), query_text(m_path, row.arg(3)));
        QCOMPARE(query_text(m_path, row.arg(9)), query_text(m_path, row.arg(1)));
        QCOMPARE(stored_column(m_path, "ID").size(), 9);
        QVERIFY(m_prompts.prompts.isEmpty());
    }
};

QTEST_GUILESS_MAIN(RecordTransferTest)
#include "record_transfer_test.moc"
