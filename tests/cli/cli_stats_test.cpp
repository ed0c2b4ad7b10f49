// tobrin-cli stats: the overview's numbers as text and as JSON, the database left byte for
// byte as it was, and the exit statuses of faults.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include "support/cli_run.h"
#include "support/sql_fixture.h"
#include "support/temp_database.h"

using namespace tobrin::test;

namespace {

// NEWS posts in December 2001 and February 2002 (nothing in January) and once without a
// date; CHAT never; one message names a format that is gone.
const QString archive_sql = QStringLiteral(
    "INSERT INTO format (ID, name) VALUES (2, 'NEWS'), (3, 'CHAT');"
    "INSERT INTO ログ (BBS, 投稿日) VALUES (2, '2001-12-24 08:00:00'), (2, '2001-12-31 10:00:00'),"
    "(2, '2002-02-14 09:30:00'), (2, NULL), (7, '2002-02-01 00:00:00');");

}  // namespace

// Every slot uses the one database prepared in initTestCase, so no slot may change it;
// prints_boards_then_months checks this by comparing the file's bytes.
class CliStatsTest : public QObject {
    Q_OBJECT

    TempFolder m_folder;
    QString m_path;

  private slots:
    void initTestCase() {
        // copy_template puts stats.mdb into the scratch folder and returns the copy's path; both
        // live as long as the test object.
        m_path = m_folder.copy_template(QStringLiteral("stats.mdb"));
        exec_sql(m_path, archive_sql);
    }

    void prints_boards_then_months() {
        // Bytes taken before the run, so the comparison at the end shows that stats only reads the
        // file.
        const QByteArray before = file_bytes(m_path);
        const CliRun run = run_cli({QStringLiteral("stats"), m_path});
        QCOMPARE(run.exit_code, 0);
        // Boards come as CHAT, NEWS, 検索結果一覧, then the BBS=7 row whose format is gone. Counts
        // include undated posts, so NEWS shows 4 while its months add up to 3. Dates are cut to
        // the day with slashes, and a board without posts shows "-" twice. The total 5 is NEWS's 4
        // plus 1 for BBS 7. Only months with posts are listed, so January 2002 and the undated
        // post get no line.
        QCOMPARE(run.out_text(),
                 QStringLiteral("BBS\t件数\t最初の投稿日\t最後の投稿日\n"
                                "CHAT\t0\t-\t-\n"
                                "NEWS\t4\t2001/12/24\t2002/02/14\n"
                                "検索結果一覧\t0\t-\t-\n"
                                "（フォーマットなし BBS=7）\t1\t2002/02/01\t2002/02/01\n"
                                "合計\t5\n"
                                "\n"
                                "月\tBBS\t件数\n"
                                "2001-12\tNEWS\t2\n"
                                "2002-02\tNEWS\t1\n"
                                "2002-02\t（フォーマットなし BBS=7）\t1\n"));
        QVERIFY(run.err.isEmpty());
        QCOMPARE(file_bytes(m_path), before);
    }

    void json_for_scripts() {
        const CliRun run = run_cli({QStringLiteral("stats"), m_path, QStringLiteral("--json")});
        QCOMPARE(run.exit_code, 0);
        QJsonParseError error;
        // object() of a document that failed to parse is empty, so the parse error is checked on
        // its own next.
        const QJsonObject root = QJsonDocument::fromJson(run.out, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        // 4 NEWS posts plus the one post whose format is gone.
        QCOMPARE(root.value("total").toInteger(), 5);
        const QJsonArray boards = root.value("boards").toArray();
        QCOMPARE(boards.size(), 4);
        // The array keeps the text's order: index 0 is CHAT, 1 is NEWS and 3 is the BBS=7 row.
        const QJsonObject news = boards.at(1).toObject();
        QCOMPARE(news.value("name").toString(), QStringLiteral("NEWS"));
        QCOMPARE(news.value("bbs").toInteger(), 2);
        QCOMPARE(news.value("count").toInteger(), 4);
        // Unlike the text, the JSON keeps the full date and time in ISO form.
        QCOMPARE(news.value("first").toString(), QStringLiteral("2001-12-24T08:00:00"));
        QCOMPARE(news.value("last").toString(), QStringLiteral("2002-02-14T09:30:00"));
        QVERIFY(news.value("format").toBool());
        const QJsonObject chat = boards.at(0).toObject();
        QCOMPARE(chat.value("count").toInteger(), 0);
        // A board without posts has null dates where the text prints "-".
        QVERIFY(chat.value("first").isNull());
        QVERIFY(!boards.at(3).toObject().value("format").toBool());

        QStringList months;
        // Each month becomes "month bbs count" so the whole list is checked in one comparison; the
        // JSON names boards by number, not by name.
        for (const QJsonValue& entry : root.value("months").toArray()) {
            const QJsonObject m = entry.toObject();
            months << QStringLiteral("%1 %2 %3")
                          .arg(m.value("month").toString())
                          .arg(m.value("bbs").toInteger())
                          .arg(m.value("count").toInteger());
        }
        QCOMPARE(months, (QStringList{"2001-12 2 2", "2002-02 2 1", "2002-02 7 1"}));
    }

    void faults_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exit_code");
        QTest::addColumn<QString>("message");
        // A usage fault exits with 2; a database that cannot be opened exits with 1, and its
        // message carries the engine's error number.
        QTest::newRow("no database")
            << QStringList{"stats"} << 2 << "データベースを指定してください。";
        QTest::newRow("unknown option")
            << QStringList{"stats", "x.mdb", "--csv"} << 2 << "不明なオプションです: --csv";
        QTest::newRow("missing file") << QStringList{"stats", "missing.mdb"} << 1 << "エラー 3024";
    }
    void faults() {
        QFETCH(QStringList, args);
        QFETCH(int, exit_code);
        QFETCH(QString, message);
        // Relative database names are looked up in the scratch folder, where missing.mdb does not
        // exist.
        const CliRun run = run_cli(args, {.working_folder = m_folder.path()});
        QCOMPARE(run.exit_code, exit_code);
        QVERIFY2(run.err_text().contains(message), qPrintable(run.err_text()));
        // On a fault nothing goes to standard output, so a script reading it gets no partial
        // result.
        QVERIFY(run.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(CliStatsTest)
#include "cli_stats_test.moc"
