// tobrin-cli import of a 100,000-message capture killed (SIGKILL) at ten moments spread over
// its run: after each kill the database passes SQLite's integrity check and every message it
// holds equals a message of the capture field by field; importing the capture once more then
// completes the database without a duplicate.
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include "generated_imports.h"
#include "support/cli_run.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {
constexpr int message_count = 100'000;
constexpr int kill_count = 10;
}  // namespace

class ImportKillTest : public QObject {
    Q_OBJECT

  private slots:
    void killed_import_loses_nothing() {
        TempFolder folder;
        const QString capture = folder.file("capture.txt");
        std::vector<bench::CaptureRow> rows;
        QVERIFY(bench::write_capture(capture, {message_count, 200, 7}, &rows) > 0);
        CapturedMessages captured;
        captured.add(rows);

        // How long a whole run takes here, so that the kills fall across all of it.
        const QString timing_db = database_with_generated_board(folder, "timing.mdb");
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(run_cli({"import", timing_db, capture}).exit_code, 0);
        const qint64 run_ms = clock.elapsed();

        const QString db = database_with_generated_board(folder, "killed.mdb");
        qsizetype stored = 0;
        for (int k = 0; k < kill_count; ++k) {
            QProcess child;
            child.start(QStringLiteral(TOBRIN_CLI_PATH), {"import", db, capture});
            QVERIFY(child.waitForStarted());
            QTest::qSleep(int(run_ms * (2 * k + 1) / (2 * kill_count)));
            child.kill();
            QVERIFY(child.waitForFinished());
            captured.check_stored(db, &stored);
            if (QTest::currentTestFailed()) return;
        }

        QCOMPARE(run_cli({"import", db, capture}).exit_code, 0);
        captured.check_stored(db, &stored);
        QCOMPARE(stored, qsizetype(message_count));
    }
};

QTEST_GUILESS_MAIN(ImportKillTest)
#include "import_kill_test.moc"
