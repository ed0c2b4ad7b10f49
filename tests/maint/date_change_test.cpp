// The date change over the displayed set: what each kind of entry keeps of the stored
// dates, the entries refused before anything is written, and the answers that stop it.
#include "maint/date_change.h"

#include <QtTest>

#include "maint/maint_fixture.h"
#include "maint/maint_rows.h"
#include "platform/storage/database.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

// Board 1: four dates (a time of day, midnight, the end of a day, a leap day); board 2: a
// message without a date.
const char* const rows =
    "INSERT INTO \"ログ\" (\"ID\", \"BBS\", \"題名\", \"投稿日\") VALUES "
    "(1, 1, 'a', '1999-05-12 09:05:00'),"
    "(2, 1, 'b', '1998-02-28 00:00:00'),"
    "(3, 1, 'c', '2001-12-30 23:59:59'),"
    "(4, 1, 'd', '2000-02-29 12:00:00'),"
    "(5, 2, 'e', NULL);";

const QStringList before = {"1999-05-12 09:05:00", "1998-02-28 00:00:00", "2001-12-30 23:59:59",
                            "2000-02-29 12:00:00", "<null>"};

}  // namespace

// Each test function works on a fresh copy holding the rows above, opened by init() and closed by
// cleanup().
class DateChangeTest : public MaintFixture {
    Q_OBJECT

    QStringList dates() { return stored_column(m_path, "投稿日"); }

    // Points the displayed set at the filter, replaces any queued answers with one Yes to the
    // confirmation and the given date text, and runs the change. The default record_count of 4 is
    // the count the confirmation names, as in "4件". Recorded prompts are not cleared here, so they
    // pile up over calls within one test function.
    DateChangeOutcome change(const QString& filter, const QString& answer,
                             int64_t record_count = 4) {
        m_log_rs->set_filter(filter);
        m_prompts.box_answers = {};
        m_prompts.input_answers = {};
        m_prompts.box_answers.enqueue(box_answer::yes);
        m_prompts.input_answers.enqueue(answer);
        MaintContext context{*m_db, *m_log_rs, m_prompts, m_progress, QDate(2026, 3, 1)};
        return change_dates(context, record_count);
    }

  private slots:
    void init() { open_rows(rows); }
    void cleanup() { close_rows(); }

    // Each row gives the typed date, the search in force and the stored dates expected afterwards
    // in ID order. A year or a year and month keeps the rest of each stored date, while a whole
    // date replaces the value, time included.
    void entry_kinds_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("after");

