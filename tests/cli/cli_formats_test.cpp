// tobrin-cli formats export / import and identify: a round trip into a fresh database
// keeps every column, a second import adds nothing, a faulty file changes nothing and names
// its line, and identify's first line and exit status.
#include <QFile>
#include <QtTest>

#include "logmake/logmake_fixture.h"
#include "support/cli_run.h"
#include "support/sql_fixture.h"
#include "support/temp_database.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

// Every column but ID of every format, in table order, read with SQLite directly; quote()
// keeps Null apart from an empty text and a number apart from a text.
QString format_rows(const QString& path) {
    QStringList columns{"name", "nameFRM", "adress"};
    for (int k = 0; k <= 7; ++k) columns << QStringLiteral("区切り%1").arg(k);
    for (int k = 1; k <= 7; ++k) columns << QStringLiteral("名称%1").arg(k);
    QStringList quoted;
    for (const QString& c : columns) quoted << QStringLiteral("quote(\"%1\")").arg(c);
    return query_text(path, QStringLiteral("SELECT group_concat(row, char(10)) FROM (SELECT ") +
                                quoted.join(QStringLiteral(" || '|' || ")) +
                                QStringLiteral(" AS row FROM format ORDER BY ID)"));
}

// Formats that exercise what a file must keep: Null beside an empty text, "{ENTER}",
// full-width text, name numbers and Null name numbers.
void add_formats(const QString& path) {
    // 区切り6, 区切り7, 名称6 and 名称7 are left out, so those columns take what the table gives them; the
    // third row has a Null name and a tab inside adress.
    exec_sql(path,
             QStringLiteral(
                 "INSERT INTO format (name, nameFRM, adress, 区切り0, 区切り1, 区切り2, 区切り3,"
                 " 区切り4, 区切り5, 名称1, 名称2, 名称3, 名称4, 名称5) VALUES"
                 " ('ALPHA-NET', NULL, 'http://alpha.example/', '', '#', ' ', ' ',"
                 "  'Subject: ', '{ENTER}', 2, 4, 6, 3, 7),"
                 " ('ＢＥＴＡ－ＮＥＴ', '会議室 \"β\"', NULL, '会議室', '[', '] 題名：',"
                 "  '投稿者：', NULL, '日付：', 2, 3, NULL, 0, -1),"
                 " (NULL, '', 'tab\there', NULL, '==== ', NULL, NULL, NULL, NULL,"
                 "  NULL, NULL, NULL, NULL, NULL)"));
}

int line_of(const QByteArray& text, const QByteArray& what) {
    const qsizetype at = text.indexOf(what);
    return at < 0 ? -1 : int(text.left(at).count('\n')) + 1;
}

}  // namespace

class CliFormatsTest : public QObject {
    Q_OBJECT

  private slots:
    void export_then_import_gives_identical_rows() {
        TempFolder folder;
        const QString source = folder.copy_template(QStringLiteral("source.mdb"));
        add_formats(source);
        const QString file = folder.file(QStringLiteral("formats.json"));

        // Export must give the same bytes to a file and to standard output.
        const CliRun exported = run_cli({"formats", "export", source, file});
        QCOMPARE(exported.err_text(), QString());
        QCOMPARE(exported.exit_code, 0);
        const CliRun to_stdout = run_cli({"formats", "export", source});
        QCOMPARE(to_stdout.exit_code, 0);
        QCOMPARE(to_stdout.out, file_bytes(file));
        QVERIFY(file_bytes(file).contains("\"名称1\": 2"));  // numbers as numbers
        QVERIFY(file_bytes(file).contains("\"nameFRM\": null"));

        // The fresh copy holds the template's own format already.
        const QString target = folder.copy_template(QStringLiteral("target.mdb"));
        // The target starts with the template's one format, which the file also holds, so the
        // first import adds 3 and finds 1; the source has four rows, hence three newlines in rows.
        CliRun imported = run_cli({"formats", "import", target, file});
        QCOMPARE(imported.err_text(), QString());
        QCOMPARE(imported.exit_code, 0);
        QCOMPARE(imported.out_text(), QStringLiteral("追加 : 3　既存 : 1\n"));
        const QString rows = format_rows(source);
        QCOMPARE(format_rows(target), rows);
        QCOMPARE(rows.count(QLatin1Char('\n')), 3);

        // A second import of the same file adds nothing: all four are found and the rows stay
        // unchanged.
        imported = run_cli({"formats", "import", target, file});
        QCOMPARE(imported.exit_code, 0);
        QCOMPARE(imported.out_text(), QStringLiteral("追加 : 0　既存 : 4\n"));
        QCOMPARE(format_rows(target), rows);
    }

