// Two tobrin-cli import runs of different captures into one database at the same time: each
// either finishes (having waited for the other's lock) or reports that the file is locked and
// exits 1; either way the database holds exactly the messages the runs reported as stored.
// The second row holds the first run inside its transaction while the second runs, so the
// two surely meet.
#include <signal.h>

#include <QEventLoop>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

#include "generated_imports.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

constexpr int message_count = 20'000;
const QString locked_message = QStringLiteral("ほかのプログラムがロックしているため");

// What one run said it stored: the count of its summary line, none when it printed none.
qsizetype reported_stored(const QByteArray& out) {
    static const QRegularExpression summary(QStringLiteral("登録 : (\\d+)"));
    const QRegularExpressionMatch m = summary.match(QString::fromUtf8(out));
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}

// The state letter of a process as /proc shows it ('T' when stopped), 0 when it is gone.
char process_state(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray line = stat.readAll();
    const qsizetype after_name = line.lastIndexOf(')');
    return after_name >= 0 && after_name + 2 < line.size() ? line[after_name + 2] : 0;
}

// Stops the run (SIGSTOP) as soon as it writes to the database, which its rollback journal
// beside the file shows: the run then holds the file inside its transaction, as a run slowed
// down far beyond the other's patience would. False when it never wrote.
bool hold_when_writing(QProcess& run, const QString& db) {
    const QString journal = db + QStringLiteral("-journal");
    QFileSystemWatcher watcher({QFileInfo(db).path()});
    QEventLoop wait;
    bool held = false;
    const auto hold = [&] {
        if (held || !QFile::exists(journal)) return;
        held = ::kill(pid_t(run.processId()), SIGSTOP) == 0;
        wait.quit();
    };
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &wait, hold);
    QObject::connect(&run, &QProcess::finished, &wait, &QEventLoop::quit);
    QTimer::singleShot(120000, &wait, &QEventLoop::quit);
    hold();
    if (!held) wait.exec();
    return held;
}

}  // namespace

class TwoImportersTest : public QObject {
    Q_OBJECT

  private slots:
    void both_runs_keep_their_word_data() {
        QTest::addColumn<bool>("first_held");
        QTest::addColumn<int>("first_count");  // messages of the first capture
        QTest::newRow("started together") << false << message_count;
        // A longer first run, so that it is held long before it could end its transaction.
        QTest::newRow("second while the first holds the file") << true << 5 * message_count;
    }

    void both_runs_keep_their_word() {
        QFETCH(bool, first_held);
        QFETCH(int, first_count);
        TempFolder folder;
        std::vector<bench::CaptureRow> rows[2];
        QString captures[2];
        CapturedMessages captured;
        for (int i = 0; i < 2; ++i) {
            captures[i] = folder.file(QStringLiteral("capture%1.txt").arg(i));
            const int count = i == 0 ? first_count : message_count;
            QVERIFY(bench::write_capture(captures[i], {count, 200, uint32_t(11 + i)}, &rows[i]) >
                    0);
            captured.add(rows[i]);
        }
        const QString db = database_with_generated_board(folder, "shared.mdb");

        QProcess runs[2];
        for (int i = 0; i < 2; ++i) {
            runs[i].start(QStringLiteral(TOBRIN_CLI_PATH), {"import", db, captures[i]});
            QVERIFY(runs[i].waitForStarted());
            if (i == 1 || !first_held) continue;
            QVERIFY2(hold_when_writing(runs[0], db), "the first run never wrote");
            QTRY_COMPARE_WITH_TIMEOUT(process_state(runs[0].processId()), 'T', 30000);
            QVERIFY2(QFile::exists(db + QStringLiteral("-journal")),
                     "the first run ended its transaction before it was held");
        }
        if (first_held) {
            // The second run meets the held file, waits its while and reports the lock
            // without storing anything; then the first goes on and completes.
            QVERIFY(runs[1].waitForFinished(120000));
            QCOMPARE(runs[1].exitCode(), 1);
            QVERIFY(::kill(pid_t(runs[0].processId()), SIGCONT) == 0);
        }
        qsizetype reported = 0;
        for (QProcess& run : runs) {
            QVERIFY(run.state() == QProcess::NotRunning || run.waitForFinished(120000));
            QCOMPARE(run.exitStatus(), QProcess::NormalExit);
            const QByteArray err = run.readAllStandardError();
            if (run.exitCode() != 0) {
                QCOMPARE(run.exitCode(), 1);
                QVERIFY2(QString::fromUtf8(err).contains(locked_message), err.constData());
            }
            reported += reported_stored(run.readAllStandardOutput());
        }

        qsizetype stored = 0;
        captured.check_stored(db, &stored);
        QCOMPARE(stored, reported);
        QVERIFY(stored >= message_count);  // at least one run got through
        if (first_held) QCOMPARE(stored, qsizetype(first_count));
    }
};

QTEST_GUILESS_MAIN(TwoImportersTest)
#include "two_importers_test.moc"
