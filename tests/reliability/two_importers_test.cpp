// Two tobrin-cli import runs of different captures into one database at the same time: each
// either finishes (having waited for the other's lock) or reports that the file is locked and
// exits 1; either way the database holds exactly the messages the runs reported as stored.
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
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

}  // namespace

class TwoImportersTest : public QObject {
    Q_OBJECT

  private slots:
    void both_runs_keep_their_word_data() {
        QTest::addColumn<int>("second_start_ms");
        QTest::newRow("started together") << 0;
        QTest::newRow("second while the first stores") << 700;
    }

    void both_runs_keep_their_word() {
        QFETCH(int, second_start_ms);
        TempFolder folder;
        std::vector<bench::CaptureRow> rows[2];
        QString captures[2];
        CapturedMessages captured;
        for (int i = 0; i < 2; ++i) {
            captures[i] = folder.file(QStringLiteral("capture%1.txt").arg(i));
            QVERIFY(bench::write_capture(captures[i], {message_count, 200, uint32_t(11 + i)},
                                         &rows[i]) > 0);
            captured.add(rows[i]);
        }
        const QString db = database_with_generated_board(folder, "shared.mdb");

        QProcess runs[2];
        for (int i = 0; i < 2; ++i) {
            if (i == 1) QTest::qSleep(second_start_ms);
            runs[i].start(QStringLiteral(TOBRIN_CLI_PATH), {"import", db, captures[i]});
            QVERIFY(runs[i].waitForStarted());
        }
        qsizetype reported = 0;
        for (QProcess& run : runs) {
            QVERIFY(run.waitForFinished(120000));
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
    }
};

QTEST_GUILESS_MAIN(TwoImportersTest)
#include "two_importers_test.moc"
