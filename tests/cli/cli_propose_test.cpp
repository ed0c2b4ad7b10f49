// tobrin-cli propose: the proposal of a board's capture as the JSON of the format files, which
// formats import takes and with which import then stores the board's messages; the report
// of each delimiter; no proposal for a capture without repeated structure.
#include <QFile>
#include <QtTest>

#include "logmake/logmake_fixture.h"
#include "propose/board_captures.h"
#include "support/cli_run.h"
#include "support/temp_database.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

// Writes the capture text as UTF-8 and returns its path. A failed open or write ends the whole
// test run through qFatal rather than failing one test.
QString write_capture(const TempFolder& folder, const QString& name, const QString& text) {
    const QString path = folder.file(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0) qFatal("cannot write");
    return path;
}

}  // namespace

class CliProposeTest : public QObject {
    Q_OBJECT

  private slots:
    // propose --json, formats import, import: the board's messages stored as written.
    void json_round_trip() {
        TempFolder folder;
        // A generated board of 30 messages; capture.messages holds what each one must be stored
        // as.
        const BoardCapture capture = labels_board(30, 5);
        const QString capture_path =
            write_capture(folder, QStringLiteral("katsura.txt"), capture.text);
        const CliRun proposed =
            run_cli({QStringLiteral("propose"), capture_path, QStringLiteral("--json")});
        QCOMPARE(proposed.exit_code, 0);
        // With --json, standard output carries only the JSON. The score line, 100 with 30 of 30
        // messages found, goes to standard error instead.
        QVERIFY2(proposed.err_text().startsWith(QStringLiteral("得点 100　記事 30/30 件\n")),
                 qPrintable(proposed.err_text()));
        const QString json_path = folder.file(QStringLiteral("proposal.json"));
        QFile json(json_path);
        QVERIFY(json.open(QIODevice::WriteOnly));
        // The JSON is saved to a file because formats import reads it from a path.
        json.write(proposed.out);
        json.close();

        const QString db_path = folder.copy_template();
        CliRun run =
            run_cli({QStringLiteral("formats"), QStringLiteral("import"), db_path, json_path});
        QCOMPARE(run.exit_code, 0);
        // Importing the proposal adds exactly one format.
        QCOMPARE(run.out_text(), QStringLiteral("追加 : 1　既存 : 0\n"));
        run = run_cli({QStringLiteral("import"), db_path, capture_path});
        QCOMPARE(run.exit_code, 0);
        // With the proposed format in the database, the capture is recognised and all 30 messages
        // are new.
        QCOMPARE(run.out_text(), capture_path + QStringLiteral("\t登録 : 30　重複 : 0\n"));

        const auto db = Database::open(db_path);
        const auto rows = stored_rows(*db);
        // The stored rows are compared with the capture's messages position by position, so both
        // must be in the same order.
        QCOMPARE(rows.size(), size_t(30));
        for (size_t i = 0; i < rows.size(); ++i) {
            const BoardMessage& m = capture.messages[i];
            QCOMPARE(rows[i].number, QVariant(m.number));
            QCOMPARE(rows[i].subject, QVariant(m.subject));
            QCOMPARE(rows[i].poster, QVariant(m.poster));
            QCOMPARE(rows[i].from, QVariant(m.from));
            QCOMPARE(rows[i].date, QVariant(m.date));
            QCOMPARE(rows[i].body, QVariant(m.body));
        }
    }

    // Without --json the report goes to standard output, a line per delimiter.
    void report() {
        TempFolder folder;
        // 25 messages; the report below must count all 25.
        const BoardCapture capture = start_marker_board(25, 6);
        const QString path = write_capture(folder, QStringLiteral("beta.txt"), capture.text);
        const CliRun run = run_cli({QStringLiteral("propose"), path});
        QCOMPARE(run.exit_code, 0);
        QCOMPARE(run.err_text(), QString());
        const QStringList lines = run.out_text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // With no --json the whole report goes to standard output and standard error stays empty.
        QCOMPARE(lines.value(0), QStringLiteral("得点 100　記事 25/25 件"));
        QCOMPARE(lines.value(1), QStringLiteral("BBS名称: ＢＥＴＡ－ＢＢＳ へようこそ"));
        QVERIFY2(lines.value(2).startsWith(QStringLiteral("区切り0: 「===== 一般 =====」　1 件")),
                 qPrintable(lines.value(2)));
        // The second delimiter must say how many messages it matched (25) and start its example
        // with the first message's number.
        QVERIFY2(lines.value(3).startsWith(QStringLiteral("区切り1: 「#」　25 件　最初: ") +
                                           capture.messages[0].number),
                 qPrintable(lines.value(3)));
        QVERIFY2(lines.value(4).contains(QStringLiteral("→ 投稿者")), qPrintable(lines.value(4)));
        QCOMPARE(lines.size(), 8);  // score, name, 区切り0 … 区切り5
    }

    // Thirty lines, each starting with a different hiragana (あ plus 0 to 29) and ending in CR LF.
    // No line repeats, so there is no header to build a format on.
    void no_proposal() {
        TempFolder folder;
        QString prose;
        for (int i = 0; i < 30; ++i)
            prose += QString(QChar(u'あ' + i)) +
                     QStringLiteral("で始まる、見出しのない長い文章の行です。\r\n");
        const QString path = write_capture(folder, QStringLiteral("prose.txt"), prose);
        const CliRun run = run_cli({QStringLiteral("propose"), path, QStringLiteral("--json")});
        // Status 1, an empty standard output even with --json, and the one explanatory line on
        // standard error.
        QCOMPARE(run.exit_code, 1);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(run.err_text(),
                 QStringLiteral(
                     "記事ごとに繰り返す見出し行が見つからないため、書式を提案できません。\n"));
    }

