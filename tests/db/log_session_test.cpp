// Opening a file as a log database: what is accepted, what is refused with which message,
// that a refused file is never written, and the index repair of a bare log table.
#include "db/log_session.h"

#include <QtTest>

#include "platform/engine_error.h"
#include "support/scripted_prompts.h"
#include "support/sql_fixture.h"
#include "support/temp_database.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

// Added beside hand-made log tables; a bare log table without the format table is refused.
const QString format_and_names = QStringLiteral(
    "CREATE TABLE \"format\" (\"ID\" INTEGER PRIMARY KEY, \"name\" VARCHAR(50));"
    "CREATE TABLE \"名称\" (\"id\" SMALLINT, \"名称\" VARCHAR(50));");

}  // namespace

class LogSessionTest : public QObject {
    Q_OBJECT
  private slots:
    void opens_a_log_database() {
        TempFolder folder;
        // The template copy is a complete log database.
        const QString path = folder.copy_template();
        const QByteArray before = file_bytes(path);
        LogSession session;
        const OpenResult result = session.open(path);
        QCOMPARE(result.outcome, OpenOutcome::Opened);
        // The template already has its indexes, so none are made.
        QVERIFY(!result.indexes_created);
        QVERIFY(session.log_db && session.log_rs && session.format_rs && session.name_rs);
        QCOMPARE(session.path(), path);
        // The template's 名称 table holds 7 rows.
        QCOMPARE(session.name_rs->record_count(), qint64(7));
        session.close();
        // close drops every recordset as well as the database.
        QVERIFY(!session.is_open() && !session.log_rs && !session.format_rs && !session.name_rs);
        // Opening an archive that is in order writes nothing into it.
        QCOMPARE(file_bytes(path), before);
    }

