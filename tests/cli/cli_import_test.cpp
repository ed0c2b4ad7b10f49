// tobrin-cli import: captures in code page 932 of three boards imported into a template
// copy and read back field by field; exit statuses, standard input, the continuous
// processing of a folder and bad input.
#include <QDir>
#include <QFile>
#include <QtTest>

#include "logmake/logmake_fixture.h"
#include "platform/cp932.h"
#include "support/cli_run.h"
#include "support/temp_database.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

// Only builds the path; nothing checks that the file exists.
QString fixture(const QString& name) {
    return QStringLiteral(TOBRIN_FIXTURES_DIR "/logmake/") + name;
}

// The three boards of the fixtures, in table order after the template's own formats.
struct Boards {
    // Format IDs returned by add_format, one per board, compared with each stored row's board.
    int64_t alpha, beta, gamma;
};

// Beta's format has eight delimiters and seven name entries; gamma's starts with an empty
// delimiter and has seven delimiters and six name entries, with 0 in the second place.
Boards add_boards(const QString& path) {
    // The three formats go in after the template's, in the order alpha, beta, gamma; the IDs
    // returned are what stored rows carry as their board.
    const auto db = Database::open(path);
    Boards ids;
    // ALPHA-NET's format comes from board_format, and the captures built with board_message in
    // standard_input and invalid_bytes are imported through it.
    ids.alpha = add_format(*db, board_format(QStringLiteral("ALPHA-NET")));
    // [number] 題名：subject / 投稿者：poster (ID:from) / 日付：date / body
    ids.beta =
        add_format(*db, {QStringLiteral("ＢＥＴＡ－ＮＥＴ"),
                         QString(),
                         {QStringLiteral("会議室"), QStringLiteral("["), QStringLiteral("] 題名："),
                          QStringLiteral("投稿者："), QStringLiteral(" (ID:"), QStringLiteral(")"),
                          QStringLiteral("日付："), QStringLiteral("{ENTER}")},
                         {name_id::number, name_id::subject, name_id::poster, name_id::from,
                          name_id::none, name_id::date, name_id::body}});
    // ==== number ==== / From: poster / Date: date / Title: subject / body; the board's
    // name stands only in its logout banner.
    ids.gamma = add_format(
        *db,
        {QStringLiteral("GAMMA"),
         QStringLiteral("GAMMA BBS"),
         {QString(), QStringLiteral("==== "), QStringLiteral(" ===="), QStringLiteral("From: "),
          QStringLiteral("Date: "), QStringLiteral("Title: "), QStringLiteral("{ENTER}")},
         {name_id::number, 0, name_id::poster, name_id::date, name_id::subject, name_id::body}});
    return ids;
}

QString line(const QString& file, int stored, int duplicates) {
    // For line("a.txt", 2, 0) the result is a.txt, a tab, 登録 : 2, a full-width space, 重複 : 0 and a
    // newline; the CLI prints one such line per file.
    return file + QStringLiteral("\t登録 : %1　重複 : %2\n").arg(stored).arg(duplicates);
}

void compare_row(const StoredRow& row, int64_t board, const QString& number, const QString& subject,
                 const QString& poster, const QVariant& from, const QDateTime& date,
                 const QString& body) {
    // from is compared as the QVariant given, so QVariant() requires a Null from for boards whose
    // format has none.
    QCOMPARE(row.board, board);
    QCOMPARE(row.number, QVariant(number));
    QCOMPARE(row.subject, QVariant(subject));
    QCOMPARE(row.poster, QVariant(poster));
    QCOMPARE(row.from, from);
    QCOMPARE(row.date, QVariant(date));
    QCOMPARE(row.body, QVariant(body));
}

}  // namespace

class CliImportTest : public QObject {
    Q_OBJECT