    void faulty_file_changes_nothing_data() {
        QTest::addColumn<QByteArray>("from");  // a text of the exported file …
        QTest::addColumn<QByteArray>("to");    // … replaced by this
        QTest::addColumn<QByteArray>("at");    // the text whose line the message names
        QTest::addColumn<QString>("fault");

        // The text is cut right after nu, so the file ends in the middle of a value.
        QTest::newRow("truncated JSON")
            << QByteArray("\"区切り6\": null,\n      \"区切り7\"") << QByteArray("\"区切り6\": nu")
            << QByteArray("\"区切り6\": nu") << "JSON として読めません";
        // Formats are counted from the file's first, the template's own, so BETA-NET, whose 区切り3
        // is 投稿者：, is the third; its value becomes 128 copies of U+3042.
        QTest::newRow("delimiter longer than its column (third format)")
            << QByteArray("\"区切り3\": \"投稿者：\"")
            << "\"区切り3\": \"" + QString(128, QChar(0x3042)).toUtf8() + '"'
            << QByteArray("\"区切り3\": \"ああ")
            << "3 番目のフォーマットの「区切り3」が列の大きさ 255 バイトを超えています（256 "
               "バイト）。";
        // Removing adress's line leaves ALPHA-NET, the second format, without the key; the
        // expected line is found from its name line, one below the opening brace.
        QTest::newRow("missing key: the line where the format starts")
            << QByteArray("\"adress\": \"http://alpha.example/\",\n") << QByteArray()
            << QByteArray("\"name\": \"ALPHA-NET\"")
            << "2 番目のフォーマットにキー「adress」がありません。";
        QTest::newRow("name number as a text")
            << QByteArray("\"名称2\": 4,") << QByteArray("\"名称2\": \"4\",")
            << QByteArray("\"名称2\": \"4\"")
            << "2 番目のフォーマットの「名称2」は -32768 から 32767 の整数か null "
               "でなければなりません。";
        // 40000 is above 32767, the limit named in the message, and gets the same fault as a
        // number written as a text.
        QTest::newRow("name number beyond 16 bits")
            << QByteArray("\"名称2\": 4,") << QByteArray("\"名称2\": 40000,")
            << QByteArray("\"名称2\": 40000")
            << "2 番目のフォーマットの「名称2」は -32768 から 32767 の整数か null "
               "でなければなりません。";
        // ID is added on the same line as name, so the fault's line is that line.
        QTest::newRow("unknown key")
            << QByteArray("\"name\": \"ALPHA-NET\",")
            << QByteArray("\"name\": \"ALPHA-NET\", \"ID\": 7,") << QByteArray("\"ID\": 7")
            << "2 番目のフォーマットに不明なキー「ID」があります。";
        QTest::newRow("delimiter as a number")
            << QByteArray("\"区切り1\": \"#\"") << QByteArray("\"区切り1\": 3")
            << QByteArray("\"区切り1\": 3")
            << "2 番目のフォーマットの「区切り1」は文字列か null でなければなりません。";
    }
    void faulty_file_changes_nothing() {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QByteArray, at);
        QFETCH(QString, fault);
        TempFolder folder;
        const QString source = folder.copy_template(QStringLiteral("source.mdb"));
        add_formats(source);
        const QString file = folder.file(QStringLiteral("formats.json"));
        QCOMPARE(run_cli({"formats", "export", source, file}).exit_code, 0);
        QByteArray text = file_bytes(file);
        // Fails with the from text if the export no longer holds it, rather than importing an
        // unchanged file.
        QVERIFY2(text.contains(from), from.constData());
        // "Truncated" cuts everything after the replacement.
        const qsizetype cut = text.indexOf(from);
        // QByteArray::replace changes every occurrence of from, not only the first.
        text = QTest::currentDataTag() == QByteArray("truncated JSON") ? text.left(cut) + to
                                                                       : text.replace(from, to);
        write_file(file, text);

