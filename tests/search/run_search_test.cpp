// Searches over a small database: the filter each gives, the messages shown and the Flg
// values left in the file.
#include "search/run_search.h"

#include <QtTest>

#include "platform/progress.h"
#include "platform/storage/database.h"
#include "platform/storage/recordset.h"
#include "search/search_test_rows.h"
#include "support/scripted_prompts.h"
#include "support/marked_ids.h"
#include "support/sql_fixture.h"
#include "support/template_copy_fixture.h"

using namespace tobrin;
using namespace tobrin::test;

// Registering SearchMode lets QTest::addColumn and QFETCH carry the enum through a QVariant in the
// data-driven search test.
Q_DECLARE_METATYPE(tobrin::SearchMode)

namespace {

// This is the sort handed to every run_search call, so the expected ID lists below are in
// ascending order and outcome.current_sort must equal it.
const QString by_id = QStringLiteral("[ID] Asc");

// Presses STOP when the marking reports the position stop_at.
class StopAtPosition : public Progress {
  public:
    // Each call is logged for later checks. The flag is raised only for a positive code equal to
    // stop_at, so the default stop_at of 0 and a -1 report never stop anything.
    void dsp_ProgressBar(int64_t code, int64_t value) override {
        calls.append({code, value});
        if (code > 0 && code == stop_at) flag = true;
    }
    // Doing nothing here means no event loop is needed while the marking runs.
    void process_events() override {}
    bool stop_flag() const override { return flag; }
    void clear_stop_flag() override { flag = false; }
    void set_stop_flag() override { flag = true; }
    void set_caption(const QString&) override {}

    QList<QPair<int64_t, int64_t>> calls;
    int64_t stop_at = 0;
    bool flag = false;
};

// A set with no records returns an empty list without moving. Otherwise the walk leaves the set
// positioned at eof.
QList<qint64> ids_of(Recordset& rs) {
    QList<qint64> ids;
    if (rs.record_count() == 0) return ids;
    for (rs.move_first(); !rs.eof(); rs.move_next()) ids << rs.value("ID").toLongLong();
    return ids;
}

// boxes.value(j) yields an empty string past the end of the list, so {"", "abc"} fills only box 1
// (題名) and leaves boxes 2 and 3 empty.
SearchConditions conditions(SearchMode mode, const QStringList& boxes, bool case_sensitive = false,
                            const QString& bbs = QString()) {
    SearchConditions c;
    c.mode = mode;
    c.case_sensitive = case_sensitive;
    c.bbs = bbs;
    for (int j = 0; j < condition_box_count; ++j) c.boxes[j].text = boxes.value(j);
    return c;
}

}  // namespace

// Each test, and each data row, works on a fresh copy filled with search_rows, so Flg always
// starts as {2, 4}.
class RunSearchTest : public TemplateCopyFixture {
    Q_OBJECT

    QList<qint64> marked() { return marked_ids(m_path); }

    // Without a progress argument, a local StopAtPosition with stop_at 0 is used, and it never
    // stops. The context holds references to it, so it is used only within this call.
    SearchOutcome search(const SearchConditions& c, Progress* progress = nullptr) {
        StopAtPosition quiet;
        SearchContext context{*m_db, *m_log_rs, *m_format_rs, progress ? *progress : quiet,
                              m_prompts};
        return run_search(context, c, by_id);
    }

    std::unique_ptr<Recordset> m_log_rs;
    std::unique_ptr<Recordset> m_format_rs;
    ScriptedPrompts m_prompts;

  private slots:
    // init runs before every data row, and the prompts are reset each time, so the empty-prompts
    // check in search() covers each row on its own.
    void init() {
        open_copy(QString::fromUtf8(search_rows));
        m_log_rs = m_db->open_recordset("ログ");
        m_format_rs = m_db->open_recordset("format");
        m_prompts = ScriptedPrompts();
    }
    // The recordsets are released before close_copy, so none outlives the database it was opened
    // on.
    void cleanup() {
        m_log_rs.reset();
        m_format_rs.reset();
        close_copy();
    }