        QTest::newRow("2000: the year, month, day and time kept")
            << "2000"
            << "[BBS] = 1"
            << QStringList{"2000-05-12 09:05:00", "2000-02-28 00:00:00", "2000-12-30 23:59:59",
                           "2000-02-29 12:00:00", "<null>"};
        QTest::newRow("2000/06: year and month, day and time kept")
            << "2000/06"
            << "[BBS] = 1"
            << QStringList{"2000-06-12 09:05:00", "2000-06-28 00:00:00", "2000-06-30 23:59:59",
                           "2000-06-29 12:00:00", "<null>"};
        QTest::newRow("2000/06/ is 2000/06")
            << "2000/06/"
            << "[BBS] = 1"
            << QStringList{"2000-06-12 09:05:00", "2000-06-28 00:00:00", "2000-06-30 23:59:59",
                           "2000-06-29 12:00:00", "<null>"};
        // With no filter message 5 is included; a whole date needs nothing from the old value, so
        // its Null is filled too.
        QTest::newRow("2000/06/15: the whole value, time lost, a message without a date too")
            << "2000/06/15"
            << ""
            << QStringList{"2000-06-15 00:00:00", "2000-06-15 00:00:00", "2000-06-15 00:00:00",
                           "2000-06-15 00:00:00", "2000-06-15 00:00:00"};
        QTest::newRow("a whole date with its time")
            << "2000/06/15 8:30"
            << "[BBS] = 1"
            << QStringList{"2000-06-15 08:30:00", "2000-06-15 08:30:00", "2000-06-15 08:30:00",
                           "2000-06-15 08:30:00", "<null>"};
        // Only message 2 is displayed, so only 1998-02-28 becomes 2003-02-28 and the other four
        // keep their values.
        QTest::newRow("a search in force: only its messages")
            << "2003"
            << "[ID] = 2"
            << QStringList{"1999-05-12 09:05:00", "2003-02-28 00:00:00", "2001-12-30 23:59:59",
                           "2000-02-29 12:00:00", "<null>"};
    }

    void entry_kinds() {
        QFETCH(QString, answer);
        QFETCH(QString, filter);
        QFETCH(QStringList, after);

        const DateChangeOutcome outcome = change(filter, answer);
        QCOMPARE(dates(), after);
        QVERIFY(outcome.displayed);
        // Every displayed message counts as changed, for example 4 under [BBS] = 1 and 5 with no
        // filter.
        QCOMPARE(outcome.changed, outcome.displayed->record_count());
        // The confirmation and then the input box, with nothing shown after a successful change.
        QCOMPARE(m_prompts.prompts.size(), 2);
        QCOMPARE(m_prompts.prompts[0].text, "4件　日付を変更してもよろしいですか？");
        QCOMPARE(m_prompts.prompts[0].style, 260);
        QCOMPARE(m_prompts.prompts[1].text, "日付の入力");
        QVERIFY(m_prompts.prompts[1].input);
        QCOMPARE(m_prompts.prompts[1].default_text, QString());
        QVERIFY(!m_db->in_transaction());
        // The panel over the displayed set, a position per message written, then closed.
        const int64_t n = outcome.changed;
        // The progress calls are framed by (-3, n) and (-2, 0), with one call for each message
        // between them. For example, [BBS] = 1 gives n = 4 and six calls.
        QCOMPARE(m_progress.calls.first(), (QPair<int64_t, int64_t>(-3, n)));
        QCOMPARE(m_progress.calls.last(), (QPair<int64_t, int64_t>(-2, 0)));
        QCOMPARE(m_progress.calls.size(), qsizetype(n + 2));
    }

    // Every new date is made before one is written: the first message whose new date is no
    // date is named, and no message changes.
    void refused_entries_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<qint64>("failing_id");

        QTest::newRow("month 13") << "2000/13"
                                  << "[BBS] = 1" << qint64(1);
        QTest::newRow("letters") << "abc"
                                 << "[BBS] = 1" << qint64(1);
        QTest::newRow("a whole date that does not exist") << "2000/02/30"
                                                          << "" << qint64(1);
        // Messages 1 to 3 can take the new year, but the leap day of message 4 cannot. That makes
        // 4 the first failure and shows the check runs before anything is written.
        QTest::newRow("a year without the leap day of the fourth message")
            << "99"
            << "[BBS] = 1" << qint64(4);
        // With a year only, message 5 has no stored month, day or time to keep, so it is refused.
        // The whole date in the row above fills it instead.
        QTest::newRow("a message without a date, for a year") << "2000"
                                                              << "" << qint64(5);
        // The filter leaves message 5 alone on display, so it is both the first and the only entry
        // checked.
        QTest::newRow("a message without a date, for a month") << "2000/06"
                                                               << "[BBS] = 2" << qint64(5);
    }

    void refused_entries() {
        QFETCH(QString, answer);
        QFETCH(QString, filter);
        QFETCH(qint64, failing_id);

        const DateChangeOutcome outcome = change(filter, answer);
        QCOMPARE(dates(), before);
        QVERIFY(!outcome.displayed);
        QCOMPARE(outcome.changed, int64_t(0));
        // The confirmation and the input come first, then the refusal, which quotes the typed text
        // in 「」 and names the failing ID.
        QCOMPARE(m_prompts.prompts.size(), 3);
        const RecordedPrompt& message = m_prompts.prompts[2];
        QVERIFY2(message.text.contains("「" + answer + "」"), qPrintable(message.text));
        QVERIFY2(message.text.contains(QStringLiteral("ID : %1　").arg(failing_id)),
                 qPrintable(message.text));
        QCOMPARE(message.style, box_style::exclamation);
    }

    // No (the default), an empty answer and an empty displayed set change nothing.
    void answers_that_stop() {
        // No box answer is queued, so the confirmation takes its default No. The queued date is
        // never asked for, and only the confirmation is recorded.
        m_prompts.input_answers.enqueue("2000");
        MaintContext context{*m_db, *m_log_rs, m_prompts, m_progress, QDate(2026, 3, 1)};
        QVERIFY(!change_dates(context, 5).displayed);
        QCOMPARE(m_prompts.texts(), QStringList{"5件　日付を変更してもよろしいですか？"});

        // A Yes followed by an empty answer stops at the input box, which is then the last prompt
        // recorded.
        QVERIFY(!change(QString(), QString(), 5).displayed);
        QCOMPARE(m_prompts.prompts.last().text, "日付の入力");

        // The prompt record is cleared so the next check shows that an empty set asks nothing at
        // all.
        m_prompts = ScriptedPrompts();
        QVERIFY(!change(QString(), "2000", 0).displayed);
        QVERIFY(m_prompts.prompts.isEmpty());
        QCOMPARE(dates(), before);
        // m_progress is never reset between the three calls, so this shows that none of them
        // opened the progress panel.
        QVERIFY(m_progress.calls.isEmpty());
    }
};

QTEST_GUILESS_MAIN(DateChangeTest)
#include "date_change_test.moc"