    // import --propose: a capture that no format recognises is imported with a proposed
    // format, which is added and says so; the next import recognises the board by it.
    // Without --propose, or with a proposal not to be trusted, nothing is stored.
    void import_with_a_proposed_format() {
        TempFolder folder;
        const QString db_path = folder.copy_template();
        const BoardCapture capture = mail_board(40, 3);
        const QString path = write_capture(folder, QStringLiteral("delta.txt"), capture.text);
        // Each count opens the database afresh, so it sees what the previous CLI run wrote to the
        // file.
        const auto format_count = [&db_path] {
            return Database::open(db_path)
                ->open_recordset(QStringLiteral("format"), RecordsetType::Dynaset)
                ->record_count();
        };
        const int64_t formats = format_count();

        // Without --propose, a capture that no format recognises stores nothing, yet still prints
        // its zero counts and exits with status 1.
        CliRun run = run_cli({QStringLiteral("import"), db_path, path});
        QCOMPARE(run.exit_code, 1);
        QCOMPARE(run.out_text(), path + QStringLiteral("\t登録 : 0　重複 : 0\n"));

        // With --propose, the added format is reported on standard error together with its score
        // and message count, and the 40 messages are stored.
        run = run_cli({QStringLiteral("import"), db_path, QStringLiteral("--propose"), path});
        QCOMPARE(run.exit_code, 0);
        QCOMPARE(run.err_text(),
                 path + QStringLiteral(": 書式「ＤＥＬＴＡ Mail BBS」を提案して追加しました（得点 "
                                       "100、記事 40 件）。\n"));
        QCOMPARE(run.out_text(), path + QStringLiteral("\t登録 : 40　重複 : 0\n"));
        // Exactly one format has been added.
        QCOMPARE(format_count(), formats + 1);
        {
            const auto db = Database::open(db_path);
            const auto rows = stored_rows(*db);
            QCOMPARE(rows.size(), size_t(40));
            for (size_t i = 0; i < rows.size(); ++i) {
                QCOMPARE(rows[i].number, QVariant(capture.messages[i].number));
                QCOMPARE(rows[i].from, QVariant(capture.messages[i].from));
                QCOMPARE(rows[i].body, QVariant(capture.messages[i].body));
            }
        }

        // Recognised now: no second format, every message a duplicate.
        run = run_cli({QStringLiteral("import"), db_path, QStringLiteral("--propose"), path});
        QCOMPARE(run.exit_code, 0);
        QCOMPARE(run.err_text(), QString());
        QCOMPARE(run.out_text(), path + QStringLiteral("\t登録 : 0　重複 : 40\n"));
        QCOMPARE(format_count(), formats + 1);

        // A board whose 15th to 18th dates cannot be read: log creation would stop at the
        // 15th message, so the proposal scores too low to be used.
        BoardCapture broken = labels_board(20, 4);
        // Finds each 日付： label in turn; n counts them from 1.
        qsizetype at = 0;
        for (int n = 1; (at = broken.text.indexOf(QStringLiteral("日付："), at)) >= 0; ++n) {
            // Steps past the three characters of the label to the date value.
            at += 3;
            // For the 15th to 18th labels, the date up to the line's CR is replaced with 不明. The
            // other 16 dates are left readable.
            if (n >= 15 && n <= 18)
                broken.text.replace(at, broken.text.indexOf(QLatin1Char('\r'), at) - at,
                                    QStringLiteral("不明"));
        }
        const QString broken_path = write_capture(folder, QStringLiteral("kappa.txt"), broken.text);
        run =
            run_cli({QStringLiteral("import"), db_path, QStringLiteral("--propose"), broken_path});
        // The low score is reported and nothing is stored. The format count shows the rejected
        // proposal was not added.
        QCOMPARE(run.exit_code, 1);
        QVERIFY2(run.err_text().startsWith(broken_path + QStringLiteral(": 提案した書式の得点が ")),
                 qPrintable(run.err_text()));
        QCOMPARE(format_count(), formats + 1);
    }

    void usage_errors_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no capture") << QStringList{"propose"};
        QTest::newRow("two captures") << QStringList{"propose", "a.txt", "b.txt"};
        QTest::newRow("unknown option") << QStringList{"propose", "a.txt", "--xml"};
        QTest::newRow("--db without a file") << QStringList{"propose", "a.txt", "--db"};
        // A capture file that does not exist is refused with status 2, like the other argument
        // errors, not with status 1.
        QTest::newRow("missing file") << QStringList{"propose", "/nonexistent/a.txt"};
    }

    void usage_errors() {
        QFETCH(QStringList, args);
        const CliRun run = run_cli(args);
        QCOMPARE(run.exit_code, 2);
        // A refused command writes nothing to standard output, but does write to standard error.
        QCOMPARE(run.out, QByteArray());
        QVERIFY(!run.err.isEmpty());
    }
};

QTEST_GUILESS_MAIN(CliProposeTest)
#include "cli_propose_test.moc"
