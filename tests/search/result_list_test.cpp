// The result list text: the header, the display items' order, labels and values, the
// separator; the question above 100 records, STOP, and the list read back by log creation.
#include "search/result_list.h"

#include <QtTest>

#include "app/options_record.h"
#include "logmake/log_parser.h"
#include "logmake/logmake_fixture.h"
#include "logwin/log_rows_fixture.h"
#include "platform/storage/database.h"
#include "platform/value_text.h"
#include "search/result_list_command.h"
#include "support/scripted_prompts.h"
#include "support/sql_fixture.h"
#include "support/temp_database.h"

using namespace tobrin;
using namespace tobrin::test;

Q_DECLARE_METATYPE(tobrin::OptionRec)

namespace {

const QString rule = QString(65, QLatin1Char('-'));
const QString header = QStringLiteral(
    "検索結果一覧\r\n\r\n"
    "「現在の表示内容を、登録することができます。初期画面にもどりＬＯＧ\r\n"
    "　作成を押してください｡（上記名称でフォーマットを登録しています。）\r\n"
    "　上記名称以外で登録したい場合は、上記名称を変更し、新しいフォーマ\r\n"
    "　ットを作成してください。\r\n\r\n");

OptionRec default_options() {
    OptionRec options;
    options_init(options);
    return options;
}

// A template copy holding the given rows, written with SQLite directly.
struct Fixture {
    TempFolder folder;
    QString path = folder.copy_template();

    void insert(const QString& values) {
        exec_sql(path, QStringLiteral("INSERT INTO \"ログ\" (BBS, \"番号\", \"題名\", \"投稿者\", "
                                      "\"フロム\", \"投稿日\", \"内容\") VALUES ") +
                           values);
    }
    QString list(const OptionRec& options, const QString& sort = QStringLiteral("[ID]")) {
        const auto db = Database::open(path);
        const auto base = db->open_recordset(QStringLiteral("ログ"));
        base->set_sort(sort);
        const auto shown = base->open_recordset();
        return result_list_text(*shown, options);
    }
};

// One message used by the item table: every field set, the body on two lines.
const QString one_message = QStringLiteral(
    "(1, '0012', '題名です', '山田', 'from@x', '1998-04-01 12:34:00', 'line 1' || char(13, 10) "
    "|| 'line 2')");
const QString default_block = QStringLiteral(
    "題　名：題名です\r\n番　号：0012\r\n投稿者：山田\r\nフロム：from@x\r\n"
    "投稿日：1998/04/01 12:34:00\r\n内　容：\r\nline 1\r\nline 2\r\n");

}  // namespace

class ResultListTest : public QObject {
    Q_OBJECT

  private slots:
    // The whole text with the default items: 番号 after 題名, 内容 last on a line of its
    // own after its label, a Null value as nothing, a midnight date without its time, no
    // line end after the closing separator.
    void default_items() {
        Fixture f;
        f.insert(one_message + QStringLiteral(", (2, '7', 'Second', 'suzuki', NULL, "
                                              "'1999-12-31 00:00:00', 'only')"));
        const QString expected =
            header + rule +
            QStringLiteral(
                "\r\n題　名：題名です\r\n番　号：0012\r\n投稿者：山田\r\n"
                "フロム：from@x\r\n投稿日：1998/04/01 12:34:00\r\n内　容：\r\n"
                "line 1\r\nline 2\r\n") +
            rule +
            QStringLiteral(
                "\r\n題　名：Second\r\n番　号：7\r\n投稿者：suzuki\r\nフロム：\r\n"
                "投稿日：1999/12/31\r\n内　容：\r\nonly\r\n") +
            rule;
        QCOMPARE(f.list(default_options()), expected);
    }