    void search_data() {
        QTest::addColumn<SearchMode>("mode");
        QTest::addColumn<QStringList>("boxes");  // 内容, 題名, 投稿者, 投稿日
        QTest::addColumn<bool>("case_sensitive");
        QTest::addColumn<QString>("bbs");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QList<qint64>>("shown");
        QTest::addColumn<QList<qint64>>("flagged");  // Flg after the search

        // Word searches in the And and Or modes show the messages through the Flg marking, so
        // their filter is this one.
        const QString flg = QStringLiteral("[Flg] = true");
        // These are the Flg values written by search_rows, which remain when no words are
        // searched.
        const QList<qint64> untouched = {2, 4};
        // Rows 1 'abc def', 2 'def xyz abc' and 4 'ABC DEF' hold both words. Row 3 'abc only'
        // lacks def, so Flg becomes exactly {1, 2, 4}.
        QTest::newRow("AND: both words of 題名, in any order and case")
            << SearchMode::And << QStringList{"", "abc def"} << false << "" << flg
            << QList<qint64>{1, 2, 4} << QList<qint64>{1, 2, 4};
        // With case kept, row 4 'ABC DEF' drops out.
        QTest::newRow("AND with letter case")
            << SearchMode::And << QStringList{"", "abc def"} << true << "" << flg
            << QList<qint64>{1, 2} << QList<qint64>{1, 2};
        // abc in 題名 and ken in 投稿者 match row 1 'ken' and row 3 'KEN'.
        QTest::newRow("AND: words of two boxes")
            << SearchMode::And << QStringList{"", "abc", "ken"} << false << "" << flg
            << QList<qint64>{1, 3} << QList<qint64>{1, 3};
        QTest::newRow("OR across 題名 and 投稿者")
            << SearchMode::Or << QStringList{"", "xyz", "ken"} << false << "" << flg
            << QList<qint64>{1, 2, 3} << QList<qint64>{1, 2, 3};
        // With case kept, xyz finds row 2 and KEN finds only row 3.
        QTest::newRow("OR with letter case")
            << SearchMode::Or << QStringList{"", "xyz", "KEN"} << true << "" << flg
            << QList<qint64>{2, 3} << QList<qint64>{2, 3};
        // Only row 2 holds 'ＡＢＣ' in 内容, and it is found by the half-width word.
        QTest::newRow("half-width word finds full-width letters")
            << SearchMode::And << QStringList{"abc"} << false << "" << flg << QList<qint64>{2}
            << QList<qint64>{2};
        QTest::newRow("full-width word with letter case finds only itself")
            << SearchMode::And << QStringList{"ＡＢＣ"} << true << "" << flg << QList<qint64>{2}
            << QList<qint64>{2};
        QTest::newRow("katakana finds hiragana")
            << SearchMode::And << QStringList{"カタカナ"} << false << "" << flg
            << QList<qint64>{3, 4} << QList<qint64>{3, 4};
        QTest::newRow("hiragana finds half-width katakana with marks")
            << SearchMode::And << QStringList{"ぱそこん"} << false << "" << flg << QList<qint64>{6}
            << QList<qint64>{6};
        QTest::newRow("投稿者 half-width katakana")
            << SearchMode::And << QStringList{"", "", "ケン"} << false << "" << flg
            << QList<qint64>{5} << QList<qint64>{5};
        // Rows 1 and 2 are both stored on 1999-05-12, at 00:00 and 10:00. Row 3 falls on the 13th
        // and row 4 has no date.
        QTest::newRow("date in its default text form")
            << SearchMode::And << QStringList{"", "", "", "1999/05/12"} << false << "" << flg
            << QList<qint64>{1, 2} << QList<qint64>{1, 2};
        // Only row 5 is stored at 09:05.
        QTest::newRow("time of a date without leading zero")
            << SearchMode::And << QStringList{"", "", "", "9:05"} << false << "" << flg
            << QList<qint64>{5} << QList<qint64>{5};
        QTest::newRow("full-width space cuts words")
            << SearchMode::And << QStringList{"", "abc　def"} << false << "" << flg
            << QList<qint64>{1, 2, 4} << QList<qint64>{1, 2, 4};
        QTest::newRow("runs of blanks are ignored")
            << SearchMode::And << QStringList{"", "  abc   def　"} << false << "" << flg
            << QList<qint64>{1, 2, 4} << QList<qint64>{1, 2, 4};
        // When a box holds only blanks there are no words, so no filter is built, nothing is
        // displayed and Flg stays as it was.
        QTest::newRow("a box of blanks only: nothing changes")
            << SearchMode::And << QStringList{"", "  　 "} << false << ""
            << "" << QList<qint64>{} << untouched;
        // BETA resolves to format ID 12 and gives a plain BBS filter without marking, which shows
        // rows 3, 4 and 6.
        QTest::newRow("BBS alone: Flg untouched")
            << SearchMode::And << QStringList{} << false << "BETA"
            << "[BBS] = 12" << QList<qint64>{3, 4, 6} << untouched;
        // The marking spans every board, flagging 1 to 4. The BBS term then narrows the display to
        // rows 1 and 2, which are on board 11.
        QTest::newRow("BBS with words")
            << SearchMode::Or << QStringList{"", "abc"} << false << "ALPHA"
            << "[Flg] = true AND [BBS] = 11" << QList<qint64>{1, 2} << QList<qint64>{1, 2, 3, 4};
        // GAMMA has no row in format, so no BBS term is added and the filter stays empty.
        QTest::newRow("unknown BBS adds nothing")
            << SearchMode::And << QStringList{} << false << "GAMMA"
            << "" << QList<qint64>{} << untouched;
        // The ＝ mode builds its filter directly, without Flg. Here it's becomes 'it''s'.
        QTest::newRow("＝ doubles the apostrophe")
            << SearchMode::Equal << QStringList{"", "it's"} << false << ""
            << "[題名] = 'it''s'" << QList<qint64>{5} << untouched;
        // Only row 1 has both that exact 題名 and a midnight date; row 2 is stored at 10:00 on that
        // day.
        QTest::newRow("＝ with a date and a BBS, in box order")
            << SearchMode::Equal << QStringList{"", "abc def", "", "1999/05/12"} << true << "ALPHA"
            << "[題名] = 'abc def' AND [投稿日] = #1999/05/12# AND [BBS] = 11" << QList<qint64>{1}
            << untouched;
        // Although case_sensitive is set, 'KEN' also matches row 1 'ken'.
        QTest::newRow("＝ compares under text comparison")
            << SearchMode::Equal << QStringList{"", "", "KEN"} << true << ""
            << "[投稿者] = 'KEN'" << QList<qint64>{1, 3} << untouched;
    }

