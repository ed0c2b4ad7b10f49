// Counting by a field and month in one grouped query, and reads that run off the caller's
// thread on a read-only connection of their own.
#include <QSignalSpy>
#include <QThread>
#include <QtTest>
#include <map>

#include "platform/engine_error.h"
#include "platform/storage/background_reader.h"
#include "platform/storage/month_counts.h"
#include "platform/storage/recordset.h"
#include "support/sql_fixture.h"
#include "support/template_copy_fixture.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

const QString table = QStringLiteral("ログ");

// Three boards over a year's turn: a message without date, one whose date another tool
// wrote as a text that is no date, and one without a board.
const QString messages_sql = QStringLiteral(
    "INSERT INTO ログ (BBS, 投稿日) VALUES "
    "(1, '2001-12-31 23:59:59'), (1, '2001-12-01 00:00:00'), (1, '2002-01-01 00:00:00'),"
    "(2, '2002-01-15 12:00:00'), (2, NULL), (2, 'yesterday'),"
    "(NULL, '2002-03-03 03:03:03');");

// "group|month" → count first last, as text.
std::map<QString, QString> by_key(const std::vector<MonthCount>& counts) {
    std::map<QString, QString> out;
    for (const MonthCount& c : counts) {
        const QString group = c.group.isNull() ? QStringLiteral("null") : c.group.toString();
        out[group + QLatin1Char('|') + c.month] =
            QStringLiteral("%1 %2 %3")
                .arg(c.count)
                .arg(c.first.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")),
                     c.last.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")));
    }
    return out;
}

}  // namespace

class StorageMonthCountsTest : public TemplateCopyFixture {
    Q_OBJECT
  private slots:
    void init() { open_copy(messages_sql); }
    void cleanup() { close_copy(); }

    // Each group and month once; rows without a readable date form the month "" of their
    // group, which has no dates; the earliest and latest are those of the month's rows.
    void counts_each_group_and_month() {
        const std::map<QString, QString> expected = {
            {"1|2001-12", "2 2001-12-01T00:00:00 2001-12-31T23:59:59"},
            {"1|2002-01", "1 2002-01-01T00:00:00 2002-01-01T00:00:00"},
            {"2|2002-01", "1 2002-01-15T12:00:00 2002-01-15T12:00:00"},
            {"2|", "2  "},
            {"null|2002-03", "1 2002-03-03T03:03:03 2002-03-03T03:03:03"},
        };
        QCOMPARE(
            by_key(count_by_month(*m_db, table, QStringLiteral("bbs"), QStringLiteral("投稿日"))),
            expected);
    }

    void unknown_names_are_the_engines_errors_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("number");
        QTest::newRow("table") << "nothing"
                               << "BBS"
                               << "投稿日" << 3078;
        QTest::newRow("group field") << "ログ"
                                     << "board"
                                     << "投稿日" << 3070;
        QTest::newRow("date field") << "ログ"
                                    << "BBS"
                                    << "date" << 3070;
    }
    void unknown_names_are_the_engines_errors() {
        QFETCH(QString, table);
        QFETCH(QString, group);
        QFETCH(QString, date);
        QFETCH(int, number);
        QCOMPARE(error_number_of([&] { count_by_month(*m_db, table, group, date); }), number);
    }

    // The read runs on another thread, and its delivery on the receiver's.
    void a_read_is_delivered_on_the_receivers_thread() {
        QObject receiver;
        BackgroundReader reader(&receiver);
        QThread* read_on = nullptr;
        QThread* delivered_on = nullptr;
        int64_t rows = -1;
        reader.start(
            m_path,
            [&](Database& db) -> BackgroundReader::Delivery {
                read_on = QThread::currentThread();
                const int64_t count = db.open_recordset(table)->record_count();
                return [&, count] {
                    delivered_on = QThread::currentThread();
                    rows = count;
                };
            },
            [](const EngineError& error) { QFAIL(qPrintable(error.description())); });
        QVERIFY(reader.is_reading());
        QTRY_COMPARE(rows, int64_t(7));
        QVERIFY(!reader.is_reading());
        QVERIFY(read_on && read_on != QThread::currentThread());
        QCOMPARE(delivered_on, QThread::currentThread());
    }

    // The reader's connection refuses to write, whatever the read asks.
    void the_readers_connection_cannot_write() {
        QObject receiver;
        BackgroundReader reader(&receiver);
        int number = -1;
        reader.start(
            m_path,
            [&](Database& db) -> BackgroundReader::Delivery {
                const int refused = error_number_of([&] {
                    auto rs = db.open_recordset(table);
                    rs->add_new();
                    rs->update();
                });
                return [&, refused] { number = refused; };
            },
            [](const EngineError&) {});
        QTRY_VERIFY(number != -1);
        QCOMPARE(number, 3051);
        QCOMPARE(query_number(m_path, QStringLiteral("SELECT count(*) FROM ログ")), 7);
    }

    void a_file_that_cannot_be_opened_goes_to_failed() {
        QObject receiver;
        BackgroundReader reader(&receiver);
        int number = 0;
        reader.start(
            m_folder.file(QStringLiteral("missing.mdb")),
            [](Database&) -> BackgroundReader::Delivery { return [] {}; },
            [&](const EngineError& error) { number = error.number(); });
        QTRY_COMPARE(number, 3024);
    }

    // A newer read supersedes the one running, and a cancelled read delivers nothing: only
    // the last wanted result reaches the receiver.
    void only_the_wanted_read_is_delivered() {
        QObject receiver;
        BackgroundReader reader(&receiver);
        QStringList delivered;
        auto read_named = [&](const QString& name) {
            return [&delivered, name](Database&) -> BackgroundReader::Delivery {
                return [&delivered, name] { delivered << name; };
            };
        };
        reader.start(m_path, read_named(QStringLiteral("first")), [](const EngineError&) {});
        reader.start(m_path, read_named(QStringLiteral("second")), [](const EngineError&) {});
        QTRY_VERIFY(!reader.is_reading());
        QTest::qWait(50);  // a superseded delivery, if one were queued, would have run by now
        QCOMPARE(delivered, QStringList{"second"});

        reader.start(m_path, read_named(QStringLiteral("cancelled")), [](const EngineError&) {});
        reader.cancel();
        QVERIFY(!reader.is_reading());
        QTest::qWait(50);
        QCOMPARE(delivered, QStringList{"second"});
    }
};

QTEST_GUILESS_MAIN(StorageMonthCountsTest)
#include "storage_month_counts_test.moc"
