// make_log against a real database: what is stored, what is counted as a duplicate, the
// start checks, STOP, failures and their message, and the progress panel's calls.
#include <QtTest>

#include "logmake/log_parser.h"
#include "logmake_fixture.h"
#include "platform/progress.h"
#include "support/scripted_prompts.h"
#include "support/temp_database.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

const QString board_a = QStringLiteral("ALPHA-NET");
const QString rule = QString(24, QChar(0xFF0D));

// A database made from the template with board A's format, and what make_log is given.
struct Run {
    TempFolder folder;
    QString path = folder.copy_template();
    std::unique_ptr<Database> db = Database::open(path);
    int64_t fid = add_format(*db, board_format(board_a));
    std::unique_ptr<Recordset> format_rs;
    std::unique_ptr<Recordset> name_rs;
    ScriptedPrompts prompts;
    RecordingProgress progress;
    MakeLogOptions options{QDate(1999, 1, 10), QDate(1999, 6, 1), true};

    void open_sets() {
        format_rs = db->open_recordset(QStringLiteral("format"), RecordsetType::Dynaset);
        name_rs = db->open_recordset(QStringLiteral("名称"), RecordsetType::Dynaset);
    }
    MakeLogResult make(const std::optional<QString>& text) {
        if (!format_rs) open_sets();
        prompts.prompts.clear();
        return make_log(text, *db, *format_rs, *name_rs, prompts, progress, options);
    }
};

QString capture(const QStringList& messages) {
    return board_a + QStringLiteral("\r\n") + messages.join(QString());
}

const QString first =
    board_message("0001", "yamada", "98/04/01(水) 12:34", "Hello", "first body\r\nline 2");
const QString second =
    board_message("0002", "suzuki", "98/04/01(水) 9:05", "it's me", "second body");
const QString third = board_message("0003", "tanaka", "98/04/02(木) 10:00", "Third", "third");

}  // namespace

class MakeLogTest : public QObject {
    Q_OBJECT

