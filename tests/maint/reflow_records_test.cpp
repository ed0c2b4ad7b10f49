// The line width over the bodies of the displayed set: the widths offered and taken, the
// answers that change nothing, the two modes, a search in force and a body without text.
#include "maint/reflow_records.h"

#include <QtTest>

#include "maint/maint_fixture.h"
#include "maint/maint_rows.h"
#include "platform/storage/database.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

const char* const rows =
    "INSERT INTO \"ログ\" (\"ID\", \"BBS\", \"内容\") VALUES "
    "(1, 1, 'abcdefghij'),"
    "(2, 1, 'ab cd ef'),"
    "(3, 1, NULL),"
    "(4, 2, 'abcdefghij');";

constexpr int16_t default_width = 38;

}  // namespace

class ReflowRecordsTest : public MaintFixture {
    Q_OBJECT

    QStringList bodies() { return stored_column(m_path, "内容").replaceInStrings("\r\n", "/"); }

    ReflowRecordsOutcome reflow(const QString& answer, int cut_flags,
                                int answer_box = box_answer::yes) {
        m_prompts.input_answers = {};
        m_prompts.box_answers = {};
        m_prompts.input_answers.enqueue(answer);
        m_prompts.box_answers.enqueue(answer_box);
        MaintContext context = maint_context();
        return reflow_all_records(context, m_line_width, default_width, cut_flags);
    }

    int16_t m_line_width = 0;

  private slots:
    void init() {
        open_rows(rows);
        m_prompts = ScriptedPrompts();
        m_progress = RecordingProgress();
        m_line_width = 0;
    }
    void cleanup() { close_rows(); }

    void rewrap_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("cut_flags");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("after");  // line ends shown as "/"

        QTest::newRow("every body, plain")
            << "" << 0 << "4 件のデータを 2 で改行します。よろしいですか？"
            << QStringList{"abcd/efgh/ij", "ab c/d ef", "<null>", "abcd/efgh/ij"};
        QTest::newRow("blanks cut")
            << "" << 3 << "4 件のデータを 2 で改行します。よろしいですか？"
            << QStringList{"abcd/efgh/ij", "abcd/ef", "<null>", "abcd/efgh/ij"};
        QTest::newRow("a search in force: only its bodies")
            << "[BBS] = 2" << 0 << "1 件のデータを 2 で改行します。よろしいですか？"
            << QStringList{"abcdefghij", "ab cd ef", "<null>", "abcd/efgh/ij"};
    }

    void rewrap() {
        QFETCH(QString, filter);
        QFETCH(int, cut_flags);
        QFETCH(QString, question);
        QFETCH(QStringList, after);

        m_log_rs->set_filter(filter);
        const ReflowRecordsOutcome outcome = reflow("2", cut_flags);
        QCOMPARE(bodies(), after);
        QCOMPARE(m_line_width, int16_t(2));
        QCOMPARE(m_prompts.prompts.size(), 2);
        QCOMPARE(m_prompts.prompts[0].text, "一行の文字数を変更します。");
        QCOMPARE(m_prompts.prompts[0].default_text, "38");
        QCOMPARE(m_prompts.prompts[1].text, question);
        QCOMPARE(m_prompts.prompts[1].style, box_style::yes_no);
        QVERIFY(outcome.displayed);
        QCOMPARE(outcome.displayed->record_count(), filter.isEmpty() ? 4 : 1);
        QVERIFY(!m_db->in_transaction());
        QCOMPARE(m_progress.calls.last(), (QPair<int64_t, int64_t>(-2, 0)));
    }

    // The first command offers the default width, later ones the width entered last; an
    // answer that is no width (empty, 0, 1, letters, beyond 32767) or a No changes nothing,
    // and after one that gives 0 the default is offered again.
    void widths_offered_and_refused() {
        const QStringList before = bodies();
        QVERIFY(!reflow("20", 0, box_answer::no).displayed);
        QVERIFY(!reflow("", 0).displayed);
        QVERIFY(!reflow("40000", 0).displayed);
        QVERIFY(!reflow("abc", 0).displayed);
        QVERIFY(!reflow("1", 0).displayed);
        QVERIFY(!reflow("0", 0).displayed);
        QVERIFY(!reflow("-5", 0).displayed);
        QCOMPARE(bodies(), before);
        QStringList offered;
        for (const RecordedPrompt& p : m_prompts.prompts)
            if (p.input) offered << p.default_text;
        QCOMPARE(offered, (QStringList{"38", "20", "38", "38", "38", "1", "38"}));
        // Only the width 20 came to the question.
        QCOMPARE(m_prompts.prompts.size(), 8);
        QVERIFY(m_progress.calls.isEmpty());
    }

    // No message at all: nothing is asked after the width.
    void empty_database() {
        exec_sql(m_path, "DELETE FROM \"ログ\"");
        m_log_rs->requery();
        QVERIFY(!reflow("20", 0).displayed);
        QCOMPARE(m_prompts.prompts.size(), 1);
        QCOMPARE(m_line_width, int16_t(20));
    }
};

QTEST_GUILESS_MAIN(ReflowRecordsTest)
#include "reflow_records_test.moc"
