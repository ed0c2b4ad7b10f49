// tobrin-cli import-threads as a user runs it: files and folders, the board from --bbs or
// the folder, a line per problem, the summary and the exit status.
#include <QDir>
#include <QtTest>

#include "support/cli_run.h"
#include "support/sql_fixture.h"
#include "support/temp_database.h"

using namespace tobrin::test;

namespace {

// Builds a thread file in the .dat layout the import reads, one line per post: name, empty mail,
// date, body, and a title on the first line only. The seconds field is the post number padded to
// two digits, so posts=3 gives 12:00:01 to 12:00:03 with bodies 本文1 to 本文3. The text is encoded as
// UTF-8.
QByteArray thread_bytes(int posts, const QString& title) {
    QString text;
    for (int n = 1; n <= posts; ++n)
        text += QStringLiteral("名無し<><>2024/01/15 12:00:%1<>本文%2<>%3\n")
                    .arg(n, 2, 10, QLatin1Char('0'))
                    .arg(n)
                    .arg(n == 1 ? title : QString());
    return text.toUtf8();
}

}  // namespace

class CliImportThreadsTest : public QObject {
    Q_OBJECT

  private slots:
    // Folders are walked with their subfolders: old/200.DAT is found despite its upper-case
    // extension, and notes.txt is passed over without being counted as an error.
    void imports_files_and_folders() {
        TempFolder folder;
        const QString db = folder.copy_template();
        QDir().mkpath(folder.file("logs/news/old"));
        QDir().mkpath(folder.file("logs/live"));
        write_file(folder.file("logs/news/100.dat"), thread_bytes(3, "a"));
        write_file(folder.file("logs/news/old/200.DAT"), thread_bytes(2, "b"));
        write_file(folder.file("logs/news/notes.txt"), "not a thread");
        write_file(folder.file("logs/live/300.dat"), thread_bytes(1, "c"));
        write_file(folder.file("single.dat"), thread_bytes(2, "d"));

        const CliRun run = run_cli({"import-threads", db, folder.file("logs"),
                                    folder.file("single.dat"), "--bbs", "chosen"});
        // Standard error must stay empty; a skipped non-thread file is not a problem to report.
        QCOMPARE(run.err_text(), QString());
        QCOMPARE(run.exit_code, 0);
        // The 8 messages are 3 from 100.dat, 2 from 200.DAT, 1 from 300.dat and 2 from single.dat.
        // The file given by name and the folder's files are counted together.
        QCOMPARE(run.out_text(), QStringLiteral("登録 : 8　重複 : 0　エラー : 0\n"));
        // With --bbs every stored message, whichever folder it came from, belongs to the one board
        // "chosen".
        QCOMPARE(query_text(db,
                            "SELECT group_concat(name) FROM (SELECT DISTINCT f.name FROM ログ "
                            "JOIN format f ON f.ID = ログ.BBS ORDER BY f.name)"),
                 QStringLiteral("chosen"));

        // Without --bbs each file's folder names its board; the same threads on other
        // boards are other threads.
        const CliRun boards = run_cli({"import-threads", db, folder.file("logs")});
        QCOMPARE(boards.exit_code, 0);
        // Six new messages and no duplicates, though the same threads are already stored under
        // "chosen". A board is named by the file's own folder, so 200.DAT goes to "old", not
        // "news".
        QCOMPARE(boards.out_text(), QStringLiteral("登録 : 6　重複 : 0　エラー : 0\n"));
        // chosen keeps its 8 from the first run; news 3, old 2 and live 1 make the second run's 6.
        QCOMPARE(query_text(db,
                            "SELECT group_concat(name || '=' || n) FROM (SELECT f.name, "
                            "count(*) n FROM ログ JOIN format f ON f.ID = ログ.BBS "
                            "GROUP BY f.name ORDER BY f.name)"),
                 QStringLiteral("chosen=8,live=1,news=3,old=2"));

        // The same run again stores nothing: every message is now counted as a duplicate on its
        // own board.
        const CliRun again = run_cli({"import-threads", db, folder.file("logs")});
        QCOMPARE(again.exit_code, 0);
        QCOMPARE(again.out_text(), QStringLiteral("登録 : 0　重複 : 6　エラー : 0\n"));
    }

    // A path that names nothing and a damaged line are told on standard error, counted, and
    // make the exit status 1; the rest is stored.
    void problems_are_told() {
        TempFolder folder;
        const QString db = folder.copy_template();
        QDir().mkpath(folder.file("b"));
        // Two good posts followed by a third line that has no field separators.
        write_file(folder.file("b/1.dat"), thread_bytes(2, "a") + "壊れた行\n");
        const CliRun run =
            run_cli({"import-threads", db, folder.file("b"), folder.file("missing")});
        // Exit status 1 even though the two good posts were stored.
        QCOMPARE(run.exit_code, 1);
        // Two errors: one for the path that does not exist and one for the damaged line.
        QCOMPARE(run.out_text(), QStringLiteral("登録 : 2　重複 : 0　エラー : 2\n"));
        // The missing path's message must come first, even though that path is given after the
        // folder on the command line.
        const QStringList lines = run.err_text().split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].contains("missing") && lines[0].contains(QStringLiteral("ありません")),
                 qPrintable(lines[0]));
        QVERIFY2(lines[1].contains("1.dat") && lines[1].contains(QStringLiteral("3 行目")),
                 qPrintable(lines[1]));
    }

    void usage_errors_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no path") << QStringList{"import-threads", "x.mdb"};
        QTest::newRow("--bbs without a name")
            << QStringList{"import-threads", "x.mdb", "a", "--bbs"};
        QTest::newRow("unknown option") << QStringList{"import-threads", "x.mdb", "a", "--x"};
    }
    // Each row is refused with status 2 and the usage text, although x.mdb does not exist. The
    // arguments are checked before the database is opened, which would otherwise give status 1 and
    // error 3024.
    void usage_errors() {
        QFETCH(QStringList, args);
        const CliRun run = run_cli(args);
        QCOMPARE(run.exit_code, 2);
        QVERIFY(run.err_text().contains("usage: tobrin-cli import-threads"));
    }

    // none.mdb is never created. Opening it fails with status 1 and error 3024, the same code the
    // other commands give for a missing database.
    void database_that_cannot_be_opened() {
        TempFolder folder;
        write_file(folder.file("1.dat"), thread_bytes(1, "a"));
        const CliRun run =
            run_cli({"import-threads", folder.file("none.mdb"), folder.file("1.dat")});
        QCOMPARE(run.exit_code, 1);
        QVERIFY(run.err_text().contains(QStringLiteral("エラー 3024")));
    }
};

QTEST_GUILESS_MAIN(CliImportThreadsTest)
#include "cli_import_threads_test.moc"