    void search() {
        QFETCH(SearchMode, mode);
        QFETCH(QStringList, boxes);
        QFETCH(bool, case_sensitive);
        QFETCH(QString, bbs);
        QFETCH(QString, filter);
        QFETCH(QList<qint64>, shown);
        QFETCH(QList<qint64>, flagged);

        const SearchOutcome outcome = search(conditions(mode, boxes, case_sensitive, bbs));
        QVERIFY(outcome.ran);
        QCOMPARE(outcome.filter, filter);
        QCOMPARE(outcome.current_sort, by_id);
        QVERIFY(!outcome.rejected);
        QVERIFY(m_prompts.prompts.isEmpty());
        // An empty filter means no displayed set, and log_rs keeps its empty filter.
        if (filter.isEmpty()) {
            QVERIFY(!outcome.displayed);
            QCOMPARE(m_log_rs->filter(), QString());
        } else {
            QVERIFY(outcome.displayed);
            QCOMPARE(m_log_rs->filter(), filter);
            QCOMPARE(ids_of(*outcome.displayed), shown);
        }
        // marked() reads Flg back from the file, so this checks what was actually written.
        QCOMPARE(marked(), flagged);
    }

    // Only the Flg values that change are written; a repeated search writes nothing.
    void marking_writes_only_changes() {
        // The trigger adds one row per updated ログ record, which counts the actual writes.
        exec_sql(m_path,
                 "CREATE TABLE written (id INTEGER);"
                 "CREATE TRIGGER count_writes AFTER UPDATE ON \"ログ\" BEGIN "
                 "INSERT INTO written VALUES (new.\"ID\"); END;");
        const SearchConditions abc = conditions(SearchMode::And, {"", "abc"});
        // abc matches rows 1 to 4. Rows 2 and 4 are already flagged and rows 5 and 6 are already
        // clear, so only 1 and 3 are written.
        QCOMPARE(search(abc).marked.written, 2);
        QCOMPARE(query_text(m_path, "SELECT group_concat(id) FROM written"), QString("1,3"));
        // The same search examines all six messages but changes nothing.
        const SearchOutcome again = search(abc);
        QCOMPARE(again.marked.examined, 6);
        QCOMPARE(again.marked.written, 0);
        QCOMPARE(query_number(m_path, "SELECT count(*) FROM written"), 2);
    }

