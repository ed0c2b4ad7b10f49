// tobrin-cli search: the IDs of the messages a search shows, in ID or --sort order, the
// database left byte for byte as it was, and the exit statuses of faults.
#include <QProcess>
#include <QtTest>

#include "app/options_record_file.h"
#include "app/settings.h"
#include "search/search_test_rows.h"
#include "support/sql_fixture.h"
#include "support/temp_database.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

// The outputs are kept as text decoded from UTF-8, so the tests below compare them with QStrings.
struct CliRun {
    int exit_code = -1;
    QString out;
    QString err;
};

// Runs the CLI with its input closed, so it reads end of input at once, and waits up to a minute
// for it to finish. TOBRIN_HOME is set only when a home folder is given. The exit code is -1 when
// the process does not start or does not exit normally.
CliRun run_cli(const QStringList& args, const QString& home = QString()) {
    QProcess process;
    if (!home.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TOBRIN_HOME"), home);
        process.setProcessEnvironment(environment);
    }
    process.start(QStringLiteral(TOBRIN_CLI_PATH), args);
    if (!process.waitForStarted()) return {};
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

}  // namespace

class CliSearchTest : public QObject {
    Q_OBJECT

    TempFolder m_folder;
    QString m_path;

  private slots:
    // All tests share one database. This works because every search is checked to leave the file
    // byte for byte as it was.
    void initTestCase() {
        m_path = m_folder.copy_template(QStringLiteral("search.mdb"));
        exec_sql(m_path, QString::fromUtf8(search_rows));
    }

    void prints_the_ids_of_the_search_data() {
        QTest::addColumn<QStringList>("options");
        // The expected IDs are separated by spaces; the output is compared after its lines are
        // joined the same way.
        QTest::addColumn<QString>("ids");  // one per line
        QTest::newRow("no condition: every message") << QStringList{} << "1 2 3 4 5 6";
        // Both words must be in the subject. ID 3 (abc only) lacks def, so it is left out.
        QTest::newRow("AND is the default") << QStringList{"--subject", "abc def"} << "1 2 4";
        QTest::newRow("a repeated option adds words")
            << QStringList{"--subject", "abc", "--subject", "def"} << "1 2 4";
        // --case leaves out ID 4, whose subject is ABC DEF. ID 2 (def xyz abc) stays, because word
        // order does not matter.
        QTest::newRow("letter case") << QStringList{"--case", "--subject", "abc def"} << "1 2";
        QTest::newRow("OR across two fields")
            << QStringList{"--or", "--subject", "xyz", "--poster", "ken"} << "1 2 3";
        QTest::newRow("kana and width folded") << QStringList{"--body", "ぱそこん"} << "6";
        QTest::newRow("date in its default text form")
            << QStringList{"--date", "1999/05/12"} << "1 2";
        QTest::newRow("no match") << QStringList{"--body", "nothing"} << "";
        QTest::newRow("＝ with an apostrophe")
            << QStringList{"--equal", "--subject", "it's"} << "5";
        QTest::newRow("＝ with a date and a board")
            << QStringList{"--equal",    "--subject", "abc def", "--date",
                           "1999/05/12", "--bbs",     "ALPHA"}
            << "1";
        QTest::newRow("a board alone") << QStringList{"--bbs", "BETA"} << "3 4 6";
        QTest::newRow("a board and words")
            << QStringList{"--bbs", "ALPHA", "--subject", "abc"} << "1 2";
        // By 題名 the found subjects come in the order abc def (1), ABC DEF (4), abc only (3), def
        // xyz abc (2).
        QTest::newRow("words in a sort order")
            << QStringList{"--subject", "abc", "--sort", "題名"} << "1 4 3 2";
        QTest::newRow("descending") << QStringList{"--sort", "ID:desc"} << "6 5 4 3 2 1";
        QTest::newRow("a board in a sort order")
            << QStringList{"--bbs", "BETA", "--sort", "番号:desc"} << "6 4 3";
    }

