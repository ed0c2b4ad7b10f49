// The installed programs as a user meets them: `cmake --install` into a staging folder
// (DESTDIR), then the staged tobrin and tobrin-cli run with an empty home and no
// TOBRIN_HOME, so they must find their template below the staging prefix and keep the
// user's archives in that home.
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/build_info.h"
#include "support/sql_fixture.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

// Every file below folder, relative to it, with its size and time of change: a file
// written, replaced or added shows as a difference.
QStringList file_list(const QString& folder) {
    // QDir::Files leaves folders out of the list, so an added empty folder does not change it;
    // Hidden and System make dotfiles and special files count.
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // Each entry is the relative path, then the size in bytes and the modification time in
        // milliseconds since the epoch, joined by spaces, so rewriting a file with the same size
        // still shows.
        files << QDir(folder).relativeFilePath(info.filePath()) +
                     QStringLiteral(" %1 %2")
                         .arg(info.size())
                         .arg(info.lastModified().toMSecsSinceEpoch());
    }
    // Sorted so that two listings of the same tree compare equal whatever order QDirIterator
    // walked it in.
    files.sort();
    return files;
}

// Lists files and folders alike, relative to folder and without sizes, so comparing against an
// expected list catches an extra empty folder as well as an extra file; Hidden makes stray
// dotfiles count.
QStringList names_below(const QString& folder) {
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) names << QDir(folder).relativeFilePath(it.next());
    names.sort();
    return names;
}

// Outcome of one child process; out and err are kept apart so a caller can require an empty error
// stream.
struct Run {
    int exit_code = -1;  // -1: did not start, crashed or did not finish
    QString out, err;
};

// Starts program with env and waits up to 60 s; if it fails to start or runs too long it is killed
// and the result keeps exit_code -1 with empty output.
Run run(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, args);
    Run result;
    if (!process.waitForStarted() || !process.waitForFinished(60000)) {
        // Kill and wait so the QProcess is not destroyed while its child still runs.
        process.kill();
        process.waitForFinished();
        return result;
    }
    // A crash leaves exit_code at -1, so a crashed program can never pass a check for exit code 0;
    // its output is still read.
    if (process.exitStatus() == QProcess::NormalExit) result.exit_code = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// The environment of a user whose home is `home`: nothing names an application folder or
// moves the XDG folders, and no display is reachable.
QProcessEnvironment user_environment(const QString& home) {
    // Starts from the test's own environment, so PATH and the like stay usable.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // TOBRIN_HOME would point the programs at another folder and the XDG variables would move
    // their data, config and cache; the display variables are removed so nothing can open a
    // window, and a test that needs a platform plugin sets QT_QPA_PLATFORM itself.
    for (const char* name : {"TOBRIN_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                             "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    // Default XDG folders such as ~/.local/share and ~/.config then resolve below the temporary
    // home.
    env.insert(QStringLiteral("HOME"), home);
    return env;
}

// The shareable format file of the board of alpha_cp932.txt.
const char* const alpha_formats = R"({
  "formats": [
    {
      "name": "ALPHA-NET", "nameFRM": null, "adress": null,
      "区切り0": null, "区切り1": "#", "区切り2": " ", "区切り3": " ",
      "区切り4": "Subject: ", "区切り5": "{ENTER}", "区切り6": null, "区切り7": null,
      "名称1": 2, "名称2": 4, "名称3": 6, "名称4": 3, "名称5": 7, "名称6": null, "名称7": null
    }
  ]
}
)";

}  // namespace