    // "kind" makes the file; every refused file keeps its bytes.
    void refused_files_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("reason");  // a further line says why in words
        // Nothing is written for "missing", so before holds the missing marker and the final check
        // shows the open made no file.
        QTest::newRow("missing") << "missing" << int(OpenOutcome::CannotOpen) << false;
        QTest::newRow("text file") << "text" << int(OpenOutcome::CannotOpen) << false;
        QTest::newRow("empty file") << "empty" << int(OpenOutcome::CannotOpen) << false;
        // Only this kind gives a reason line with the refusal.
        QTest::newRow("old format database") << "old" << int(OpenOutcome::CannotOpen) << true;
        QTest::newRow("SQLite without a log table")
            << "other" << int(OpenOutcome::CannotOpen) << false;
        // Switching the journal rewrites the header, so it waits until the file is accepted.
        QTest::newRow("SQLite in WAL mode without a log table")
            << "other WAL" << int(OpenOutcome::CannotOpen) << false;
        QTest::newRow("log table without BBS")
            << "no BBS" << int(OpenOutcome::NotLogDatabase) << false;
        QTest::newRow("log table without BBS in WAL mode")
            << "no BBS WAL" << int(OpenOutcome::NotLogDatabase) << false;
        QTest::newRow("no format table, bare log table")
            << "no format" << int(OpenOutcome::CannotOpen) << false;
        QTest::newRow("index name taken: nothing half made")
            << "index taken" << int(OpenOutcome::CannotOpen) << false;
    }
    void refused_files() {
        QFETCH(QString, kind);
        QFETCH(int, outcome);
        QFETCH(bool, reason);
        TempFolder folder;
        const QString path = folder.file("refused.mdb");
        if (kind == "text") write_file(path, "Subject: hello\r\nnot a database\r\n");
        if (kind == "empty") write_file(path, QByteArray());
        if (kind == "old")
            write_file(path, QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) +
                                 QByteArray(2000, '\x11'));
        // Set before the table is made, so the file is already in WAL mode when it is refused.
        if (kind.endsWith(" WAL")) exec_sql(path, "PRAGMA journal_mode=WAL;");
        if (kind.startsWith("other")) exec_sql(path, "CREATE TABLE t (a); INSERT INTO t VALUES (1);");
        if (kind.startsWith("no BBS"))
            exec_sql(path,
                     "CREATE TABLE \"ログ\" (\"ID\" INTEGER, \"題名\" TEXT);" + format_and_names);
        if (kind == "no format")
            exec_sql(path,
                     "CREATE TABLE \"ログ\" (\"ID\" INTEGER, \"BBS\" SMALLINT,"
                     " \"投稿日\" DATETIME);");
        // An index named 投稿日 already sits on format, so the second index a bare log table needs
        // cannot be made. The unchanged bytes show that the ID index is not left behind either.
        if (kind == "index taken")
            exec_sql(path,
                     "CREATE TABLE \"ログ\" (\"ID\" INTEGER, \"BBS\" SMALLINT,"
                     " \"投稿日\" DATETIME);" +
                         format_and_names + "CREATE INDEX \"投稿日\" ON \"format\" (\"name\");");
        const QByteArray before = file_bytes(path);

        // A database opened before stays open through a refused opening.
        const QString previous = folder.copy_template("previous.mdb");
        LogSession session;
        QCOMPARE(session.open(previous).outcome, OpenOutcome::Opened);

        // The refused file is opened with the same session that holds previous.mdb.
        const OpenResult result = session.open(path);
        QCOMPARE(int(result.outcome), outcome);
        // Only the old-format file yields a reason.
        QCOMPARE(!result.reason.isEmpty(), reason);
        QVERIFY(!result.indexes_created);
        // The session still points at previous.mdb and keeps all three recordsets.
        QCOMPARE(session.path(), previous);
        QVERIFY(session.log_rs && session.format_rs && session.name_rs);
        QCOMPARE(file_bytes(path), before);

        ScriptedPrompts prompts;
        QString slot = path;
        // open_log_database returns 1 for a refused file and shows one message. NotLogDatabase
        // says the file is not a Tobrin file; other refusals say it cannot be opened and add the
        // reason after a CR.
        QCOMPARE(open_log_database(session, slot, prompts), 1);
        const QString message =
            outcome == int(OpenOutcome::NotLogDatabase)
                ? path +
                      QStringLiteral("　はＴｏｂｒｉｎファイルではありません。\r確認して下さい。")
                : path + QStringLiteral("　を開くことができません。\r確認して下さい。") +
                      (reason ? QStringLiteral("\r") + result.reason : QString());
        QCOMPARE(prompts.texts(), QStringList(message));
        // Only a file that is not a log database is taken out of the caller's slot.
        QCOMPARE(slot.isEmpty(), outcome == int(OpenOutcome::NotLogDatabase));
        QCOMPARE(file_bytes(path), before);
        // file_bytes gives "<missing>" for an absent file, so neither a WAL nor a rollback journal
        // is left beside the refused file.
        QCOMPARE(file_bytes(path + "-wal"), QByteArray("<missing>"));
        QCOMPARE(file_bytes(path + "-journal"), QByteArray("<missing>"));
    }

    // The program keeps the rollback journal, so a closed archive is one file.
    void a_log_database_in_wal_mode_is_opened_with_the_rollback_journal() {
        TempFolder folder;
        const QString path = folder.copy_template();
        exec_sql(path, "PRAGMA journal_mode=WAL;");
        // Byte 18 of an SQLite header is the write version: 2 for WAL, 1 for the rollback journal.
        QCOMPARE(file_bytes(path).at(18), char(2));
        LogSession session;
        QCOMPARE(session.open(path).outcome, OpenOutcome::Opened);
        // query_text reads the mode through its own connection while the session is still open.
        QCOMPARE(query_text(path, "PRAGMA journal_mode"), QStringLiteral("delete"));
        session.close();
        QCOMPARE(file_bytes(path).at(18), char(1));
        QCOMPARE(file_bytes(path + "-wal"), QByteArray("<missing>"));
    }

    void bare_log_table_gets_its_two_indexes_once() {
        TempFolder folder;
        const QString path = folder.file("bare.mdb");
        exec_sql(path,
                 "CREATE TABLE \"ログ\" (\"ID\" INTEGER, \"bbs\" SMALLINT,"
                 " \"投稿日\" DATETIME);" +
                     format_and_names);
        LogSession session;
        OpenResult result = session.open(path);
        QCOMPARE(result.outcome, OpenOutcome::Opened);  // "bbs": letter case ignored
        QVERIFY(result.indexes_created);
        QStringList found;
        // Each index name gets "!" when the index is primary or unique; sorting makes the check
        // independent of order.
        for (const IndexInfo& index : session.log_db->indexes(QStringLiteral("ログ")))
            found << index.name + (index.primary || index.unique ? "!" : "");
        found.sort();
        QCOMPARE(found, QStringList({"ID!", "投稿日"}));
        session.close();

        // Reopening finds both indexes and makes nothing.
        result = session.open(path);
        QCOMPARE(result.outcome, OpenOutcome::Opened);
        QVERIFY(!result.indexes_created);
    }

    void format_names_show_a_blank_for_null() {
        TempFolder folder;
        const QString path = folder.copy_template();
        // The doubled quote in the SQL literal stores a single apostrophe.
        exec_sql(path, "INSERT INTO \"format\" (\"name\") VALUES (NULL), ('b''s board');");
        LogSession session;
        QCOMPARE(session.open(path).outcome, OpenOutcome::Opened);
        // The first name is the template's own format row, and the NULL name appears as one space.
        QCOMPARE(session.reload_format_names(), QStringList({"検索結果一覧", " ", "b's board"}));
        // A format added meanwhile appears at the next reload.
        exec_sql(path, "INSERT INTO \"format\" (\"name\") VALUES ('new');");
        QCOMPARE(session.reload_format_names().last(), QStringLiteral("new"));
        LogSession closed;
        // A session that never opened gives an empty list.
        QCOMPARE(closed.reload_format_names(), QStringList());
    }

    void reopened_base_set_drops_the_filter_and_takes_the_sort() {
        TempFolder folder;
        const QString path = folder.copy_template();
        // 番号 holds text, so sorting compares strings.
        exec_sql(path, "INSERT INTO \"ログ\" (\"番号\") VALUES ('2'), ('1'), ('3');");
        LogSession session;
        QCOMPARE(session.open(path).outcome, OpenOutcome::Opened);
        // The filter takes effect when a recordset is opened from log_rs, as the count of 1 shows.
        session.log_rs->set_filter(QStringLiteral("[番号] = '1'"));
        QCOMPARE(session.log_rs->open_recordset()->record_count(), qint64(1));
        // Reopening with a sort replaces the set: the filter is gone, all 3 rows come back, and
        // descending order puts "3" first.
        session.reopen_log_rs(QStringLiteral("[番号] Desc"));
        const auto displayed = session.log_rs->open_recordset();
        QCOMPARE(displayed->record_count(), qint64(3));
        QCOMPARE(displayed->value(QStringLiteral("番号")).toString(), QStringLiteral("3"));
    }
};

QTEST_GUILESS_MAIN(LogSessionTest)
#include "log_session_test.moc"
