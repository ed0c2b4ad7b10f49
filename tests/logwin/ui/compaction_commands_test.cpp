// "データの圧縮(&C)" and "データの修復(&R)" on a real Log window: the compacted file keeps the
// database's own name with the previous file beside it as ".BAK", the window shows every
// record of the same database afterwards, a damaged file gives up only what SQLite cannot
// read, and a compaction that fails leaves the database as it was and open.
#include "logwin/ui/compaction_commands.h"

#include <sqlite3.h>

#include <QDir>
#include <QLineEdit>
#include <QtTest>
#include <csignal>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

#include "db/database_compaction.h"
#include "log_window_fixture.h"
#include "platform/engine_error.h"
#include "platform/storage/recordset.h"
#include "platform/ui/data_control.h"
#include "search/ui/search_commands.h"
#include "support/sql_fixture.h"
#include "support/window_region.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

constexpr int message_count = 600;

const QString abort_line = QStringLiteral("\r\n処理を中断します。");

// Messages 1 … message_count with bodies of 400 bytes; every third one deleted again, so the
// file has free pages to give back.
void fill(const QString& path) {
    exec_sql(path, QStringLiteral(
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                       "%1) INSERT INTO ログ (ID, BBS, 題名, 投稿日, 内容) SELECT i, 1, 's' || i, "
                       "'1999-05-12 10:00:00', printf('body %d %.390c', i, 'x') FROM n; "
                       "DELETE FROM ログ WHERE ID % 3 = 0;")
                       .arg(message_count));
}

// The IDs SQLite can still find one by one in the file, with their bodies intact.
QList<int> readable_ids(const QString& path) {
    QList<int> ids;
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* lookup = nullptr;
    sqlite3_prepare_v2(db, "SELECT 内容 FROM ログ WHERE ID = ?", -1, &lookup, nullptr);
    for (int id = 1; id <= message_count; ++id) {
        sqlite3_bind_int(lookup, 1, id);
        if (sqlite3_step(lookup) == SQLITE_ROW &&
            QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(lookup, 0)))
                .startsWith(QByteArray("body ") + QByteArray::number(id) + ' '))
            ids << id;
        sqlite3_reset(lookup);
    }
    sqlite3_finalize(lookup);
    sqlite3_close(db);
    return ids;
}

QList<int> stored_ids(const QString& path) {
    QList<int> ids;
    const QString list =
        query_text(path, "SELECT group_concat(ID) FROM (SELECT ID FROM ログ ORDER BY ID)");
    for (const QString& id : list.split(u',', Qt::SkipEmptyParts)) ids << id.toInt();
    return ids;
}

// The files of the folder whose name ends in ".BAK", letter case ignored.
QStringList backups(const QString& folder) {
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*.BAK")});
    return dir.entryList(QDir::Files);
}

#ifdef Q_OS_UNIX
// No room: every file this process writes stops at `bytes`, as on a full file system. It
// holds for root too, where a folder without write permission stops nothing.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_before);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_before;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }

  private:
    rlimit m_before{};
    void (*m_handler)(int) = nullptr;
};
#endif

}  // namespace

class CompactionCommandsTest : public QObject {
    Q_OBJECT
  private slots:
    void init() { m_fixture = std::make_unique<WindowFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void compaction_keeps_the_name_and_one_backup_data();
    void compaction_keeps_the_name_and_one_backup();
    void repair_keeps_every_readable_row_and_the_damaged_original();
    void a_failed_compaction_leaves_the_database_as_it_was_and_open();
    void nothing_happens_without_a_database();

  private:
    // Opens the window on a filled database of the data folder named name.
    QString open_on(const QString& name) {
        const QString path = m_fixture->make_database(name);
        fill(path);
        m_fixture->state.setting_rec.history[0] = path;
        m_fixture->open();
        // The search reset that follows the command is the search's.
        install_search_commands(log());
        return path;
    }
    LogWindow& log() { return m_fixture->log(); }
    QString count_text() { return m_fixture->control<QLineEdit>("CountText")->text(); }
    // Shows only the records of one subject, as a search does.
    void filter_to_one_record() {
        log().session().log_rs->set_filter(QStringLiteral("[題名] = 's1'"));
        log().window_state().set_current_sort(QStringLiteral("[ID]"));
        log().document().show_displayed_set();
        log().document().update_record_count();
        QCOMPARE(region<DataControl>(log()).recordset()->record_count(), 1);
    }
    // The window shows the database at path, every record, no filter.
    void verify_shows_everything_of(const QString& path, int records) {
        QCOMPARE(log().session().path(), path);
        QCOMPARE(region<DataControl>(log()).database_name(), path);
        QCOMPARE(log().session().log_rs->filter(), QString());
        QCOMPARE(log().window_state().current_sort(), QString());
        QCOMPARE(region<DataControl>(log()).recordset()->record_count(), records);
        QCOMPARE(log().window_state().record_count(), records);
        QCOMPARE(count_text(), QStringLiteral("1/%1").arg(records));
    }

    std::unique_ptr<WindowFixture> m_fixture;
};

void CompactionCommandsTest::compaction_keeps_the_name_and_one_backup_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("backup");
    QTest::newRow("log.mdb") << "log.mdb"
                             << "log.BAK";
    QTest::newRow("capital extension") << "Board.MDB"
                                       << "Board.BAK";
}

