/*
 * Tests how the application's folders are chosen and how file paths are built from them.
 * decide_app_folders runs against a temporary tree of installed, build and bare layouts plus a
 * temporary data home, and app_path maps each AppPart below the shipped or the user folder.
 * TOBRIN_HOME is set by one test and cleared after every test function by cleanup(). Smaller tests
 * cover with_trailing_separator and the file and path existence checks.
 */
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Registers AppPart so a QTest data column can hold it.
Q_DECLARE_METATYPE(tobrin::AppPart)

using namespace tobrin;

class PathsTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanup();
    void app_folders_decided_data();
    void app_folders_decided();
    void parts_among_folders_data();
    void parts_among_folders();
    void environment_names_the_application_folder();
    void test_program_keeps_its_own_folder();
    void trailing_separator_data();
    void trailing_separator();
    void existence();
};

namespace {

// Expected paths pass through native separators, so the comparisons match on platforms using
// either slash.
QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// A prefix as an installation leaves it (bin/ beside share/tobrin/) and a build folder (the
// program beside Log.org), below one temporary folder.
struct Layouts {
    // All layouts live under one QTemporaryDir, so the whole tree is removed when a Layouts object
    // goes out of scope.
    QTemporaryDir root;
    Layouts() {
        QDir dir(root.path());
        dir.mkpath("usr/bin");
        dir.mkpath("usr/share/tobrin");
        dir.mkpath("build");
        // Opening the file for writing creates the empty Log.org that marks a build folder; the
        // temporary QFile closes at the end of the statement.
        QFile(dir.filePath("build/Log.org")).open(QIODevice::WriteOnly);
        // both/ has an installed share folder and also a Log.org beside the program, so the two
        // rules compete; bare/ has neither.
        dir.mkpath("both/bin");
        dir.mkpath("both/share/tobrin");
        QFile(dir.filePath("both/bin/Log.org")).open(QIODevice::WriteOnly);
        dir.mkpath("bare/bin");
    }
    // Joins a relative path under the root and converts it to native separators, the same form the
    // decided folders are compared in.
    QString at(const QString& relative) const { return native(root.path() + "/" + relative); }
};

}  // namespace

// Clears TOBRIN_HOME after every test function, so a value set in one cannot reach the next.
void PathsTest::cleanup() { qunsetenv("TOBRIN_HOME"); }

void PathsTest::app_folders_decided_data() {
    QTest::addColumn<QString>("tobrin_home");
    QTest::addColumn<QString>("program");  // the program's folder below the layouts
    QTest::addColumn<QString>("shipped");  // expected, below the layouts ("" = tobrin_home)
    QTest::addColumn<QString>("user");     // expected: below the layouts, or "DATA/..."

    QTest::newRow("installed: shipped beside bin, the user's below the data home")
        << ""
        << "usr/bin"
        << "usr/share/tobrin/"
        << "DATA/tobrin/";
    QTest::newRow("build folder: the program beside Log.org holds everything") << ""
                                                                               << "build"
                                                                               << "build/"
                                                                               << "build/";
    QTest::newRow("Log.org beside the program wins over an installed layout") << ""
                                                                              << "both/bin"
                                                                              << "both/bin/"
                                                                              << "both/bin/";
    QTest::newRow("neither: the program's own folder") << ""
                                                       << "bare/bin"
                                                       << "bare/bin/"
                                                       << "bare/bin/";
    // An empty expected cell stands for the TOBRIN_HOME folder itself, /opt/tobrin/ with its
    // separator.
    QTest::newRow("TOBRIN_HOME wins over an installed layout") << "/opt/tobrin"
                                                               << "usr/bin"
                                                               << ""
                                                               << "";
    QTest::newRow("TOBRIN_HOME with its separator") << "/opt/tobrin/"
                                                    << "build"
                                                    << ""
                                                    << "";
}

