// compact_or_repair without a window: the steps around a failure. The database is opened
// again and its file is what it was, whatever step failed; with nothing open or no way to
// make the stand-by database nothing is touched.
#include "db/database_compaction.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include "support/scripted_prompts.h"
#include "support/sql_fixture.h"
#include "support/temp_database.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

// Every failure message in these cases ends with this line, after a CR LF.
const QString abort_line = QStringLiteral("\r\n処理を中断します。");

// The window's side, recorded: "close", and "open " + the file name opened.
struct RecordedSteps {
    QStringList calls;
    int renames = 0;
    int failing_rename = 0;  // 1-based number of the rename that fails; 0 = none

    // All three callbacks capture this, so the RecordedSteps must outlive the CompactionSteps
    // built here; the open callback reports success with 0 and records only the file name.
    CompactionSteps steps(Prompts& prompts) {
        return CompactionSteps{prompts, [this] { calls << QStringLiteral("close"); },
                               [this](QString& path) {
                                   calls << QStringLiteral("open ") + QFileInfo(path).fileName();
                                   return 0;
                               },
                               [this](const QString& from, const QString& to) {
                                   // renames counts every call, the failing one included. When the
                                   // count reaches failing_rename, the && skips the real rename
                                   // and false is returned. Counting starts at 1, so
                                   // failing_rename 0 never matches.
                                   return ++renames != failing_rename &&
                                          rename_database_file(from, to);
                               }};
    }
};

}  // namespace

class DatabaseCompactionTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TempFolder> m_home;
    QString m_path;

    QString home_file(const QString& name) const { return m_home->file(name); }

  private slots:
    // Runs before each case. It sets up a fresh application folder named by TOBRIN_HOME, holding
    // the Log.org template the stand-by database is made from and a copy of log.mdb.
    void init() {
        m_home = std::make_unique<TempFolder>();
        qputenv("TOBRIN_HOME", QFile::encodeName(m_home->path()));
        m_home->copy_template(QStringLiteral("Log.org"));
        m_path = m_home->copy_template(QStringLiteral("log.mdb"));
        // Adds 400 rows with 500-character contents and deletes those whose ID is a multiple of 3,
        // so the file holds free space for compaction to reclaim.
        exec_sql(m_path,
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                 "INSERT INTO ログ (題名, 内容) SELECT 'subject ' || i, printf('%.500c', 'x') "
                 "FROM n; DELETE FROM ログ WHERE ID % 3 = 0;");
    }

    void rename_failures_put_the_previous_file_back_data() {
        QTest::addColumn<int>("failing_rename");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // Rename 1 moves the database to log.BAK; rename 2 moves the compacted logNEW.mdb to the
        // database's name. Whichever fails, log.mdb must end up as it was.
        QTest::newRow("previous file to .BAK") << 1 << "log.mdb"
                                               << "log.BAK";
        QTest::newRow("copy to the database's name") << 2 << "logNEW.mdb"
                                                     << "log.mdb";
    }

    void rename_failures_put_the_previous_file_back() {
        QFETCH(int, failing_rename);
        QFETCH(QString, from);
        QFETCH(QString, to);
        const QByteArray before = file_bytes(m_path);
        // An older backup is present beforehand; the checks below show it does not survive the
        // failed run.
        write_file(home_file("log.BAK"), "older backup");
        ScriptedPrompts prompts;
        RecordedSteps recorded;
        recorded.failing_rename = failing_rename;
        CompactionSteps steps = recorded.steps(prompts);

        QCOMPARE(compact_or_repair(0, m_path, steps), CompactionOutcome::Aborted);
        QCOMPARE(file_bytes(m_path), before);
        QVERIFY(!QFile::exists(home_file("logNEW.mdb")));
        QVERIFY(!QFile::exists(home_file("log.BAK")));
        // Exactly one message appears: the failed rename, with native separators, followed by the
        // abort line.
        QCOMPARE(prompts.texts(),
                 QStringList(QStringLiteral("'%1' の名前を '%2' に変えられません。")
                                 .arg(QDir::toNativeSeparators(home_file(from)),
                                      QDir::toNativeSeparators(home_file(to))) +
                             abort_line));
        // The database is closed, rec_m78.mdb is opened and closed, then log.mdb is opened again.
        QCOMPARE(recorded.calls,
                 QStringList({"close", "open rec_m78.mdb", "close", "open log.mdb"}));
    }

    // A file whose schema cannot be read cannot be salvaged: the engine's words, then
    // "処理を中断します。"; the file keeps every byte and is opened again.
    void a_failed_repair_leaves_the_file_and_reopens_it() {
        QByteArray damaged = file_bytes(m_path);
        // Bytes 100 to 4095 are overwritten (100 + 3996 = 4096), while the first 100 bytes stay as
        // they were.
        damaged.replace(100, 3996, QByteArray(3996, '\xA5'));
        write_file(m_path, damaged);
        ScriptedPrompts prompts;
        RecordedSteps recorded;
        CompactionSteps steps = recorded.steps(prompts);

        QCOMPARE(compact_or_repair(1, m_path, steps), CompactionOutcome::Aborted);
        QCOMPARE(file_bytes(m_path), damaged);
        QVERIFY(!QFile::exists(home_file("logNEW.mdb")));
        QVERIFY(!QFile::exists(home_file("log.BAK")));
        QCOMPARE(prompts.texts().size(), 1);
        QVERIFY(prompts.texts().first().contains(QStringLiteral("修復できません")));
        QVERIFY(prompts.texts().first().endsWith(abort_line));
        // Whatever ran before, the last step reopens the database under its own name.
        QCOMPARE(recorded.calls.last(), QStringLiteral("open log.mdb"));
    }

    void nothing_is_touched_without_a_database_or_a_stand_by() {
        ScriptedPrompts prompts;
        RecordedSteps recorded;
        CompactionSteps steps = recorded.steps(prompts);
        // With an empty path nothing is closed, no stand-by file is made and no message is shown.
        QCOMPARE(compact_or_repair(0, QString(), steps), CompactionOutcome::NothingOpen);
        QVERIFY(!QFile::exists(standby_database_path()));
        QVERIFY(prompts.texts().isEmpty());

        // Without the template the stand-by database cannot be made: its message only.
        QVERIFY(QFile::remove(home_file("Log.org")));
        const QByteArray before = file_bytes(m_path);
        // The same prompts and steps are reused, so the count of 1 below also proves that the
        // first call showed nothing.
        QCOMPARE(compact_or_repair(0, m_path, steps), CompactionOutcome::NoStandby);
        QVERIFY(!QFile::exists(standby_database_path()));
        QCOMPARE(prompts.texts().size(), 1);
        QVERIFY(prompts.texts().first().startsWith(QStringLiteral("Log.org　がありません。")));
        // No window step ran; the database was not even closed.
        QVERIFY(recorded.calls.isEmpty());
        QCOMPARE(file_bytes(m_path), before);
    }
};

QTEST_GUILESS_MAIN(DatabaseCompactionTest)
#include "database_compaction_test.moc"
