// The archive overview read from a log database: boards with their totals and dates, the
// months between the first and the last, and the filters that show a board's messages.
#include "overview/archive_overview.h"

#include <QtTest>

#include "db/log_schema.h"
#include "overview/overview_filter.h"
#include "platform/engine_error.h"
#include "platform/storage/recordset.h"
#include "support/sql_fixture.h"
#include "support/template_copy_fixture.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

// Beside the template's own format (ID 1, 検索結果一覧, no messages): BETA (2) and ALPHA (3)
// post in 2001 and 2002 with a gap, EMPTY (4) never; a message of ALPHA has no date; two
// messages name a format that no longer exists (9), one has no board at all.
const QString archive_sql = QStringLiteral(
    "INSERT INTO format (ID, name) VALUES (2, 'BETA'), (3, 'ALPHA'), (4, 'EMPTY');"
    "INSERT INTO ログ (BBS, 投稿日) VALUES "
    "(2, '2001-11-05 10:00:00'), (2, '2001-11-30 23:59:59'), (2, '2002-02-01 00:00:00'),"
    "(3, '2001-12-24 08:00:00'), (3, '2002-02-14 09:30:00'), (3, NULL),"
    "(9, '2002-01-02 00:00:00'), (9, '2002-01-03 00:00:00'),"
    "(NULL, '2001-11-11 11:11:11');");

QString dates(const BoardSummary& board) {
    const QString format = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss");
    return board.first.toString(format) + QLatin1Char(' ') + board.last.toString(format);
}

QList<qint64> months_of(const BoardSummary& board) {
    return QList<qint64>(board.per_month.begin(), board.per_month.end());
}

}  // namespace

class ArchiveOverviewTest : public TemplateCopyFixture {
    Q_OBJECT
  private slots:
    void init() { open_copy(archive_sql); }
    void cleanup() { close_copy(); }

    void boards_months_and_totals() {
        const ArchiveOverview overview = read_archive_overview(*m_db);
        // Every month from the first to the last, the empty one between included.
        QCOMPARE(overview.months, (QStringList{"2001-11", "2001-12", "2002-01", "2002-02"}));
        QCOMPARE(overview.total, 9);

        // The formats in name order, each listed with or without messages; then the board
        // values no format names.
        QStringList names;
        for (const BoardSummary& board : overview.boards) names << board.name;
        QCOMPARE(names, (QStringList{"ALPHA", "BETA", "EMPTY", "検索結果一覧", "（BBS なし）",
                                     "（フォーマットなし BBS=9）"}));

        const BoardSummary& alpha = overview.boards[0];
        QCOMPARE(alpha.id, std::optional<int64_t>(3));
        QCOMPARE(alpha.count, 3);  // the message without a date counts in the total only
        QCOMPARE(months_of(alpha), (QList<qint64>{0, 1, 0, 1}));
        QCOMPARE(dates(alpha), QStringLiteral("2001-12-24T08:00:00 2002-02-14T09:30:00"));

        const BoardSummary& beta = overview.boards[1];
        QCOMPARE(beta.count, 3);
        QCOMPARE(months_of(beta), (QList<qint64>{2, 0, 0, 1}));
        QCOMPARE(dates(beta), QStringLiteral("2001-11-05T10:00:00 2002-02-01T00:00:00"));

        const BoardSummary& empty = overview.boards[2];
        QCOMPARE(empty.count, 0);
        QVERIFY(!empty.first.isValid() && !empty.last.isValid());
        QCOMPARE(months_of(empty), (QList<qint64>{0, 0, 0, 0}));

        const BoardSummary& no_board = overview.boards[4];
        QVERIFY(!no_board.id && !no_board.has_format);
        QCOMPARE(months_of(no_board), (QList<qint64>{1, 0, 0, 0}));
        const BoardSummary& gone = overview.boards[5];
        QCOMPARE(gone.id, std::optional<int64_t>(9));
        QVERIFY(!gone.has_format);
        QCOMPARE(months_of(gone), (QList<qint64>{0, 0, 2, 0}));
    }

    void an_archive_without_messages_has_no_months() {
        const ArchiveOverview none = build_overview({{1, QStringLiteral("A")}}, {});
        QVERIFY(none.months.isEmpty());
        QCOMPARE(none.total, 0);
        QCOMPARE(none.boards.size(), size_t(1));
        QCOMPARE(none.boards[0].count, 0);
    }

    void month_range_spans_years_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QStringList>("months");
        QTest::newRow("one month") << "2001-05"
                                   << "2001-05" << QStringList{"2001-05"};
        QTest::newRow("over new year")
            << "2001-11"
            << "2002-02" << QStringList{"2001-11", "2001-12", "2002-01", "2002-02"};
        QTest::newRow("reversed") << "2002-01"
                                  << "2001-12" << QStringList{};
        QTest::newRow("none") << ""
                              << "" << QStringList{};
    }
    void month_range_spans_years() {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QStringList, months);
        QCOMPARE(month_range(first, last), months);
    }

    // The filter of a board, of a board's month, and of the messages without a board; the
    // base set opened with it holds exactly the messages the overview counted there.
    void filters_select_what_was_counted_data() {
        QTest::addColumn<int>("board");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("count");
        QTest::newRow("board, every month and no date") << 0 << ""
                                                        << "[BBS] = 3" << 3;
        QTest::newRow("board and month")
            << 1 << "2001-11"
            << "[BBS] = 2 AND [投稿日] >= #2001/11/01# AND [投稿日] < #2001/12/01#" << 2;
        QTest::newRow("december runs into january")
            << 0 << "2001-12"
            << "[BBS] = 3 AND [投稿日] >= #2001/12/01# AND [投稿日] < #2002/01/01#" << 1;
        QTest::newRow("no board")
            << 4 << "2001-11"
            << "[BBS] Is Null AND [投稿日] >= #2001/11/01# AND [投稿日] < #2001/12/01#" << 1;
    }
    void filters_select_what_was_counted() {
        QFETCH(int, board);
        QFETCH(QString, month);
        QFETCH(QString, filter);
        QFETCH(int, count);
        const ArchiveOverview overview = read_archive_overview(*m_db);
        const BoardSummary& summary = overview.boards[static_cast<size_t>(board)];
        QCOMPARE(board_month_filter(summary, month), filter);
        const auto log_rs = m_db->open_recordset(log_schema::log_table());
        const auto shown = open_filtered(*log_rs, filter, QStringLiteral("[投稿日] Desc"));
        QCOMPARE(shown->record_count(), count);
        QCOMPARE(log_rs->filter(), filter);
        QCOMPARE(log_rs->sort(), QStringLiteral("[投稿日] Desc"));
    }

    // A filter the engine refuses leaves the base set's previous filter in force.
    void a_refused_filter_puts_the_previous_back() {
        const auto log_rs = m_db->open_recordset(log_schema::log_table());
        log_rs->set_filter(QStringLiteral("[BBS] = 2"));
        QCOMPARE(error_number_of(
                     [&] { open_filtered(*log_rs, QStringLiteral("[nothing] = 1"), QString()); }),
                 3070);
        QCOMPARE(log_rs->filter(), QStringLiteral("[BBS] = 2"));
    }
};

QTEST_GUILESS_MAIN(ArchiveOverviewTest)
#include "archive_overview_test.moc"