    void prints_the_ids_of_the_search() {
        QFETCH(QStringList, options);
        QFETCH(QString, ids);
        const QByteArray before = file_bytes(m_path);
        const CliRun run = run_cli(QStringList{"search", m_path} + options);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exit_code, 0);
        QCOMPARE(run.out.split('\n', Qt::SkipEmptyParts).join(' '), ids);
        // Any output ends with a line end after its last ID.
        QVERIFY(run.out.isEmpty() || run.out.endsWith('\n'));
        QCOMPARE(file_bytes(m_path), before);  // not a byte written, Flg included
    }

    // --list: the result list of the found messages in the order found, with the display
    // items of the application folder's options file, the defaults without one.
    void list_writes_the_result_list_in_the_search_order() {
        // The home folder starts with no tobrin2.ini, so the first listing uses the default
        // display items.
        const QString home = m_folder.file("app");
        QVERIFY(QDir().mkpath(home));
        const QStringList args{"search", m_path, "--subject", "abc", "--sort", "題名", "--list"};
        const CliRun run = run_cli(args, home);
        QCOMPARE(run.exit_code, 0);
        // Each message in the listing is separated by a line of 65 hyphens.
        const QString separator(65, '-');
        QVERIFY(run.out.startsWith("検索結果一覧\r\n\r\n「現在の表示内容を"));
        QVERIFY(run.out.endsWith("内　容：\r\nＡＢＣ full\r\n" + separator));
        // Four found messages give four separators followed by CR LF; the listing ends on a last
        // separator with nothing after it.
        QCOMPARE(run.out.count(separator + "\r\n"), 4);
        QStringList subjects;
        for (const QString& line : run.out.split("\r\n"))
            if (line.startsWith("題　名：")) subjects << line.mid(4);
        QCOMPARE(subjects, (QStringList{"abc def", "ABC DEF", "abc only", "def xyz abc"}));

        OptionRec options;
        options_init(options);
        // Hides the names and values of items 0 to 6, then shows only item 2's value. Each message
        // then prints as its bare number, in search order 1, 4, 3, 2.
        for (int i = 0; i <= 6; ++i) options.items[i].show_name = options.items[i].show_item = 0;
        options.items[2].show_item = 1;  // 番号, its value alone
        QVERIFY(write_options_file(QDir(home).filePath(QStringLiteral("tobrin2.ini")), options));
        const CliRun numbers = run_cli(args, home);
        QCOMPARE(numbers.exit_code, 0);
        QVERIFY(numbers.out.endsWith(separator + "\r\n1\r\n" + separator + "\r\n4\r\n" + separator +
                                     "\r\n3\r\n" + separator + "\r\n2\r\n" + separator));
    }

    void faults_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exit_code");
        QTest::addColumn<QString>("message");  // a part of standard error
        // The data rows use placeholders because the real paths exist only inside the test folder;
        // faults replaces them before running.
        const QString db = QStringLiteral("<db>");
        QTest::newRow("＝ date that is no date")
            << QStringList{"search", db, "--equal", "--date", "1999/13/45"} << 2
            << "[投稿日] = #1999/13/45#";
        QTest::newRow("unknown board")
            << QStringList{"search", db, "--bbs", "GAMMA"} << 2 << "GAMMA";
        QTest::newRow("unknown option")
            << QStringList{"search", db, "--title", "x"} << 2 << "--title";
        QTest::newRow("option without its value")
            << QStringList{"search", db, "--body"} << 2 << "--body";
        QTest::newRow("two modes") << QStringList{"search", db, "--and", "--or"} << 2 << "--or";
        QTest::newRow("unknown sort field")
            << QStringList{"search", db, "--sort", "名前"} << 2 << "名前";
        // Argument errors give status 2. Files that cannot be opened give status 1: 3024 for a
        // missing file and 3049 for a file that is not a database.
        QTest::newRow("no database") << QStringList{"search"} << 2 << "usage";
        QTest::newRow("missing file") << QStringList{"search", "<missing>"} << 1 << "3024";
        QTest::newRow("not a database") << QStringList{"search", "<text>"} << 1 << "3049";
    }

    void faults() {
        QFETCH(QStringList, args);
        QFETCH(int, exit_code);
        QFETCH(QString, message);
        const QString text = m_folder.file("plain.txt");
        // A text file that is not a database, written fresh for each row.
        write_file(text, "not a database\n");
        args.replaceInStrings("<db>", m_path);
        args.replaceInStrings("<missing>", m_folder.file("missing.mdb"));
        args.replaceInStrings("<text>", text);
        const CliRun run = run_cli(args);
        QCOMPARE(run.exit_code, exit_code);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // A refused search prints no IDs at all.
        QCOMPARE(run.out, QString());
    }
};

QTEST_GUILESS_MAIN(CliSearchTest)
#include "cli_search_test.moc"