    void items_data() {
        QTest::addColumn<OptionRec>("options");
        QTest::addColumn<QString>("block");

        OptionRec label_only = default_options();
        label_only.items[1].show_item = 0;  // 題名: its label alone
        label_only.items[3].show_name = 0;  // 投稿者: its value alone
        QTest::newRow("label only, value only")
            << label_only
            << QStringLiteral(
                   "題　名：\r\n番　号：0012\r\n山田\r\nフロム：from@x\r\n"
                   "投稿日：1998/04/01 12:34:00\r\n内　容：\r\nline 1\r\nline 2\r\n");

        OptionRec negative = default_options();
        negative.items[2].disp_order = -1;  // 番号: shown, but listed in neither way
        negative.items[0].show_item = 1;    // ID by its value, order 1 → first
        negative.items[6].disp_name = QStringLiteral("本文：");
        QTest::newRow("negative order, ID shown")
            << negative
            << QStringLiteral(
                   "1\r\n題　名：題名です\r\n投稿者：山田\r\nフロム：from@x\r\n"
                   "投稿日：1998/04/01 12:34:00\r\n本文：line 1\r\nline 2\r\n");

        OptionRec none = default_options();
        for (int i = 0; i < 7; ++i) none.items[i].show_name = none.items[i].show_item = 0;
        QTest::newRow("no item shown") << none << QString();

        OptionRec far_negative = default_options();
        far_negative.items[5].disp_order = -5;  // 投稿日
        far_negative.items[6].disp_order = -1;  // 内容
        QTest::newRow("orders -5 and -1")
            << far_negative
            << QStringLiteral(
                   "題　名：題名です\r\n番　号：0012\r\n投稿者：山田\r\nフロム：from@x\r\n");

        // Equal keys: the exchange sort swaps 投稿者 (key 1) with 題名 and so puts 番号
        // before 題名, where a stable sort would not.
        OptionRec equal = default_options();
        for (int i = 0; i < 7; ++i) equal.items[i].show_name = equal.items[i].show_item = 0;
        for (int i = 1; i <= 3; ++i) equal.items[i].show_name = equal.items[i].show_item = 1;
        equal.items[1].disp_order = 1;
        equal.items[2].disp_order = 1;
        equal.items[3].disp_order = 0;
        QTest::newRow("equal keys")
            << equal << QStringLiteral("投稿者：山田\r\n番　号：0012\r\n題　名：題名です\r\n");

        // An empty field name prints nothing; a field the table lacks prints its label.
        OptionRec missing = default_options();
        missing.items[3].field_name = QString();
        missing.items[4].field_name = QStringLiteral("無い欄");
        QTest::newRow("missing field names")
            << missing
            << QStringLiteral(
                   "題　名：題名です\r\n番　号：0012\r\nフロム：\r\n"
                   "投稿日：1998/04/01 12:34:00\r\n内　容：\r\nline 1\r\nline 2\r\n");

        OptionRec separator = default_options();
        separator.items[7].disp_name = QString();
        QTest::newRow("empty separator") << separator << default_block;
    }

    void items() {
        QFETCH(OptionRec, options);
        QFETCH(QString, block);
        Fixture f;
        f.insert(one_message);
        const QString sep = options.items[7].disp_name;
        QCOMPARE(f.list(options), header + sep + QStringLiteral("\r\n") + block + sep);
    }

    // The set's own order, and an empty set: the header and the closing separator.
    void order_and_empty_set() {
        Fixture f;
        QCOMPARE(f.list(default_options()), header + rule);
        f.insert(
            QStringLiteral("(1, '1', 'b', NULL, NULL, NULL, NULL), (1, '2', 'a', NULL, NULL, "
                           "NULL, NULL)"));
        OptionRec options = default_options();
        for (int i = 2; i < 7; ++i) options.items[i].show_name = options.items[i].show_item = 0;
        QCOMPARE(f.list(options, QStringLiteral("[題名] Desc")),
                 header + rule + QStringLiteral("\r\n題　名：b\r\n") + rule +
                     QStringLiteral("\r\n題　名：a\r\n") + rule);
        QCOMPARE(f.list(options, QStringLiteral("[題名]")),
                 header + rule + QStringLiteral("\r\n題　名：a\r\n") + rule +
                     QStringLiteral("\r\n題　名：b\r\n") + rule);
    }

    void question_data() {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("listed");  // -1 = nothing built
        QTest::newRow("100: no question") << 100 << 0 << 100;
        QTest::newRow("101: yes") << 101 << int(box_answer::yes) << 101;
        QTest::newRow("101: no") << 101 << int(box_answer::no) << -1;
        QTest::newRow("empty: nothing, no message") << 0 << 0 << -1;
    }

