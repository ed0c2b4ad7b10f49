// tobrin-cli index: builds the full-text index, brings it up to date after another
// program's writes, or makes it afresh, and prints its size; and tobrin-cli search, which
// reads it, leaves an archive with a stale index byte for byte as it was.
#include <QtTest>

#include "db/log_index.h"
#include "platform/storage/database.h"
#include "search/search_test_rows.h"
#include "support/cli_run.h"
#include "support/log_index_state.h"
#include "support/sql_fixture.h"
#include "support/temp_database.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

// Counts the rows in ログ_索引待ち, the writes that the index has not yet taken in.
qint64 queued(const QString& path) {
    return query_number(path, "SELECT count(*) FROM \"ログ_索引待ち\"");
}

}  // namespace

class CliIndexTest : public QObject {
    Q_OBJECT

    TempFolder m_folder;

  private slots:
    void builds_catches_up_and_rebuilds() {
        const QString path = m_folder.copy_template(QStringLiteral("index.mdb"));
        exec_sql(path, QString::fromUtf8(search_rows));
        // A tab, then 索引 : and a size in bytes that is positive with no leading zero, at the very
        // end of the output.
        const QRegularExpression size_line(QStringLiteral("\t索引 : [1-9][0-9]* バイト\n$"));

        CliRun run = run_cli({QStringLiteral("index"), path});
        QCOMPARE(run.exit_code, 0);
        QVERIFY2(size_line.match(run.out_text()).hasMatch(), run.out.constData());
        QCOMPARE(log_index_state(path), IndexState::Ready);

        // The shell's write is queued; search reads it through the queue and writes nothing.
        exec_sql(path, "UPDATE \"ログ\" SET \"題名\" = 'ｑｗｖ' WHERE \"ID\" = 2");
        QCOMPARE(queued(path), 2);
        // The bytes are taken before the search so that the comparison can show the search left
        // the queue and the index untouched.
        const QByteArray before = file_bytes(path);
        run = run_cli(
            {QStringLiteral("search"), path, QStringLiteral("--subject"), QStringLiteral("qwv")});
        QCOMPARE(run.exit_code, 0);
        // ID 2 is found by its new subject through the queue, although the index itself is stale.
        // The stored ｑｗｖ is full-width, and the half-width search qwv still matches it.
        QCOMPARE(run.out_text(), QStringLiteral("2\n"));
        QCOMPARE(file_bytes(path), before);

        // A plain index run takes in the queued writes and empties the queue.
        run = run_cli({QStringLiteral("index"), path});
        QCOMPARE(run.exit_code, 0);
        QCOMPARE(queued(path), 0);

        run = run_cli({QStringLiteral("index"), path, QStringLiteral("--rebuild")});
        QCOMPARE(run.exit_code, 0);
        QVERIFY(size_line.match(run.out_text()).hasMatch());
        QCOMPARE(log_index_state(path), IndexState::Ready);
        // After a rebuild the full-width, upper-case ＱＷＶ still finds ID 2, so width and letter
        // case are folded in the rebuilt index too.
        run = run_cli({QStringLiteral("search"), path, QStringLiteral("--subject"),
                       QStringLiteral("ＱＷＶ")});
        QCOMPARE(run.out_text(), QStringLiteral("2\n"));
    }

    void faults_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exit_code");
        QTest::addColumn<QString>("message");
        // A wrong count of arguments gives status 2 with the usage line. A database that cannot be
        // opened gives status 1 with error 3024.
        QTest::newRow("no database") << QStringList{"index"} << 2 << "usage: tobrin-cli index DB";
        QTest::newRow("two databases")
            << QStringList{"index", "a.mdb", "b.mdb"} << 2 << "usage: tobrin-cli index DB";
        QTest::newRow("missing file") << QStringList{"index", "missing.mdb"} << 1 << "エラー 3024";
    }

    void faults() {
        QFETCH(QStringList, args);
        QFETCH(int, exit_code);
        QFETCH(QString, message);
        CliCall call;
        // The temporary folder is the working folder, so the relative name missing.mdb is looked
        // for there and is surely absent.
        call.working_folder = m_folder.path();
        const CliRun run = run_cli(args, call);
        QCOMPARE(run.exit_code, exit_code);
        QVERIFY2(run.err_text().contains(message), run.err.constData());
    }
};

QTEST_GUILESS_MAIN(CliIndexTest)
#include "cli_index_test.moc"
