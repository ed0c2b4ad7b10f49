// A move of 10,000 messages killed (SIGKILL) while it stores them in the target and while
// it deletes them from the open database: every message is afterwards in one database or
// both, and both files pass SQLite's integrity check. The move runs in a child process,
// this program started again with --move-child.
#include <QProcess>
#include <QtTest>

#include "maint/record_transfer.h"
#include "platform/progress.h"
#include "platform/storage/database.h"
#include "support/kill_point.h"
#include "support/scripted_prompts.h"
#include "support/sql_fixture.h"
#include "support/temp_database.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

constexpr int message_count = 10000;

// Tells the parent it may kill, at the given position of the storing (dsp_ProgressBar) or
// of the deleting (process_events), then waits to be killed.
class KillPoint : public KillPointProgress {
  public:
    KillPoint(bool deleting, int64_t at) : m_deleting(deleting), m_at(at) {}
    void dsp_ProgressBar(int64_t code, int64_t) override {
        if (!m_deleting && code == m_at) wait_for_kill();
    }
    void process_events() override {
        if (m_deleting && ++m_deleted == m_at) wait_for_kill();
    }

  private:
    bool m_deleting;
    int64_t m_at;
    int64_t m_deleted = 0;
};

// --move-child SOURCE TARGET storing|deleting POSITION: moves every message of SOURCE.
int run_child(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    std::unique_ptr<Database> db = Database::open(args[2]);
    std::unique_ptr<Recordset> log_rs = db->open_recordset("ログ");
    std::unique_ptr<Recordset> format_rs = db->open_recordset("format");
    std::unique_ptr<Recordset> displayed = log_rs->open_recordset();
    std::vector<Bookmark> bookmarks;
    for (displayed->move_first(); !displayed->eof(); displayed->move_next())
        bookmarks.push_back(displayed->bookmark());
    ScriptedPrompts prompts;
    KillPoint progress(args[4] == "deleting", args[5].toLongLong());
    MaintContext context{*db, *log_rs, prompts, progress};
    move_records(context, *format_rs, *displayed, bookmarks, args[3], QString());
    return 0;
}

}  // namespace

class MoveKillTest : public QObject {
    Q_OBJECT

  private slots:
    void killed_move_data() {
        QTest::addColumn<QString>("phase");
        QTest::addColumn<int>("source_left");
        QTest::addColumn<int>("target_holds");
        // Killed while storing, the target's work is rolled back; killed while deleting, the
        // open database's.
        QTest::newRow("while storing") << "storing" << message_count << 0;
        QTest::newRow("while deleting") << "deleting" << message_count << message_count;
    }

    void killed_move() {
        QFETCH(QString, phase);
        QFETCH(int, source_left);
        QFETCH(int, target_holds);

        TempFolder folder;
        const QString source = folder.copy_template("source.mdb");
        const QString target = folder.copy_template("target.mdb");
        exec_sql(
            source,
            QStringLiteral(
                "INSERT INTO \"format\" (\"ID\", \"name\") VALUES (50, 'ALPHA');"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                "%1) INSERT INTO \"ログ\" (\"BBS\", \"題名\", \"投稿者\", \"投稿日\", \"内容\") "
                "SELECT 50, printf('s%05d', i), 'p', datetime('2000-01-01', '+' || i || "
                "' minutes'), 'body ' || i FROM n")
                .arg(message_count));
        exec_sql(target, "INSERT INTO \"format\" (\"ID\", \"name\") VALUES (60, 'ALPHA');");

        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {"--move-child", source, target, phase, QString::number(message_count / 2)});
        QVERIFY(child.waitForStarted());
        QByteArray said;
        while (!said.contains("ready") && child.state() == QProcess::Running) {
            child.waitForReadyRead(1000);
            said += child.readAllStandardOutput();
        }
        QVERIFY2(said.contains("ready"), child.readAllStandardError().constData());
        child.kill();
        QVERIFY(child.waitForFinished());

        for (const QString& file : {source, target})
            QCOMPARE(query_text(file, "PRAGMA integrity_check"), "ok");
        QCOMPARE(query_number(source, "SELECT count(*) FROM \"ログ\""), source_left);
        QCOMPARE(query_number(target, "SELECT count(*) FROM \"ログ\""), target_holds);
        QSet<QString> subjects;
        for (const QString& file : {source, target})
            for (const QString& subject :
                 query_text(file, "SELECT group_concat(\"題名\") FROM \"ログ\"")
                     .split(',', Qt::SkipEmptyParts))
                subjects.insert(subject);
        QCOMPARE(subjects.size(), message_count);
    }
};

int main(int argc, char** argv) {
    if (argc > 1 && qstrcmp(argv[1], "--move-child") == 0) return run_child(argc, argv);
    QCoreApplication app(argc, argv);
    MoveKillTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "move_kill_test.moc"