        const QString target = folder.copy_template(QStringLiteral("target.mdb"));
        const QString before = format_rows(target);
        // The whole file is kept too, so a refused import must leave the database byte for byte as
        // it was, not only its format rows.
        const QByteArray db_before = file_bytes(target);
        const CliRun run = run_cli({"formats", "import", target, file});
        QCOMPARE(run.exit_code, 2);
        QVERIFY(run.out.isEmpty());
        // A missing key is reported at the line of the "{" that opens its format.
        const int shift = fault.contains(QStringLiteral("がありません")) ? -1 : 0;
        // line_of searches the edited text, so the expected number matches the file the import
        // reads.
        const QString expected_line = QStringLiteral("%1 行目: ").arg(line_of(text, at) + shift);
        QVERIFY2(run.err_text().contains(expected_line + fault), run.err.constData());
        QCOMPARE(format_rows(target), before);
        QCOMPARE(file_bytes(target), db_before);
    }

    void identify_data() {
        QTest::addColumn<QString>("capture");  // a fixture, or text written as UTF-8
        QTest::addColumn<int>("exit_code");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("error");
        // identify prints a first line, the format found or the no-match message, then one line
        // per format in table order: the template's, ALPHA-NET, BETA-NET and the third with no
        // name.
        const QString template_line = QStringLiteral(
            "検索結果一覧\t識別名「検索結果一覧」は1行目にも末尾100文字にもありません"
            "（区切り1がテキストにないため、最初の区切りの前は探せません）。");
        const QString beta_line = QStringLiteral(
            "ＢＥＴＡ－ＮＥＴ\t識別名「会議室 \"β\"」は1行目にも末尾100文字にもありません"
            "（区切り1がテキストにないため、最初の区切りの前は探せません）。");
        const QString no_name_line =
            QStringLiteral(" \t識別名がありません（識別名もBBS名称も空白です）。");
        QTest::newRow("code page 932 capture, first line")
            << QStringLiteral("fixture:alpha_cp932.txt") << 0
            << QStringList{"ALPHA-NET", template_line,
                           "ALPHA-NET\t識別名「ALPHA-NET」が1行目と一致します。", beta_line,
                           no_name_line}
            << QString();
        // Without a match the exit status is 1.
        QTest::newRow("unknown board, LF line ends")
            << QStringLiteral("nobody here\n#1 a b\n") << 1
            << QStringList{"該当するフォーマットがありません。", template_line,
                           "ALPHA-NET\t識別名「ALPHA-NET」は1行目にも、末尾100文字にも、"
                           "最初の区切りの前にもありません。",
                           beta_line, no_name_line}
            << QString();
        // The name stands alone, but log creation refuses a text without a line end.
        QTest::newRow("no line end")
            << QStringLiteral("ALPHA-NET") << 1
            << QStringList{"該当するフォーマットがありません。", template_line,
                           "ALPHA-NET\t識別名「ALPHA-NET」が1行目と一致します。", beta_line,
                           no_name_line}
            << QStringLiteral("改行がないため、ログ作成はこのテキストを受け付けません。\n");
    }
    void identify() {
        QFETCH(QString, capture);
        QFETCH(int, exit_code);
        QFETCH(QStringList, lines);
        QFETCH(QString, error);
        TempFolder folder;
        const QString db = folder.copy_template();
        add_formats(db);
        QString file;
        if (capture.startsWith(QLatin1String("fixture:"))) {
            // mid(8) drops the 8 characters of fixture:, leaving for example alpha_cp932.txt in
            // the logmake fixture folder; other captures are written as UTF-8.
            file = QStringLiteral(TOBRIN_FIXTURES_DIR "/logmake/") + capture.mid(8);
        } else {
            file = folder.file(QStringLiteral("capture.txt"));
            write_file(file, capture.toUtf8());
        }
        const CliRun run = run_cli({"identify", db, file});
        // Standard error is compared whole, so it must be empty except in the no line end row.
        QCOMPARE(run.err_text(), error);
        QCOMPARE(run.exit_code, exit_code);
        // Every line, the last one too, ends with a newline.
        QCOMPARE(run.out_text(), lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    }
};

QTEST_GUILESS_MAIN(CliFormatsTest)
#include "cli_formats_test.moc"