// Run twice: one ".BAK" holding the state before the second run, the database under its
// own name, smaller, all its records shown; the stand-by database made again when missing.
void CompactionCommandsTest::compaction_keeps_the_name_and_one_backup() {
    QFETCH(QString, name);
    QFETCH(QString, backup);
    const QString path = open_on(name);
    const QString folder = m_fixture->state.setting_rec.DataHld;
    const QList<int> ids = stored_ids(path);
    QCOMPARE(ids.size(), message_count * 2 / 3);
    const qint64 size_before = QFileInfo(path).size();
    filter_to_one_record();

    m_fixture->action(Command::menu_datCOMP)->trigger();
    QCOMPARE(m_fixture->prompts.texts(), QStringList());
    QVERIFY(QFileInfo(path).size() < size_before * 3 / 4);
    QCOMPARE(stored_ids(path), ids);
    QCOMPARE(query_text(path, "PRAGMA integrity_check"), QStringLiteral("ok"));
    verify_shows_everything_of(path, ids.size());
    QVERIFY(QFile::exists(standby_database_path()));

    // Between the runs a message is added and the stand-by database is gone.
    exec_sql(path, "INSERT INTO ログ (題名) VALUES ('between')");
    QVERIFY(QFile::remove(standby_database_path()));
    const QByteArray before_second = file_bytes(path);
    filter_to_one_record();

    m_fixture->action(Command::menu_datCOMP)->trigger();
    QCOMPARE(m_fixture->prompts.texts(), QStringList());
    QCOMPARE(backups(folder), QStringList(backup));
    QCOMPARE(file_bytes(folder + backup), before_second);
    QCOMPARE(QDir(folder).entryList({QFileInfo(name).completeBaseName() + "*"}, QDir::Files),
             QStringList({backup, name}));
    QCOMPARE(query_number(path, "SELECT count(*) FROM ログ"), ids.size() + 1);
    verify_shows_everything_of(path, ids.size() + 1);
    QVERIFY(QFile::exists(standby_database_path()));
    QCOMPARE(query_number(standby_database_path(), "SELECT count(*) FROM 名称"), 7);
}

// A leaf page of ログ overwritten while the window has the file open: the repair keeps
// exactly the rows SQLite can still find, the ".BAK" is the damaged file byte for byte.
void CompactionCommandsTest::repair_keeps_every_readable_row_and_the_damaged_original() {
    const QString path = open_on(QStringLiteral("log.mdb"));
    const int page_size = int(query_number(path, "PRAGMA page_size"));
    const QStringList leaves =
        query_text(path,
                   "SELECT group_concat(pageno) FROM dbstat WHERE name = 'ログ' AND "
                   "pagetype = 'leaf'")
            .split(u',');
    QVERIFY(leaves.size() > 4);
    QByteArray damaged = file_bytes(path);
    damaged.replace(qint64(leaves[leaves.size() / 2].toInt() - 1) * page_size, page_size,
                    QByteArray(page_size, '\xA5'));
    write_file(path, damaged);
    const QList<int> readable = readable_ids(path);
    QVERIFY(readable.size() < message_count * 2 / 3);
    QVERIFY(readable.size() > message_count / 2);

    m_fixture->action(Command::menu_datRECOV)->trigger();
    const QStringList texts = m_fixture->prompts.texts();
    QCOMPARE(texts.size(), 1);
    QVERIFY2(texts.first().contains(QStringLiteral("失われました")), qPrintable(texts.first()));
    QCOMPARE(stored_ids(path), readable);
    QCOMPARE(query_text(path, "PRAGMA integrity_check"), QStringLiteral("ok"));
    QCOMPARE(file_bytes(m_fixture->data_file("log.BAK")), damaged);
    verify_shows_everything_of(path, readable.size());

    // A sound file is only compacted: no message, nothing lost.
    m_fixture->prompts.prompts.clear();
    m_fixture->action(Command::menu_datRECOV)->trigger();
    QCOMPARE(m_fixture->prompts.texts(), QStringList());
    QCOMPARE(stored_ids(path), readable);
}

void CompactionCommandsTest::a_failed_compaction_leaves_the_database_as_it_was_and_open() {
#ifndef Q_OS_UNIX
    QSKIP("the file size limit is a Unix facility");
#else
    const QString path = open_on(QStringLiteral("log.mdb"));
    const QByteArray before = file_bytes(path);
    QVERIFY(before.size() > 128 * 1024);
    {
        const FileSizeLimit no_room(64 * 1024);
        m_fixture->action(Command::menu_datCOMP)->trigger();
    }
    const QStringList texts = m_fixture->prompts.texts();
    QCOMPARE(texts.size(), 1);
    // The engine's words for the write that did not fit, then the abort line.
    QVERIFY2(texts.first().startsWith(error_description(error_number::disk_error)),
             qPrintable(texts.first()));
    QVERIFY(texts.first().endsWith(abort_line));
    QCOMPARE(file_bytes(path), before);
    QCOMPARE(backups(m_fixture->state.setting_rec.DataHld), QStringList());
    QVERIFY(!QFile::exists(m_fixture->data_file("logNEW.mdb")));
    verify_shows_everything_of(path, message_count * 2 / 3);
#endif
}

void CompactionCommandsTest::nothing_happens_without_a_database() {
    open_on(QStringLiteral("log.mdb"));
    log().close_database();
    m_fixture->state.current_db_index = -1;
    m_fixture->action(Command::menu_datCOMP)->trigger();
    m_fixture->action(Command::menu_datRECOV)->trigger();
    QCOMPARE(m_fixture->prompts.texts(), QStringList());
    QVERIFY(!QFile::exists(standby_database_path()));
    QVERIFY(!log().session().is_open());
}

QTEST_MAIN(CompactionCommandsTest)
#include "compaction_commands_test.moc"