void PathsTest::app_folders_decided() {
    QFETCH(QString, tobrin_home);
    QFETCH(QString, program);
    QFETCH(QString, shipped);
    QFETCH(QString, user);
    const Layouts layouts;
    QTemporaryDir data_home;
    // Turns an expected cell into a full path: empty means /opt/tobrin/, and a DATA/ prefix is
    // replaced by the temporary data home, so "DATA/tobrin/" becomes data_home + "/tobrin/".
    // Anything else lies below the layouts.
    const auto expected = [&](const QString& relative) {
        if (relative.isEmpty()) return native("/opt/tobrin/");
        if (relative.startsWith("DATA/")) return native(data_home.path() + relative.mid(4));
        return layouts.at(relative);
    };
    const AppFolders folders =
        decide_app_folders(tobrin_home, layouts.at(program), "../share/tobrin", data_home.path());
    QCOMPARE(folders.shipped, expected(shipped));
    QCOMPARE(folders.user, expected(user));
}

void PathsTest::parts_among_folders_data() {
    QTest::addColumn<AppPart>("part");
    QTest::addColumn<QString>("path");
    const QString sep = path_separator();
    // The template and read-me come from the shipped folder; settings, options, the stand-by
    // database and the two folders come from the user folder, and the folder parts end in a
    // separator.
    QTest::newRow("template") << AppPart::Template << "/usr/share/tobrin/Log.org";
    QTest::newRow("readme") << AppPart::ReadMe << "/usr/share/tobrin/ReadMe.txt";
    QTest::newRow("settings") << AppPart::SettingsFile << "/home/u/.local/share/tobrin/tobrin.ini";
    QTest::newRow("options") << AppPart::OptionsFile << "/home/u/.local/share/tobrin/tobrin2.ini";
    QTest::newRow("stand-by") << AppPart::StandbyDatabase
                              << "/home/u/.local/share/tobrin/rec_m78.mdb";
    QTest::newRow("data") << AppPart::DataFolder << "/home/u/.local/share/tobrin/data/";
    QTest::newRow("transfer") << AppPart::TransferFolder << "/home/u/.local/share/tobrin/loghld/";
}

void PathsTest::parts_among_folders() {
    QFETCH(AppPart, part);
    QFETCH(QString, path);
    const AppFolders installed{native("/usr/share/tobrin/"),
                               native("/home/u/.local/share/tobrin/")};
    QCOMPARE(app_path(part, installed), native(path));
}

void PathsTest::environment_names_the_application_folder() {
    qputenv("TOBRIN_HOME", native("/opt/tobrin").toLocal8Bit());
    // app_folders reads the environment itself: the value is given back with a separator added and
    // serves as both folders.
    QCOMPARE(app_folders(), AppFolders::single(native("/opt/tobrin/")));
    QCOMPARE(app_path(AppPart::Template), native("/opt/tobrin/Log.org"));
    QCOMPARE(app_path(AppPart::DataFolder), native("/opt/tobrin/data/"));
}

// A test program lies below the build folder, where neither Log.org nor an installed layout
// is: its own folder stays the application folder, so no test writes into the user's home.
void PathsTest::test_program_keeps_its_own_folder() {
    qunsetenv("TOBRIN_HOME");
    // With TOBRIN_HOME unset, the expected single folder is the test binary's own directory plus a
    // separator.
    const QString expected = native(QCoreApplication::applicationDirPath()) + path_separator();
    QCOMPARE(app_folders(), AppFolders::single(expected));
}

void PathsTest::trailing_separator_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    const QString sep = path_separator();
    QTest::newRow("added") << "data"
                           << "data" + sep;
    // An existing separator, a forward slash included, is not doubled, and an empty path gets
    // none.
    QTest::newRow("kept") << "data" + sep << "data" + sep;
    QTest::newRow("slash kept") << "data/"
                                << "data/";
    QTest::newRow("root kept") << sep << sep;
    QTest::newRow("empty stays empty") << ""
                                       << "";
}

void PathsTest::trailing_separator() {
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(with_trailing_separator(path), expected);
}

void PathsTest::existence() {
    QTemporaryDir dir;
    const QString file = dir.filePath("log.mdb");
    QVERIFY(!file_exists(file));
    QVERIFY(!path_exists(file));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QVERIFY(file_exists(file));
    QVERIFY(path_exists(file));
    // file_exists is false for a folder while path_exists is true, and both are false for an empty
    // path.
    QVERIFY(!file_exists(dir.path()));  // a folder is not a file
    QVERIFY(path_exists(dir.path()));
    QVERIFY(!file_exists(QString()));
    QVERIFY(!path_exists(QString()));
}

QTEST_GUILESS_MAIN(PathsTest)
#include "paths_test.moc"