  private slots:
    // Every field as the normalisation leaves it; the result in a message box.
    void stores_messages() {
        Run run;
        const MakeLogResult r = run.make(capture({first, second}));
        QCOMPARE(r.outcome, MakeLogOutcome::Completed);
        QCOMPARE(r.stored, 2);
        QCOMPARE(r.duplicates, 0);
        QVERIFY(!r.had_duplicates);
        QCOMPARE(run.prompts.texts(), QStringList{"登録 : 2　重複 : 0"});
        const auto rows = stored_rows(*run.db);
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows[0].board, run.fid);
        QCOMPARE(rows[0].number, QVariant("0001"));
        QCOMPARE(rows[0].poster, QVariant("yamada"));
        QCOMPARE(rows[0].date, QVariant(at(1998, 4, 1, 12, 34)));
        QCOMPARE(rows[0].subject, QVariant("Hello"));
        QCOMPARE(rows[0].body, QVariant("first body\r\nline 2"));
        QVERIFY(rows[0].from.isNull());
        QCOMPARE(rows[1].subject, QVariant("it's me"));
        QCOMPARE(rows[1].date, QVariant(at(1998, 4, 1, 9, 5)));
        QCOMPARE(rows[1].body, QVariant("second body"));  // the rest of the text
    }

    // The same text again stores nothing; a third message new in it is stored alone.
    void importing_twice() {
        Run run;
        run.make(capture({first, second}));
        MakeLogResult r = run.make(capture({first, second}));
        QCOMPARE(r.stored, 0);
        QCOMPARE(r.duplicates, 2);
        QVERIFY(r.had_duplicates);
        QCOMPARE(run.prompts.texts(), QStringList{"登録 : 0　重複 : 2"});
        r = run.make(capture({first, second, third}));
        QCOMPARE(r.stored, 1);
        QCOMPARE(r.duplicates, 2);
        QCOMPARE(stored_rows(*run.db).size(), size_t(3));
    }

    // Apostrophes are stored as captured, and the stored text written out again (as the
    // result list does) is found as the duplicate rather than stored a second time.
    void apostrophes_stored_as_captured() {
        Run run;
        const QString message =
            board_message("0005", "O'Brien", "98/04/03 8:00", "Rock 'n' roll", "body");
        QCOMPARE(run.make(capture({message})).stored, 1);
        auto rows = stored_rows(*run.db);
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].poster, QVariant("O'Brien"));
        QCOMPARE(rows[0].subject, QVariant("Rock 'n' roll"));

        const QString round_trip = board_message("0005", rows[0].poster.toString(), "98/04/03 8:00",
                                                 rows[0].subject.toString(), "body");
        const MakeLogResult r = run.make(capture({round_trip}));
        QCOMPARE(r.stored, 0);
        QCOMPARE(r.duplicates, 1);
        QCOMPARE(stored_rows(*run.db).size(), size_t(1));
    }

    // The key is board, date to the second, subject and poster.
    void duplicate_keys_data() {
        QTest::addColumn<QString>("later");
        QTest::addColumn<int>("stored");
        const QString date = QStringLiteral("98/04/01(水) 12:34");
        QTest::newRow("same second, other subject: new")
            << board_message("0009", "yamada", date, "Other", "x") << 1;
        QTest::newRow("same second, other poster: new")
            << board_message("0009", "suzuki", date, "Hello", "x") << 1;
        QTest::newRow("next second: new")
            << board_message("0001", "yamada", "98/04/01 12:34:01", "Hello", "first body") << 1;
        QTest::newRow("same keys, other number and body: duplicate")
            << board_message("0777", "yamada", date, "Hello", "changed") << 0;
        QTest::newRow("empty subject matches any stored subject")
            << board_message("0009", "yamada", date, "", "x") << 0;
    }
    void duplicate_keys() {
        QFETCH(QString, later);
        QFETCH(int, stored);
        Run run;
        run.make(capture({first}));
        const MakeLogResult r = run.make(capture({later}));
        QCOMPARE(r.stored, stored);
        QCOMPARE(r.duplicates, 1 - stored);
    }

    // The board is part of the key: the same messages read from two boards are kept twice.
    void two_boards_store_twice() {
        Run run;
        const int64_t fid_b = add_format(*run.db, board_format(QStringLiteral("BETA-NET")));
        run.make(capture({first, second}));
        const QString text_b = QStringLiteral("BETA-NET\r\n") + first + second;
        const MakeLogResult r = run.make(text_b);
        QCOMPARE(r.format_id, fid_b);
        QCOMPARE(r.stored, 2);
        const auto rows = stored_rows(*run.db);
        QCOMPARE(rows.size(), size_t(4));
        QCOMPARE(rows[3].board, fid_b);
    }

    // 題名 holds 255 bytes: 200 double-byte characters are cut to 127 (254 bytes), never
    // half a character. The cut subject is not found again by the longer key.
    void subject_cut_in_bytes() {
        Run run;
        const QString long_subject = QString(200, QChar(0x3042));  // "あ"
        const QString text = capture({board_message("1", "p", "98/05/05 5:05", long_subject, "b")});
        run.make(text);
        const auto rows = stored_rows(*run.db);
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].subject.toString(), QString(127, QChar(0x3042)));
        QCOMPARE(run.make(text).stored, 1);
    }

    // STOP pressed while the third message is being cut: the two finished ones are stored
    // and counted, the run ends, and the stop request is cleared.
    void stop_in_the_middle() {
        Run run;
        run.progress.stop_at_event = 5 + 5 + 2;  // five pieces a message
        const MakeLogResult r = run.make(capture({first, second, third}));
        QCOMPARE(r.outcome, MakeLogOutcome::Stopped);
        QCOMPARE(r.stored, 2);
        QCOMPARE(run.prompts.texts(), QStringList{"登録 : 2　重複 : 0"});
        QCOMPARE(stored_rows(*run.db).size(), size_t(2));
        QVERIFY(!run.progress.stop_flag());
        QVERIFY(!run.db->in_transaction());
    }

    // STOP pressed after the last message was stored: nothing was left undone, so the run
    // is complete; the request is seen and cleared.
    void stop_after_the_last_message() {
        Run run;
        run.progress.stop_at_code = 0;  // the position told after the last message
        const MakeLogResult r = run.make(capture({first, second}));
        QCOMPARE(r.outcome, MakeLogOutcome::Completed);
        QVERIFY(r.stop_requested);
        QCOMPARE(r.stored, 2);
        QVERIFY(!run.progress.stop_flag());
    }

    // A failure that is not the engine's still passes through the finishing steps: the
    // panel is completed and closed, the summary told, what was stored committed.
    void failure_outside_the_engine_finishes_the_run() {
        Run run;
        run.progress.throw_at_event = 5 + 2;  // in the second message
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, run.make(capture({first, second})));
        QCOMPARE(run.progress.calls.mid(run.progress.calls.size() - 2),
                 (QList<QPair<int64_t, int64_t>>{{progress_code::complete, 0},
                                                 {progress_code::close, 0}}));
        QCOMPARE(run.prompts.texts(), QStringList{"登録 : 1　重複 : 0"});
        QVERIFY(!run.db->in_transaction());
        QCOMPARE(stored_rows(*run.db).size(), size_t(1));
    }

    // A format added by another program after a run read the formats is used by the next.
    void formats_read_afresh_each_run() {
        Run run;
        QCOMPARE(run.make(capture({first})).stored, 1);
        {
            const std::unique_ptr<Database> other = Database::open(run.path);
            add_format(*other, board_format(QStringLiteral("BETA-NET")));
        }
        const MakeLogResult r = run.make(QStringLiteral("BETA-NET\r\n") + first + second);
        QCOMPARE(r.outcome, MakeLogOutcome::Completed);
        QCOMPARE(r.stored, 2);
    }

    // A failure in the third message: the box names it (line 7 = 3), the first two are
    // committed (another connection sees them), the third is not stored.
    void failure_in_the_third_message_data() {
        QTest::addColumn<QString>("bad");
        QTest::addColumn<QStringList>("tail");  // the box from line 5 on
        QTest::newRow("date piece not a date")
            << board_message("0003", "tanaka", "someday", "Third", "third")
            << QStringList{
                   "エラー　：　13", "",  "ﾃﾞｰﾀ件数：　3", "項目名　：　投稿日", "内　　容：",
                   "someday",        rule};
        // Two delimiters side by side: the date piece is empty and so is the key.
        QTest::newRow("empty date: the key cannot be evaluated")
            << QStringLiteral("#0003 tanaka Subject: Third\r\nthird\r\n")
            << QStringList{"エラー　：　3077", "",  "ﾃﾞｰﾀ件数：　3", "項目名　：　投稿日",
                           "内　　容：　",     rule};
        QTest::newRow("weekday bracket at the end")
            << board_message("0003", "tanaka", "98/04/02(", "Third", "third")
            << QStringList{
                   "エラー　：　5", "",  "ﾃﾞｰﾀ件数：　3", "項目名　：　投稿日", "内　　容：",
                   "98/04/02(",     rule};
    }
    void failure_in_the_third_message() {
        QFETCH(QString, bad);
        QFETCH(QStringList, tail);
        Run run;
        const MakeLogResult r = run.make(capture({first, second, bad, third}));
        QCOMPARE(r.outcome, MakeLogOutcome::Failed);
        QCOMPARE(r.stored, 2);
        const QStringList texts = run.prompts.texts();
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts[1], QStringLiteral("登録 : 2　重複 : 0"));
        QVERIFY(texts[0].endsWith(QLatin1Char('\r')));
        QStringList lines = texts[0].split(QLatin1Char('\r'));
        lines.removeLast();
        QCOMPARE(lines.mid(0, 4),
                 (QStringList{rule, "　エラーが発生しました。確認してください｡",
                              "　データの変更は、フォーマットの作成で可能です。", rule}));
        QVERIFY(lines[5].startsWith(QStringLiteral("　　　　　　")));
        QVERIFY(lines[5].size() > 6);  // the description
        tail[1] = lines[5];
        QCOMPARE(lines.mid(4), tail);

        QVERIFY(!run.db->in_transaction());
        const auto other = Database::open(run.path);
        QCOMPARE(stored_rows(*other).size(), size_t(2));
    }

    // The checks before anything is cut: their message, nothing stored, had_duplicates.
    void start_checks_data() {
        QTest::addColumn<bool>("has_text");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("empty_first_delimiter");
        QTest::addColumn<QString>("message");
        const QString no_line_end = QStringLiteral("データがありません。ログを作成できません。");
        QTest::newRow("no text") << false << "" << false
                                 << QStringLiteral("データが不良です。ログを作成できません。");
        QTest::newRow("empty text") << true << "" << false << no_line_end;
        QTest::newRow("no line end")
            << true << QString(board_a + first).remove(QLatin1Char('\r')) << false << no_line_end;
        QTest::newRow("no format")
            << true << "UNKNOWN\r\n#1 a b\r\n"
            << false
            << QStringLiteral(
                   "該当するフォーマットがありません。フォーマット作成で登録してください。");
        // A format whose 区切り1 is empty would never advance through the text: refused.
        QTest::newRow("empty 区切り1")
            << true << capture({first}) << true
            << QStringLiteral(
                   "フォーマットの区切り1が空のため、ログを切り分けられません。"
                   "フォーマット作成で区切り1を設定してください。");
    }
    void start_checks() {
        QFETCH(bool, has_text);
        QFETCH(QString, text);
        QFETCH(bool, empty_first_delimiter);
        QFETCH(QString, message);
        Run run;
        if (empty_first_delimiter) {
            run.open_sets();
            QVERIFY(run.format_rs->find_first(QStringLiteral("[ID] = %1").arg(run.fid)));
            run.format_rs->edit();
            run.format_rs->set_value(QStringLiteral("区切り1"), QVariant());
            run.format_rs->update();
        }
        const MakeLogResult r = run.make(has_text ? std::optional<QString>(text) : std::nullopt);
        QCOMPARE(r.outcome, MakeLogOutcome::NotStarted);
        QVERIFY(r.had_duplicates);
        QCOMPARE(r.stored, 0);
        QCOMPARE(run.prompts.texts(), QStringList{message});
        QVERIFY(run.progress.calls.isEmpty());
        QVERIFY(stored_rows(*run.db).empty());
    }

    // Recognised texts from which no message can be taken: nothing stored, no crash.
    void texts_without_messages_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<int>("boxes");
        QTest::newRow("区切り1 never occurs") << board_a + "\r\nno messages\r\n"
                                              << "登録 : 0　重複 : 0" << 1;
        QTest::newRow("message broken off") << board_a + "\r\n#0001 yamada"
                                            << "登録 : 0　重複 : 0" << 1;
        // Only delimiters: the date key is empty, which is a failure (box + result).
        QTest::newRow("only delimiters") << board_a + "\r\n#  Subject: \r\n"
                                         << "登録 : 0　重複 : 0" << 2;
    }
    void texts_without_messages() {
        QFETCH(QString, text);
        QFETCH(QString, summary);
        QFETCH(int, boxes);
        Run run;
        const MakeLogResult r = run.make(text);
        QCOMPARE(r.stored, 0);
        QCOMPARE(run.prompts.texts().size(), boxes);
        QCOMPARE(run.prompts.texts().last(), summary);
        QVERIFY(stored_rows(*run.db).empty());
    }

    // A slot whose 名称 number has no row: "該当名称なし" once per slot and run, however many
    // messages; its pieces are not stored, the other slots are.
    void missing_name_row() {
        Run run;
        run.open_sets();
        QVERIFY(run.format_rs->find_first(QStringLiteral("[ID] = %1").arg(run.fid)));
        run.format_rs->edit();
        run.format_rs->set_value(QStringLiteral("名称2"), qint64(42));  // the poster slot
        run.format_rs->set_value(QStringLiteral("名称5"), qint64(43));  // the body slot
        run.format_rs->update();
        const MakeLogResult r = run.make(capture({first, second, third}));
        QCOMPARE(r.stored, 3);
        QCOMPARE(run.prompts.texts(),
                 (QStringList{"該当名称なし", "該当名称なし", "登録 : 3　重複 : 0"}));
        const auto rows = stored_rows(*run.db);
        QVERIFY(rows[0].poster.isNull());
        QVERIFY(rows[0].body.isNull());
        QCOMPARE(rows[0].subject, QVariant("Hello"));
    }

    // The panel: opened with the text's length, a position after each message (0 at the
    // end of the text), completed and closed; the result in the caption when asked.
    void progress_calls() {
        Run run;
        run.options.show_message = false;
        const QString text = capture({first, second});
        run.make(text);
        const qint64 second_start = text.indexOf(QLatin1String("#0002")) + 1;
        const QList<QPair<int64_t, int64_t>> expected{
            {-3, text.size()}, {second_start + 1, 0}, {0, 0}, {-4, 0}, {-2, 0}};
        QCOMPARE(run.progress.calls, expected);
        QCOMPARE(run.progress.caption, QStringLiteral("登録 : 2　重複 : 0"));
        QVERIFY(run.prompts.texts().isEmpty());
        QCOMPARE(run.progress.events, 10);  // once per piece
    }
};

QTEST_GUILESS_MAIN(MakeLogTest)
#include "make_log_test.moc"