    // The command over a filtered set: the question above 100 only, the panel opened with
    // the count and closed, its position reaching the count.
    void question() {
        QFETCH(int, records);
        QFETCH(int, answer);
        QFETCH(int, listed);
        Fixture f;
        fill_log_rows(f.path, 150);
        const auto db = Database::open(f.path);
        const auto log_rs = db->open_recordset(QStringLiteral("ログ"));
        log_rs->set_filter(QStringLiteral("[ID] <= %1").arg(records));
        ScriptedPrompts prompts;
        if (answer != 0) prompts.box_answers.enqueue(answer);
        RecordingProgress progress;
        std::optional<QString> text;
        if (const auto shown = open_result_set(*log_rs, prompts))
            text = build_result_list(*shown, default_options(), progress);

        if (records > 100) {
            QCOMPARE(prompts.texts(), QStringList{"検索結果が 101 あります。表示しますか。"});
            QCOMPARE(prompts.prompts[0].style, int(box_style::yes_no));
        } else {
            QVERIFY(prompts.texts().isEmpty());
        }
        if (listed < 0) {
            QVERIFY(!text);
            QVERIFY(progress.calls.isEmpty());
            return;
        }
        QVERIFY(text);
        QCOMPARE(text->count(rule), listed + 1);
        QVERIFY(text->endsWith(
            QStringLiteral("内　容：\r\nbody %1\r\nsecond line\r\n").arg(listed) + rule));
        QCOMPARE(progress.calls.first(), qMakePair(int64_t(-3), int64_t(listed)));
        QCOMPARE(progress.calls.last(), qMakePair(int64_t(-2), int64_t(0)));
        QCOMPARE(progress.calls[progress.calls.size() - 2].first, int64_t(listed));
    }

    // STOP during the walk: the records up to the press, then the closing separator; the
    // flag is cleared.
    void stop_keeps_what_was_written() {
        Fixture f;
        fill_log_rows(f.path, 20);
        const auto db = Database::open(f.path);
        const auto set = db->open_recordset(QStringLiteral("ログ"));
        class StopAt : public RecordingProgress {
          public:
            void dsp_ProgressBar(int64_t code, int64_t value) override {
                RecordingProgress::dsp_ProgressBar(code, value);
                if (code == 5) flag = true;
            }
        } progress;
        const QString text = result_list_text(*set, default_options(), &progress);
        QCOMPARE(text.count(rule), 6);
        QVERIFY(text.endsWith(QStringLiteral("body 5\r\nsecond line\r\n") + rule));
        QVERIFY(!progress.stop_flag());
    }

    // The list of N messages imported into an empty database through the template's format
    // "検索結果一覧" gives the same N messages in every listed field, but for the blanks at
    // a field's ends that log creation trims.
    void read_back_by_log_creation() {
        Fixture source;
        source.insert(QStringLiteral(
            "(3, '0001', '全角　題名', '投稿者Ａ', 'alpha@example', '1998-04-01 12:34:56', "
            "'本文一行目' || char(13, 10) || '  字下げ' || char(13, 10) || char(13, 10) || "
            "'空行の後'), "
            "(3, '2', ' 前後に空白 ', 'suzuki', NULL, '1999-01-02 00:00:00', 'one line  '), "
            "(5, '30', 'ｶﾀｶﾅ', '投稿者Ｂ', 'b', '2001-02-03 04:05:06', "
            "'終わりに改行' || char(13, 10)), "
            "(5, '0044', 'Subject: x', 'p', 'f', '2005-12-31 23:59:59', '#1 body')"));
        const QString list = source.list(default_options());

        Fixture target;
        const auto db = Database::open(target.path);
        const auto format_rs = db->open_recordset(QStringLiteral("format"));
        const auto name_rs = db->open_recordset(QStringLiteral("名称"));
        ScriptedPrompts prompts;
        RecordingProgress progress;
        const MakeLogResult r = make_log(list, *db, *format_rs, *name_rs, prompts, progress,
                                         {QDate(2030, 1, 1), QDate(2030, 1, 1), true});
        QCOMPARE(r.outcome, MakeLogOutcome::Completed);
        QCOMPARE(r.stored, 4);

        const auto sdb = Database::open(source.path);
        const std::vector<StoredRow> expected = stored_rows(*sdb);
        const std::vector<StoredRow> got = stored_rows(*db);
        QCOMPARE(got.size(), expected.size());
        // Compared as listed: a Null and an empty text both list as nothing.
        const auto listed = [](const QVariant& v) { return value_text(v); };
        const auto trimmed = [](const QVariant& v) { return value_text(v).trimmed(); };
        for (size_t i = 0; i < got.size(); ++i) {
            QCOMPARE(listed(got[i].number), listed(expected[i].number));
            QCOMPARE(listed(got[i].subject), trimmed(expected[i].subject));
            QCOMPARE(listed(got[i].poster), listed(expected[i].poster));
            QCOMPARE(listed(got[i].from), listed(expected[i].from));
            QCOMPARE(listed(got[i].date), listed(expected[i].date));
            QCOMPARE(listed(got[i].body), trimmed(expected[i].body));
        }
    }
};

QTEST_GUILESS_MAIN(ResultListTest)
#include "result_list_test.moc"
