// The naming rules of the open database: the main window's caption, the name relative to
// the data folder, the data-folder test of the opening at start and the extension test.
#include "db/database_caption.h"

#include <QtTest>

using namespace tobrin;

class DatabaseCaptionTest : public QObject {
    Q_OBJECT
  private slots:
    // With no argument the prefix is "Tobrin "; a text with no bracket comes back with two spaces
    // added, as the second comparison expects.
    void prefix_is_cut_before_the_first_bracket() {
        QCOMPARE(caption_prefix(), QStringLiteral("Tobrin "));
        QCOMPARE(caption_prefix(QStringLiteral("Tobrin")), QStringLiteral("Tobrin  "));
    }

    void caption_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("data_folder");
        QTest::addColumn<QString>("caption");
        // The caption has the form "Tobrin [ name ] ", where the name is relative to the data
        // folder and loses its extension.
        QTest::newRow("default database") << "/home/u/tobrin/data/log.mdb"
                                          << "/home/u/tobrin/data/"
                                          << "Tobrin [ log ] ";
        // The folder comparison and the extension test both ignore letter case, while the name
        // keeps its own case.
        QTest::newRow("data folder in other letter case") << "/HOME/U/Data/Mail.MDB"
                                                          << "/home/u/data/"
                                                          << "Tobrin [ Mail ] ";
        // A database in a subfolder keeps the subfolder and a forward slash, here "old/x".
        QTest::newRow("subfolder keeps its part") << "/d/data/old/x.mdb"
                                                  << "/d/data/"
                                                  << "Tobrin [ old/x ] ";
        // Outside the data folder the whole path is shown, with only the extension removed.
        QTest::newRow("outside: whole path without extension") << "/e/x/y.mdb"
                                                               << "/d/data/"
                                                               << "Tobrin [ /e/x/y ] ";
        // An empty path leaves two spaces between the brackets.
        QTest::newRow("no database") << ""
                                     << "/d/data/"
                                     << "Tobrin [  ] ";
    }
    void caption() {
        QFETCH(QString, path);
        QFETCH(QString, data_folder);
        QFETCH(QString, caption);
        QCOMPARE(main_window_caption(path, data_folder), caption);
    }

    // QtTest pairs a data function with its test through the "_data" suffix, so these rows feed
    // lies_directly_in.
    void lies_directly_in_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("direct");
        // The data folder is "/d/data/".
        QTest::newRow("in the folder") << "/d/data/log.mdb" << true;
        QTest::newRow("letter case ignored") << "/D/DATA/log.mdb" << true;
        QTest::newRow("subfolder") << "/d/data/sub/log.mdb" << false;
        QTest::newRow("outside") << "/e/log.mdb" << false;
        // A plain prefix check without the separator would accept this path, but it must be
        // refused.
        QTest::newRow("sibling folder sharing the start") << "/d/data2/log.mdb" << false;
        QTest::newRow("empty") << "" << false;
    }
    void lies_directly_in() {
        QFETCH(QString, path);
        QFETCH(bool, direct);
        // The name is qualified because the slot of the same name hides the free function inside
        // the class.
        QCOMPARE(tobrin::lies_directly_in(path, QStringLiteral("/d/data/")), direct);
    }

    void extension_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("database");
        QTest::newRow("lower case") << "/d/a.mdb" << true;
        QTest::newRow("capitals") << "/d/A.MDB" << true;
        QTest::newRow("other extension") << "/d/a.txt" << false;
        // Only an exact ".mdb" ending counts, in any letter case; "mdb" alone has no dot and is
        // refused.
        QTest::newRow("longer extension") << "/d/a.mdbx" << false;
        QTest::newRow("too short") << "mdb" << false;
    }
    void extension() {
        QFETCH(QString, path);
        QFETCH(bool, database);
        QCOMPARE(has_database_extension(path), database);
    }

    // The file name log.mdb is joined with exactly one separator, whether or not the folder ends
    // in one.
    void default_database_path_joins_with_one_separator() {
        QCOMPARE(default_database_path(QStringLiteral("/d/data/")),
                 QStringLiteral("/d/data/log.mdb"));
        QCOMPARE(default_database_path(QStringLiteral("/d/data")),
                 QStringLiteral("/d/data/log.mdb"));
    }
};

QTEST_GUILESS_MAIN(DatabaseCaptionTest)
#include "database_caption_test.moc"
