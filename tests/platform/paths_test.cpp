#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tobrin;

class PathsTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanup();
    void app_folder_from_environment_data();
    void app_folder_from_environment();
    void app_folder_defaults_to_executable_folder();
    void trailing_separator_data();
    void trailing_separator();
    void existence();
};

void PathsTest::cleanup() { qunsetenv("TOBRIN_HOME"); }

void PathsTest::app_folder_from_environment_data() {
    QTest::addColumn<QString>("home");
    const QString sep = path_separator();
    QTest::newRow("without separator") << QDir::toNativeSeparators("/opt/tobrin");
    QTest::newRow("with separator") << QDir::toNativeSeparators("/opt/tobrin") + sep;
}

void PathsTest::app_folder_from_environment() {
    QFETCH(QString, home);
    qputenv("TOBRIN_HOME", home.toLocal8Bit());
    const QString expected = QDir::toNativeSeparators("/opt/tobrin/");
    QCOMPARE(app_folder(), expected);
    QCOMPARE(app_file(QStringLiteral("Log.org")), expected + "Log.org");
}

void PathsTest::app_folder_defaults_to_executable_folder() {
    qunsetenv("TOBRIN_HOME");
    const QString expected =
        QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) + path_separator();
    QCOMPARE(app_folder(), expected);
}

void PathsTest::trailing_separator_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    const QString sep = path_separator();
    QTest::newRow("added") << "data"
                           << "data" + sep;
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
    QVERIFY(!file_exists(dir.path()));  // a folder is not a file
    QVERIFY(path_exists(dir.path()));
    QVERIFY(!file_exists(QString()));
    QVERIFY(!path_exists(QString()));
}

QTEST_GUILESS_MAIN(PathsTest)
#include "paths_test.moc"
