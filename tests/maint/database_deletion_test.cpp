// Deleting a database file: the open one is refused, another goes with its journal.
#include "maint/database_deletion.h"

#include <QtTest>

#include "support/sql_fixture.h"
#include "support/temp_database.h"

using namespace tobrin;
using namespace tobrin::test;

class DatabaseDeletionTest : public QObject {
    Q_OBJECT

  private slots:
    void delete_files() {
        TempFolder folder;
        const QString open = folder.copy_template("log.mdb");
        const QString other = folder.copy_template("old.mdb");
        write_file(other + "-journal", "left behind");

        // The open database, also named through another path.
        QVERIFY(!delete_database_file(open, open));
        QVERIFY(!delete_database_file(folder.path() + "/./log.mdb", open));
        QVERIFY(QFile::exists(open));

        QVERIFY(delete_database_file(other, open));
        QVERIFY(!QFile::exists(other));
        QVERIFY(!QFile::exists(other + "-journal"));
        QVERIFY(!delete_database_file(other, open));  // gone already
        QVERIFY(delete_database_file(open, QString()));
    }

    void message() {
        QCOMPARE(cannot_delete_database_message("log"),
                 "log　を削除することができません。\r\n\r\n"
                 "使用中のデータは削除することはできません。");
    }
};

QTEST_GUILESS_MAIN(DatabaseDeletionTest)
#include "database_deletion_test.moc"
