// Damaged old-format files given to tobrin-cli convert: the reading library meets a cut or
// overwritten file without crashing the command, which tells why and exits 1; the old file
// keeps every byte and no new file is left behind.
#include <QtTest>

#include "support/cli_run.h"
#include "support/sql_fixture.h"
#include "support/temp_database.h"

using namespace tobrin::test;

class DamagedJetTest : public QObject {
    Q_OBJECT

  private slots:
    void damaged_old_file_is_refused_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("damage");
        for (const char* fixture : {"testV1997.mdb", "test2V2000.mdb"})
            for (const char* damage : {"cut after its first page", "cut in the middle",
                                       "a page overwritten", "every page after the first zeroed"})
                QTest::addRow("%s, %s", fixture, damage) << fixture << damage;
    }

    void damaged_old_file_is_refused() {
        QFETCH(QString, fixture);
        QFETCH(QString, damage);
        QByteArray bytes = file_bytes(QStringLiteral(TOBRIN_FIXTURES_DIR "/jet/") + fixture);
        // Jet 3 pages hold 2 KB, Jet 4 pages 4 KB; the first page is the file's header.
        const qsizetype page = fixture.startsWith("test2V2000") ? 4096 : 2048;
        if (damage == "cut after its first page") bytes.truncate(page);
        if (damage == "cut in the middle") bytes.truncate(bytes.size() / 2);
        if (damage == "a page overwritten")
            bytes.replace(bytes.size() / page / 2 * page, page, QByteArray(page, '\xA5'));
        if (damage == "every page after the first zeroed")
            bytes.replace(page, bytes.size() - page, QByteArray(bytes.size() - page, '\0'));

        AppFolder folder;
        const QString old_path = folder.file("old.mdb");
        write_file(old_path, bytes);
        const QString new_path = folder.file("new.mdb");
        const CliRun run = run_cli({"convert", old_path, new_path}, {.home = folder.path()});
        QCOMPARE(run.exit_code, 1);
        QVERIFY(!run.err.isEmpty());
        QVERIFY(!QFile::exists(new_path));
        QCOMPARE(file_bytes(old_path), bytes);
    }
};

QTEST_GUILESS_MAIN(DamagedJetTest)
#include "damaged_jet_test.moc"
