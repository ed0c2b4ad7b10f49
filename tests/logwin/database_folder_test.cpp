// The databases of the data folder as the tree and the open panel list them, and what the
// new-database command keeps of a typed name.
#include "logwin/database_folder.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include "support/temp_database.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {
void touch(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}
}  // namespace

class DatabaseFolderTest : public QObject {
    Q_OBJECT
  private slots:
    // Names in text comparison order (letter case ignored), the extension matched in any
    // case and cut whatever its case; other files, folders and hidden files are left out.
    void lists_databases_sorted_by_name() {
        TempFolder folder;
        for (const char* name :
             {"c.mdb", "a.mdb", "B.mdb", "d.MDB", "notes.txt", "mdb", ".hidden.mdb"})
            touch(folder.file(QString::fromUtf8(name)));
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder.mdb")));

        QStringList names;
        QStringList files;
        for (const DatabaseFile& file : list_databases(folder.path() + QDir::separator())) {
            names << file.name;
            files << file.file_name;
        }
        QCOMPARE(names, (QStringList{"a", "B", "c", "d"}));
        QCOMPARE(files, (QStringList{"a.mdb", "B.mdb", "c.mdb", "d.MDB"}));
    }

    void missing_folder_lists_nothing() {
        TempFolder folder;
        QVERIFY(list_databases(folder.file(QStringLiteral("missing/"))).empty());
        QVERIFY(list_databases(QString()).empty());
    }

    void new_database_name_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "new"
                               << "new";
        QTest::newRow("extension") << "new.mdb"
                                   << "new";
        QTest::newRow("two dots") << "a.b.mdb"
                                  << "a";
        QTest::newRow("backslash folders") << "C:\\x\\y\\new.mdb"
                                           << "new";
        QTest::newRow("slash folders") << "/home/u/new.mdb"
                                       << "new";
        QTest::newRow("mixed folders") << "a/b\\c/new"
                                       << "new";
        QTest::newRow("climbing out") << "../../etc/passwd"
                                      << "";
        QTest::newRow("dot in a folder") << "x.y/new.mdb"
                                         << "x";
        QTest::newRow("extension only") << ".mdb"
                                        << "";
        QTest::newRow("folder only") << "sub\\"
                                     << "";
        QTest::newRow("Japanese") << "ログ２.mdb"
                                  << "ログ２";
    }
    void new_database_name() {
        QFETCH(QString, answer);
        QFETCH(QString, name);
        QCOMPARE(tobrin::new_database_name(answer), name);
    }

    // "Log.MDB" is the database "log": creating "log" again must be refused.
    void existing_database_ignores_letter_case() {
        TempFolder folder;
        touch(folder.file(QStringLiteral("Log.MDB")));
        const QString path = folder.path() + QDir::separator();
        QCOMPARE(existing_database_file(path, QStringLiteral("log")), QStringLiteral("Log.MDB"));
        QCOMPARE(existing_database_file(path, QStringLiteral("LOG")), QStringLiteral("Log.MDB"));
        QCOMPARE(existing_database_file(path, QStringLiteral("lo")), QString());
    }
};

QTEST_GUILESS_MAIN(DatabaseFolderTest)
#include "database_folder_test.moc"