  private slots:
    void three_boards_in_code_page_932() {
        TempFolder folder;
        const QString db_path = folder.copy_template();
        const Boards ids = add_boards(db_path);
        const QString alpha = fixture(QStringLiteral("alpha_cp932.txt"));
        const QString beta = fixture(QStringLiteral("beta_cp932.txt"));
        const QString gamma = fixture(QStringLiteral("gamma_cp932.txt"));

        // alpha and gamma in one run: each file gets its own line, in argument order.
        CliRun run = run_cli({QStringLiteral("import"), db_path, alpha, gamma});
        QCOMPARE(run.err_text(), QString());  // not a terminal: nothing but the result lines
        QCOMPARE(run.exit_code, 0);
        QCOMPARE(run.out_text(), line(alpha, 2, 0) + line(gamma, 2, 0));
        // A base date of 1998/06/30 puts the board's 1998/07/01 a year back.
        run = run_cli({QStringLiteral("import"), db_path, QStringLiteral("--base-date"),
                       QStringLiteral("98/06/30"), beta});
        // With base date 98/06/30, beta's 07/01 message lands in 1997 and its 06/30 message stays
        // in 1998, as rows[4] and rows[5] show.
        QCOMPARE(run.exit_code, 0);
        QCOMPARE(run.out_text(), line(beta, 2, 0));

        const auto db = Database::open(db_path);
        const auto rows = stored_rows(*db);
        // Six rows in import order: alpha's two, gamma's two, beta's two.
        QCOMPARE(rows.size(), size_t(6));
        compare_row(rows[0], ids.alpha, "0001", "モデムの設定", "yamada", QVariant(),
                    at(1998, 4, 1, 12, 34), "ATZ で初期化します。\r\nよろしく。");
        compare_row(rows[1], ids.alpha, "0002", "Re: モデムの設定", "鈴木", QVariant(),
                    at(1998, 4, 2, 9, 5), "ありがとうございます。");
        compare_row(rows[2], ids.gamma, "001", "it's Christmas", "suzuki", QVariant(),
                    at(1998, 12, 25, 23, 59, 59), "メリークリスマス");
        // Gamma's second body keeps its last line, the logout banner naming GAMMA BBS.
        compare_row(rows[3], ids.gamma, "002", "新年", "O'Brien", QVariant(), at(1999, 1, 1),
                    "Happy new year\r\nThank you for using GAMMA BBS");
        // Only beta has a from value, taken from between (ID: and ).
        compare_row(rows[4], ids.beta, "00012", "ご挨拶", "山田太郎", QVariant("ABC12345"),
                    at(1997, 7, 1, 9, 5), "はじめまして。\r\n山田です。");
        compare_row(rows[5], ids.beta, "00013", "返信", "佐藤", QVariant("XYZ00001"),
                    at(1998, 6, 30, 23, 0), "よろしく\r\nお願いします。");

        // Everything again: all duplicates, nothing stored.
        run = run_cli({QStringLiteral("import"), db_path, alpha, gamma});
        // The second runs find every message stored already, 0 stored and 2 duplicates per file;
        // the base date is accepted with a four-digit year too.
        QCOMPARE(run.out_text(), line(alpha, 0, 2) + line(gamma, 0, 2));
        run = run_cli({QStringLiteral("import"), db_path, QStringLiteral("--base-date"),
                       QStringLiteral("1998/06/30"), beta});
        QCOMPARE(run.out_text(), line(beta, 0, 2));
        QCOMPARE(stored_rows(*db).size(), size_t(6));
    }

    // Standard input when no file is named; LF-only text works.
    void standard_input() {
        TempFolder folder;
        const QString db_path = folder.copy_template();
        add_boards(db_path);
        // The capture is made in code page 932 with CRLF line ends, which the next line turns into
        // LF.
        QByteArray text = to_cp932(QStringLiteral("ALPHA-NET\n") +
                                   board_message("7", "p", "98/01/01 1:00", "件名", "本文"));
        text.replace("\r\n", "\n");
        const CliRun run = run_cli({QStringLiteral("import"), db_path}, {.input = text});
        QCOMPARE(run.exit_code, 0);
        // With no file named, the result line uses - as the file name.
        QCOMPARE(run.out_text(), line(QStringLiteral("-"), 1, 0));
        const auto db = Database::open(db_path);
        QCOMPARE(stored_rows(*db)[0].subject, QVariant(QStringLiteral("件名")));
    }