// The install runs once in initTestCase, and every test then reads or runs files below m_prefix;
// the staging folder and everything in it go away with m_stage when the object is destroyed.
class StagedInstallTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_stage;
    QString m_prefix;  // the staged /usr

    // relative must not start with a slash, or the path would get a doubled separator.
    QString staged(const QString& relative) const { return m_prefix + QLatin1Char('/') + relative; }

  private slots:
    // DESTDIR with --prefix /usr puts the files in <stage>/usr while they are still built for
    // /usr, so any program that relied on that baked-in prefix would miss the staged files.
    void initTestCase() {
        QVERIFY(m_stage.isValid());
        QProcess install;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DESTDIR"), m_stage.path());
        install.setProcessEnvironment(env);
        // Merged channels let the single readAll in the failure message carry both the install's
        // output and its errors.
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(TOBRIN_CMAKE_COMMAND),
                      {QStringLiteral("--install"), QStringLiteral(TOBRIN_BUILD_DIR),
                       QStringLiteral("--prefix"), QStringLiteral("/usr")});
        QVERIFY(install.waitForFinished(120000));
        QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
                 install.readAll().constData());
        // Set only after a successful install; if initTestCase fails, QtTest skips every test
        // function.
        m_prefix = m_stage.path() + QStringLiteral("/usr");
    }

    // The tree is compared whole and in order, so any extra or missing file or folder fails; the
    // expected list includes every intermediate folder and is written in QStringList sort order,
    // which is why 128x128 comes before 48x48.
    void every_part_lies_in_its_standard_place() {
        const QStringList expected = {
            "bin",
            "bin/tobrin",
            "bin/tobrin-cli",
            "share",
            "share/applications",
            "share/applications/example.tobrin.Tobrin.desktop",
            "share/bash-completion",
            "share/bash-completion/completions",
            "share/bash-completion/completions/tobrin-cli",
            "share/doc",
            "share/doc/tobrin",
            "share/doc/tobrin/changelog.gz",
            "share/doc/tobrin/copyright",
            "share/icons",
            "share/icons/hicolor",
            "share/icons/hicolor/128x128",
            "share/icons/hicolor/128x128/apps",
            "share/icons/hicolor/128x128/apps/tobrin.png",
            "share/icons/hicolor/256x256",
            "share/icons/hicolor/256x256/apps",
            "share/icons/hicolor/256x256/apps/tobrin.png",
            "share/icons/hicolor/48x48",
            "share/icons/hicolor/48x48/apps",
            "share/icons/hicolor/48x48/apps/tobrin.png",
            "share/icons/hicolor/64x64",
            "share/icons/hicolor/64x64/apps",
            "share/icons/hicolor/64x64/apps/tobrin.png",
            "share/icons/hicolor/scalable",
            "share/icons/hicolor/scalable/apps",
            "share/icons/hicolor/scalable/apps/tobrin.svg",
            "share/man",
            "share/man/man1",
            "share/man/man1/tobrin-cli.1.gz",
            "share/man/man1/tobrin.1.gz",
            "share/metainfo",
            "share/metainfo/example.tobrin.Tobrin.metainfo.xml",
            "share/tobrin",
            "share/tobrin/Log.org",
            "share/tobrin/ReadMe.txt",
        };
        QCOMPARE(names_below(m_prefix), expected);
        // Both programs must carry execute permission after the install.
        for (const char* program : {"bin/tobrin", "bin/tobrin-cli"})
            QVERIFY(QFileInfo(staged(program)).isExecutable());

        // The menu entry starts an installed program and shows an installed icon.
        QFile entry(staged("share/applications/example.tobrin.Tobrin.desktop"));
        QVERIFY(entry.open(QIODevice::ReadOnly | QIODevice::Text));
        QString exec, icon;
        // The desktop file is scanned line by line; if a key repeats, its last line wins, and a
        // missing key leaves the string empty.
        for (const QByteArray& line : entry.readAll().split('\n')) {
            if (line.startsWith("Exec=")) exec = QString::fromUtf8(line.mid(5));
            if (line.startsWith("Icon=")) icon = QString::fromUtf8(line.mid(5));
        }
        // Only the first space-separated word of Exec is checked, so "tobrin --flag" checks
        // bin/tobrin; an absolute path in Exec would not resolve below bin and fails.
        QVERIFY2(QFileInfo(staged("bin/" + exec.section(' ', 0, 0))).isExecutable(),
                 qPrintable(exec));
        // Icon is a theme name without extension, so both the scalable SVG and the 48-pixel PNG
        // must exist under that name.
        QVERIFY(QFile::exists(staged("share/icons/hicolor/scalable/apps/" + icon + ".svg")));
        QVERIFY(QFile::exists(staged("share/icons/hicolor/48x48/apps/" + icon + ".png")));
    }

    void version_needs_no_display_data() {
        QTest::addColumn<QString>("program");
        QTest::newRow("tobrin") << "tobrin";
        QTest::newRow("tobrin-cli") << "tobrin-cli";
    }

    // With no display and a fresh home, --version must print exactly "<program> <version>" and a
    // newline, write nothing to stderr, exit 0, and create nothing at all in the home.
    void version_needs_no_display() {
        QFETCH(QString, program);
        QTemporaryDir home;
        const Run version =
            run(staged("bin/" + program), {"--version"}, user_environment(home.path()));
        // The error stream is checked first, so a failure shows what the program complained about.
        QCOMPARE(version.err, QString());
        QCOMPARE(version.exit_code, 0);
        QCOMPARE(version.out, program + " " + app_version() + "\n");
        QCOMPARE(names_below(home.path()), QStringList());
    }

    void first_start_keeps_the_user_data_in_home_and_a_capture_imports_into_it_data() {
        // "my data" holds a space, so the run with XDG_DATA_HOME also covers a user folder path
        // with a space in it.
        QTest::addColumn<QString>("data_home");  // $XDG_DATA_HOME below the home, "" unset
        QTest::newRow("default data home") << "";
        QTest::newRow("XDG_DATA_HOME") << "my data";
    }

    void first_start_keeps_the_user_data_in_home_and_a_capture_imports_into_it() {
        QFETCH(QString, data_home);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        // Snapshot of the whole staging tree, compared at the end to prove no run wrote below the
        // prefix.
        const QStringList stage_before = file_list(m_stage.path());
        QProcessEnvironment env = user_environment(home.path());
        // The XDG default location, used when XDG_DATA_HOME is unset.
        QString user = home.path() + QStringLiteral("/.local/share/tobrin");
        if (!data_home.isEmpty()) {
            // For the second row the user folder becomes <home>/my data/tobrin.
            env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(data_home));
            user = home.filePath(data_home) + QStringLiteral("/tobrin");
        }
        const QString database = user + QStringLiteral("/data/log.mdb");

        // The window's first start makes the folders and the archive; a termination signal
        // closes it as the close box would, writing the settings.
        QProcess window;
        // Only the window gets the offscreen platform; the later tobrin-cli runs use env without
        // it.
        QProcessEnvironment window_env = env;
        window_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        window.setProcessEnvironment(window_env);
        window.start(staged("bin/tobrin"), QStringList());
        QVERIFY(window.waitForStarted());
        // Polls for up to 60 s until the archive appears, the sign that the first start has
        // finished creating the user folder.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(database), 60000);
        window.terminate();
        QVERIFY(window.waitForFinished(60000));
        // If the program did not handle the termination signal, QProcess would report CrashExit
        // and this check would fail.
        QCOMPARE(window.exitStatus(), QProcess::NormalExit);
        QCOMPARE(window.exitCode(), 0);

        // The user folder's content is compared exactly: the archive, the loghld folder and both
        // ini files, and nothing else.
        QCOMPARE(names_below(user),
                 (QStringList{"data", "data/log.mdb", "loghld", "tobrin.ini", "tobrin2.ini"}));
        QVERIFY(QFileInfo(database).isWritable());
        // With XDG_DATA_HOME set, nothing may also be made in the default location.
        if (!data_home.isEmpty())
            QVERIFY(!QFile::exists(home.path() + QStringLiteral("/.local/share/tobrin")));
        // The window's size and place stay where Qt keeps a program's settings.
        QVERIFY(QFile::exists(home.path() + QStringLiteral("/.config/tobrin/tobrin.conf")));

        // tobrin-cli works on that archive with the installed template.
        const QString formats = home.filePath(QStringLiteral("formats.json"));
        write_file(formats, alpha_formats);
        const QString cli = staged("bin/tobrin-cli");
        // Imports the one format from the JSON file into the archive made by the window; the reply
        // reports one added and none already present.
        Run result = run(cli, {"formats", "import", database, formats}, env);
        QCOMPARE(result.err, QString());
        QCOMPARE(result.exit_code, 0);
        QCOMPARE(result.out, QStringLiteral("追加 : 1　既存 : 0\n"));

        // The capture fixture path is fixed when the test is built; the reply is the capture path,
        // a tab, then two registered and no duplicates.
        const QString capture = QStringLiteral(TOBRIN_FIXTURES_DIR "/logmake/alpha_cp932.txt");
        result = run(cli, {"import", database, capture}, env);
        QCOMPARE(result.err, QString());
        QCOMPARE(result.exit_code, 0);
        QCOMPARE(result.out, capture + QStringLiteral("\t登録 : 2　重複 : 0\n"));
        // Read straight from the archive, so the count does not depend on what tobrin-cli printed.
        QCOMPARE(query_number(database, "SELECT count(*) FROM ログ"), 2);
        QCOMPARE(query_text(database, "SELECT 題名 FROM ログ WHERE 番号 = '0001'"),
                 QStringLiteral("モデムの設定"));

        const QString second = user + QStringLiteral("/data/second.mdb");
        result = run(cli, {"new", second}, env);
        QCOMPARE(result.exit_code, 0);
        // A new archive must be a byte-for-byte copy of the shipped template Log.org.
        QCOMPARE(file_bytes(second), file_bytes(staged("share/tobrin/Log.org")));

        // Nothing was written beside the programs or the shipped parts.
        QCOMPARE(file_list(m_stage.path()), stage_before);
    }
};

QTEST_GUILESS_MAIN(StagedInstallTest)
#include "staged_install_test.moc"
