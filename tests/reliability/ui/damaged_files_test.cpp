// Damaged and foreign files met on every way a database is opened — at start, from the
// history, from the open panel (the folder tree calls the same switch), as the target of a
// move and, for a file that opens, by the compaction: each is told, the program keeps a
// database open, and the file keeps every byte.
#include <QtTest>
#include <optional>

#include "logwin/ui/history_menu.h"
#include "logwin/ui/log_window_fixture.h"
#include "logwin/ui/open_panel.h"
#include "maint/record_transfer.h"
#include "platform/ui/data_control.h"
#include "support/permission_bits.h"
#include "support/recording_progress.h"
#include "support/sql_fixture.h"
#include "support/window_region.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

const QString damaged_name = QStringLiteral("damaged.mdb");

// A log database holding enough messages to span many pages.
void write_filled_database(const QString& path) {
    QFile::copy(QStringLiteral(TOBRIN_TEMPLATE_PATH), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    exec_sql(path,
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
             "INSERT INTO \"ログ\" (\"BBS\", \"題名\", \"投稿者\", \"投稿日\", \"内容\") "
             "SELECT 1, printf('s%05d', i), 'p', datetime('2000-01-01', '+' || i || ' minutes'), "
             "hex(randomblob(300)) FROM n");
}

// Makes the damaged file of the given kind at path.
void make_damaged(const QString& kind, const QString& path) {
    if (kind == "zero-length") {
        write_file(path, QByteArray());
    } else if (kind == "text file") {
        write_file(path, QByteArray("#1 yamada 98/04/01\r\nSubject: not a database\r\n"));
    } else if (kind == "another program's SQLite") {
        exec_sql(path, "CREATE TABLE notes (a, b); INSERT INTO notes VALUES (1, 2);");
    } else if (kind == "truncated in the middle") {
        write_filled_database(path);
        const QByteArray bytes = file_bytes(path);
        write_file(path, bytes.left(bytes.size() / 2));
    } else if (kind == "a damaged page") {
        write_filled_database(path);
        QByteArray bytes = file_bytes(path);
        const qsizetype page = 4096, middle = bytes.size() / page / 2 * page;
        bytes.replace(middle, page, QByteArray(page, '\xA5'));
        write_file(path, bytes);
    } else if (kind == "without read permission") {
        write_filled_database(path);
        QFile::setPermissions(path, QFile::WriteOwner);
    } else if (kind == "a folder named .mdb") {
        QVERIFY(QDir().mkpath(path));
    }
}

}  // namespace

class DamagedFilesTest : public QObject {
    Q_OBJECT

  private slots:
    void damaged_file_is_told_and_kept_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("way");
        for (const char* kind :
             {"zero-length", "text file", "another program's SQLite", "truncated in the middle",
              "a damaged page", "without read permission", "a folder named .mdb"})
            for (const char* way : {"start", "history", "open panel", "move target"})
                QTest::addRow("%s, %s", kind, way) << kind << way;
    }

    void damaged_file_is_told_and_kept() {
        QFETCH(QString, kind);
        QFETCH(QString, way);
        WindowFixture f;
        const QString good = f.make_database(QStringLiteral("good.mdb"));
        const QString damaged = f.data_file(damaged_name);
        make_damaged(kind, damaged);
        const QByteArray before = file_bytes(damaged);
        // The superuser, too, meets the missing read permission from here on.
        std::optional<PermissionBitsInForce> permissions;
        if (kind == "without read permission") {
            permissions.emplace();
            QFile probe(damaged);
            QVERIFY2(!probe.open(QIODevice::ReadOnly), "the file without read permission reads");
        }

        if (way == "start") {
            f.state.setting_rec.history[0] = damaged;
            f.state.setting_rec.history[1] = good;
            f.open();
        } else {
            f.state.setting_rec.history[0] = good;
            f.state.setting_rec.history[1] = damaged;
            f.open();
            QVERIFY(f.prompts.texts().isEmpty());
            if (way == "history") {
                f.log().findChild<HistoryMenu*>()->entry(2)->trigger();
            } else if (way == "open panel") {
                emit f.log().findChild<OpenPanel*>()->database_chosen(damaged);
            } else {
                exec_sql(good,
                         "INSERT INTO \"ログ\" (\"BBS\", \"題名\", \"投稿日\") "
                         "VALUES (1, 'moved', '2000-01-01 00:00:00')");
                LogSession& session = f.log().session();
                session.reopen_log_rs(QString());
                const auto displayed = session.log_rs->open_recordset();
                displayed->move_first();
                RecordingProgress progress;
                MaintContext context{*session.log_db, *session.log_rs, f.prompts, progress};
                const MoveOutcome outcome = move_records(context, *session.format_rs, *displayed,
                                                         {displayed->bookmark()}, damaged, "");
                QVERIFY(!outcome.ran);
                QCOMPARE(query_number(good, "SELECT count(*) FROM \"ログ\""), 1);
            }
        }

        if (kind == "a damaged page" && way != "move target") {
            // Opening reads only the file's first pages, so that an archive of a million
            // messages opens at once: the damage is told where the user's reading meets it.
            QCOMPARE(region<DataControl>(f.log()).database_name(), damaged);
            QVERIFY(f.prompts.texts().isEmpty());
            DataControl& data = region<DataControl>(f.log());
            for (int n = 0; n < 3000 && f.prompts.texts().isEmpty(); ++n) data.move_next();
            QVERIFY(!f.prompts.texts().isEmpty());
            // Reading, not saving, met the damage: the box says so.
            QVERIFY2(f.prompts.texts()[0].startsWith("レコードを読み込めませんでした。") &&
                         f.prompts.texts()[0].contains("ファイルが壊れています"),
                     qPrintable(f.prompts.texts()[0]));
        }
        QVERIFY2(!f.prompts.texts().isEmpty(), "nothing was told");
        if (kind != "a damaged page" || way == "move target")
            QCOMPARE(region<DataControl>(f.log()).database_name(), good);
        QVERIFY(f.log().session().is_open());
        permissions.reset();
        QCOMPARE(file_bytes(damaged), before);
    }

    // A file whose damage lies beyond what opening reads opens; compacting it is refused
    // and the file stays as it was, under its own name.
    void compaction_of_a_damaged_file_keeps_it() {
        WindowFixture f;
        const QString damaged = f.data_file(damaged_name);
        make_damaged("a damaged page", damaged);
        const QByteArray before = file_bytes(damaged);
        f.state.setting_rec.history[0] = damaged;
        f.open();
        QCOMPARE(region<DataControl>(f.log()).database_name(), damaged);

        f.action(Command::menu_datCOMP)->trigger();

        QVERIFY2(!f.prompts.texts().isEmpty(), "nothing was told");
        QCOMPARE(file_bytes(damaged), before);
        QVERIFY(!QFile::exists(damaged.chopped(4) + ".BAK"));
    }
};

QTEST_MAIN(DamagedFilesTest)
#include "damaged_files_test.moc"