    // Invalid code page 932 bytes (a lead byte without its trail byte, 0x81 0x7F) are
    // replaced, never a crash; the message is stored whole.
    void invalid_bytes() {
        TempFolder folder;
        const QString db_path = folder.copy_template();
        add_boards(db_path);
        QByteArray bytes = to_cp932(QStringLiteral("ALPHA-NET\r\n") +
                                    board_message("1", "p", "98/01/01 1:00", "s", "a@b"));
        // The @ of a@b becomes the invalid pair, putting it between a and b in the body.
        bytes.replace("@", QByteArray("\x81\x7F", 2));
        bytes.append('\x82');  // cut off after a lead byte
        const QString file = folder.file(QStringLiteral("bad.txt"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        const CliRun run = run_cli({QStringLiteral("import"), db_path, file});
        QCOMPARE(run.exit_code, 0);
        QCOMPARE(run.out_text(), line(file, 1, 0));
        const auto db = Database::open(db_path);
        const QString body = stored_rows(*db)[0].body.toString();
        QVERIFY2(body.startsWith(QLatin1Char('a')) && body.contains(QLatin1Char('b')),
                 qPrintable(body));
        // The invalid bytes come out as U+FFFD, while a and b around them are kept.
        QVERIFY(body.contains(QChar(0xFFFD)));
    }

    // Exit 1 when a file is not recognised, cannot be read or fails; the others are
    // imported and every file has its line.
    void failures_exit_1_data() {
        QTest::addColumn<QString>("content");  // "" = the file does not exist
        QTest::addColumn<QString>("error");    // part of standard error
        QTest::addColumn<bool>("has_line");
        QTest::newRow("no format") << "UNKNOWN\r\n#1 a\r\n"
                                   << "該当するフォーマットがありません。" << true;
        QTest::newRow("no line end") << "ALPHA-NET"
                                     << "データがありません。" << true;
        QTest::newRow("date not a date")
            << "ALPHA-NET\r\n" + board_message("9", "p", "someday", "s", "b") << "エラー　：　13"
            << true;
        // A missing file gets no result line, unlike the other three rows.
        QTest::newRow("missing file") << ""
                                      << "ファイルを読めません" << false;
    }
    void failures_exit_1() {
        QFETCH(QString, content);
        QFETCH(QString, error);
        QFETCH(bool, has_line);
        TempFolder folder;
        const QString db_path = folder.copy_template();
        add_boards(db_path);
        const QString file = folder.file(QStringLiteral("in.txt"));
        // An empty content leaves the file uncreated; the others are written as UTF-8.
        if (!content.isEmpty()) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content.toUtf8());
        }
        const QString alpha = fixture(QStringLiteral("alpha_cp932.txt"));
        // The failing file is named before alpha, which is still imported with 2 stored; the exit
        // status is 1 because of the first.
        const CliRun run = run_cli({QStringLiteral("import"), db_path, file, alpha});
        QCOMPARE(run.exit_code, 1);
        QVERIFY2(run.err_text().contains(error), run.err.constData());
        QCOMPARE(run.out_text(), (has_line ? line(file, 0, 0) : QString()) + line(alpha, 2, 0));
    }

    void wrong_usage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no database") << QStringList{"import"};
        QTest::newRow("unknown option") << QStringList{"import", "@", "--fast", "x.txt"};
        QTest::newRow("base date not a date") << QStringList{"import", "@", "--base-date", "xx"};
        QTest::newRow("base date without value") << QStringList{"import", "@", "--base-date"};
        QTest::newRow("continuous with files")
            << QStringList{"import", "@", "--continuous", "dir", "x.txt"};
    }
    void wrong_usage() {
        QFETCH(QStringList, args);
        TempFolder folder;
        const QString db_path = folder.copy_template();
        // @ stands for the real database path, so each row fails only on its arguments.
        args.replaceInStrings(QStringLiteral("@"), db_path);
        const CliRun run = run_cli(args);
        // Usage errors exit 2 with a message on standard error and nothing on standard output.
        QCOMPARE(run.exit_code, 2);
        QVERIFY(!run.err.isEmpty());
        QVERIFY(run.out.isEmpty());
    }

    // A text file in place of a database makes the run exit 1, not 2, with 3049 in the error.
    void not_a_database() {
        TempFolder folder;
        const QString path = folder.file(QStringLiteral("junk.mdb"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("this is not a database, just text\n");
        f.close();
        const CliRun run =
            run_cli({QStringLiteral("import"), path, fixture(QStringLiteral("alpha_cp932.txt"))});
        QCOMPARE(run.exit_code, 1);
        QVERIFY2(run.err_text().contains(QStringLiteral("3049")), run.err.constData());
    }

    // --continuous: the folder's files in name order; imported files without duplicates are
    // deleted, the unrecognised one stays (exit 1).
    void continuous() {
        TempFolder folder;
        const QString db_path = folder.copy_template();
        add_boards(db_path);
        // The transfer folder holds 1.txt and 2.txt copied from the alpha and gamma captures, and
        // 3.txt that no format recognises.
        const QString transfer = folder.file(QStringLiteral("loghld"));
        QDir().mkpath(transfer);
        QFile::copy(fixture(QStringLiteral("alpha_cp932.txt")), transfer + "/1.txt");
        QFile::copy(fixture(QStringLiteral("gamma_cp932.txt")), transfer + "/2.txt");
        QFile unknown(transfer + "/3.txt");
        QVERIFY(unknown.open(QIODevice::WriteOnly));
        unknown.write("nobody\r\n");
        unknown.close();

        const CliRun run =
            run_cli({QStringLiteral("import"), db_path, QStringLiteral("--continuous"), transfer});
        QCOMPARE(run.exit_code, 1);
        // Result lines give bare file names, in name order; the unrecognised 3.txt gets 0 stored
        // and 0 duplicates.
        QCOMPARE(run.out_text(), line("1.txt", 2, 0) + line("2.txt", 2, 0) + line("3.txt", 0, 0));
        // Only 3.txt is left: 1.txt and 2.txt were imported with no duplicates and so deleted.
        QCOMPARE(QDir(transfer).entryList(QDir::Files), QStringList{"3.txt"});
    }
};

QTEST_GUILESS_MAIN(CliImportTest)
#include "cli_import_test.moc"