    // STOP ends the marking; what was marked stays, the rest keeps its Flg, and the
    // filter still shows both.
    void stop_keeps_what_was_marked() {
        StopAtPosition progress;
        // The date 1999 matches rows 1, 2 and 3. Rows 1 to 3 are marked, then rows 4 to 6 keep
        // their Flg (4 set, 5 and 6 clear), giving {1, 2, 3, 4}.
        progress.stop_at = 3;  // after the third message
        const SearchOutcome outcome =
            search(conditions(SearchMode::And, {"", "", "", "1999"}), &progress);
        QVERIFY(outcome.marked.stopped);
        QCOMPARE(outcome.marked.examined, 3);
        // run_search clears the stop flag once it has stopped.
        QVERIFY(!progress.flag);
        QCOMPARE(marked(), (QList<qint64>{1, 2, 3, 4}));
        QCOMPARE(ids_of(*outcome.displayed), (QList<qint64>{1, 2, 3, 4}));
        // The panel opened with the count, advanced by position, closed at the end.
        QCOMPARE(progress.calls.first(), (QPair<int64_t, int64_t>(progress_code::open, 6)));
        QCOMPARE(progress.calls[1], (QPair<int64_t, int64_t>(1, 0)));
        QCOMPARE(progress.calls.last(), (QPair<int64_t, int64_t>(progress_code::close, 0)));
    }

    void marking_reports_minus_one_after_the_last() {
        StopAtPosition progress;
        // There are eight calls: the open, positions 1 to 5, then -1 where a sixth position would
        // be, then the close.
        search(conditions(SearchMode::And, {"body"}), &progress);
        QCOMPARE(progress.calls.size(), 8);
        QCOMPARE(progress.calls[5], (QPair<int64_t, int64_t>(5, 0)));
        QCOMPARE(progress.calls[6], (QPair<int64_t, int64_t>(-1, 0)));
    }

    // A filter the engine rejects: the message, the displayed set left alone, the previous
    // filter back on log_rs so the next opening works.
    void rejected_filter_puts_the_previous_back() {
        // The first search leaves [BBS] = 12 on log_rs, and this is the filter restored after the
        // rejection.
        QVERIFY(search(conditions(SearchMode::And, {}, false, "BETA")).displayed);
        const SearchOutcome outcome =
            search(conditions(SearchMode::Equal, {"", "abc", "", "1999/13/45"}));
        QVERIFY(outcome.rejected);
        QVERIFY(!outcome.displayed);
        QCOMPARE(
            m_prompts.texts(),
            QStringList{"[題名] = 'abc' AND [投稿日] = #1999/13/45#\r検索条件に誤りがあります。"
                        "\r確認してください。"});
        QCOMPARE(m_prompts.prompts.first().style, box_style::ok);
        QCOMPARE(m_log_rs->filter(), QString("[BBS] = 12"));
        // Reopening after the rejection must still give the BETA rows.
        const auto reopened = m_log_rs->open_recordset();
        QCOMPARE(ids_of(*reopened), (QList<qint64>{3, 4, 6}));
    }

    void reset_shows_everything_in_the_sort_kept() {
        // This sort is set again after the search, because run_search sets the sort to by_id.
        m_log_rs->set_sort("[ID] Desc");
        search(conditions(SearchMode::And, {}, false, "BETA"));
        m_log_rs->set_sort("[ID] Desc");
        // search_reset clears the filter and reopens in the kept descending sort. A BBS-only
        // search and the reset both leave Flg at {2, 4}.
        const auto shown = search_reset(*m_log_rs);
        QCOMPARE(m_log_rs->filter(), QString());
        QCOMPARE(ids_of(*shown), (QList<qint64>{6, 5, 4, 3, 2, 1}));
        QCOMPARE(marked(), (QList<qint64>{2, 4}));
    }

    void empty_database_does_nothing() {
        // With ログ empty the search does not run, and the progress panel is never opened.
        exec_sql(m_path, "DELETE FROM \"ログ\"");
        StopAtPosition progress;
        const SearchOutcome outcome = search(conditions(SearchMode::And, {"abc"}), &progress);
        QVERIFY(!outcome.ran);
        QVERIFY(progress.calls.isEmpty());
    }
};

// No GUI application is created. The moc include is required because the Q_OBJECT class is defined
// in this .cpp file.
QTEST_GUILESS_MAIN(RunSearchTest)
#include "run_search_test.moc"
