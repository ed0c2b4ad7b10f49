// tobrin-cli convert OLD NEW: what is refused before anything is written. The conversion of
// a log database itself is tested on rows held in memory (tests/jet).
#include <QFile>
#include <QtTest>

#include "support/cli_run.h"
#include "support/sql_fixture.h"
#include "support/temp_database.h"

using namespace tobrin::test;

class CliConvertTest : public QObject {
    Q_OBJECT

  private slots:
    // A Jet file that holds other tables: the message names what a log database has; the
    // old file keeps every byte and no new file is made.
    void a_jet_file_that_is_not_a_log_database() {
        AppFolder folder;
        const QString old_path = folder.file("old.mdb");
        QVERIFY(QFile::copy(QStringLiteral(TOBRIN_FIXTURES_DIR "/jet/testV1997.mdb"), old_path));
        const QByteArray before = file_bytes(old_path);
        const QString new_path = folder.file("new.mdb");
        const CliRun run = run_cli({"convert", old_path, new_path}, {.home = folder.path()});
        QCOMPARE(run.exit_code, 1);
        QCOMPARE(run.err_text(),
                 QStringLiteral("旧形式のログのデータベースではありません。ありません: "
                                "テーブル ログ、テーブル format\n"));
        QVERIFY(run.out.isEmpty());
        QVERIFY(!QFile::exists(new_path));
        QCOMPARE(file_bytes(old_path), before);
    }

    void files_that_are_not_jet_databases_data() {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("error");
        QTest::newRow("missing") << false << "エラー 3024: ";
        QTest::newRow("a database of ours") << true << "エラー 3049: ";
    }
    void files_that_are_not_jet_databases() {
        QFETCH(bool, exists);
        QFETCH(QString, error);
        AppFolder folder;
        const QString old_path =
            exists ? folder.copy_template("ours.mdb") : folder.file("none.mdb");
        const QString new_path = folder.file("new.mdb");
        const CliRun run = run_cli({"convert", old_path, new_path}, {.home = folder.path()});
        QCOMPARE(run.exit_code, 1);
        QVERIFY2(run.err_text().startsWith(error), run.err.constData());
        QVERIFY(!QFile::exists(new_path));
    }

    void usage_errors_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no files") << QStringList{"convert"};
        QTest::newRow("one file") << QStringList{"convert", "old.mdb"};
        QTest::newRow("three files") << QStringList{"convert", "a.mdb", "b.mdb", "c.mdb"};
        QTest::newRow("an option") << QStringList{"convert", "--force", "b.mdb"};
    }
    void usage_errors() {
        QFETCH(QStringList, args);
        const CliRun run = run_cli(args);
        QCOMPARE(run.exit_code, 2);
        QVERIFY2(run.err_text().startsWith("usage: tobrin-cli convert"), run.err.constData());
    }
};

QTEST_GUILESS_MAIN(CliConvertTest)
#include "cli_convert_test.moc"
