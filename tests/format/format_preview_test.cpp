// The editor's status line: the count of messages the edited format cuts equals what log
// creation stores for the same capture into an empty database; recognition and its reason;
// failures of a piece stop the count without failing the preview.
#include "format/format_preview.h"

#include <QtTest>

#include "logmake/log_parser.h"
#include "logmake/logmake_fixture.h"
#include "platform/text_file.h"
#include "support/scripted_prompts.h"
#include "support/temp_database.h"

// Registers FormatRow as a metatype so that QTest::addColumn<FormatRow> and QFETCH can carry whole
// format rows through the data table.
Q_DECLARE_METATYPE(tobrin::test::FormatRow)

using namespace tobrin;
using namespace tobrin::test;

namespace {

// The board name serves both as the added format's name and as the first line of each capture,
// which is where the recognised rows find it.
const QString board_a = QStringLiteral("ALPHA-NET");
// The body holds a CR LF of its own, yet every row still counts this as one message.
const QString first =
    board_message("0001", "yamada", "98/04/01(水) 12:34", "Hello", "first body\r\nline 2");
const QString second =
    board_message("0002", "suzuki", "98/04/01(水) 9:05", "it's me", "second body");
// A month of 13 and a day of 45: the status line rows show this piece stopping the count with a
// type mismatch on 投稿日.
const QString not_a_date = board_message("0003", "tanaka", "98/13/45 10:00", "Third", "third");
// Two delimiters side by side: the date piece is empty, and so is the key.
const QString no_date = QStringLiteral("#0004 kato Subject: x\r\ny\r\n");

// The same pair is handed to format_preview and, through Board::make, to make_log, so both sides
// read the two-digit years against the same dates.
const DateContext dates{QDate(1999, 1, 10), QDate(1999, 6, 1)};

// qFatal ends the whole run when a fixture is missing, instead of failing only the row that needs
// it.
QString fixture_text(const QString& name) {
    QString text;
    // Line ends come back as CR LF, matching the captures built in this file.
    if (!read_text_file(QStringLiteral(TOBRIN_FIXTURES_DIR "/logmake/") + name, &text,
                        LineEnds::CrLf))
        qFatal("fixture %s missing", qPrintable(name));
    return text;
}

// The template's own formats, then the board's, in a fresh copy of the template.
struct Board {
    // Members are set up in declaration order, so the folder must come before path, and path
    // before db, which opens the copied template.
    TempFolder folder;
    QString path = folder.copy_template();
    std::unique_ptr<Database> db = Database::open(path);

    // What make_log stores of the capture.
    MakeLogResult make(const QString& capture) {
        // Each call opens its own format and 名称 recordsets and its own empty prompts and progress,
        // so no state is left over between rows.
        const auto format_rs = db->open_recordset(QStringLiteral("format"), RecordsetType::Dynaset);
        const auto name_rs = db->open_recordset(QStringLiteral("名称"), RecordsetType::Dynaset);
        ScriptedPrompts prompts;
        RecordingProgress progress;
        const MakeLogOptions options{dates.base_date, dates.today, true};
        return make_log(capture, *db, *format_rs, *name_rs, prompts, progress, options);
    }
};

}  // namespace

class FormatPreviewTest : public QObject {
    Q_OBJECT

  private slots:
    void counts_what_log_creation_stores_data() {
        QTest::addColumn<FormatRow>("format");
        QTest::addColumn<QString>("capture");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("fails");

        const FormatRow board = board_format(board_a);
        const QString head = board_a + QStringLiteral("\r\n");
        QTest::newRow("two messages") << board << head + first + second << 2 << false;
        // The bad date is the third message; the copy of first that follows it is never reached,
        // so the count stays at 2 and the run counts as failed.
        QTest::newRow("a date that is not a date stops the count at the third")
            << board << head + first + second + not_a_date + first << 2 << true;
        // The empty date piece sits between first and second, so only first is counted: 1.
        QTest::newRow("a message without a date stops the count")
            << board << head + first + no_date + second << 1 << true;
        FormatRow dateless = board;
        // With the third name slot set to none, no piece feeds 投稿日, and both sides store nothing
        // and report a failure.
        dateless.names[2] = name_id::none;
        QTest::newRow("no piece routed to 投稿日: nothing can be stored")
            << dateless << head + first + second << 0 << true;
        FormatRow marked = board;
        marked.delimiters[0] = QStringLiteral("=== START ===");
        // Only second follows the marker, so 1 is expected, although first comes earlier in the
        // text.
        QTest::newRow("start marker skips what comes before it")
            << marked << head + first + QStringLiteral("=== START ===\r\n") + second << 1 << false;
        QTest::newRow("no message in the text")
            << board << head + QStringLiteral("nothing here\r\n") << 0 << false;
        QTest::newRow("code page 932 capture")
            << board << fixture_text(QStringLiteral("alpha_cp932.txt")) << 2 << false;
    }
    void counts_what_log_creation_stores() {
        QFETCH(FormatRow, format);
        QFETCH(QString, capture);
        QFETCH(int, expected);
        QFETCH(bool, fails);

        Board board;
        add_format(*board.db, format);
        const std::vector<FormatValues> formats = read_all_formats(*board.db);
        const NameFields names = read_name_fields(*board.db);
        // The last format read is taken as the one add_format has just written.
        const int edited = static_cast<int>(formats.size()) - 1;
        const FormatPreview preview = format_preview(capture, formats, edited, names, dates);
        const MakeLogResult stored = board.make(capture);

        // Both results are held against the same expected number, so this row checks that the
        // preview and log creation agree with each other.
        QCOMPARE(stored.stored, expected);
        QCOMPARE(preview.messages, int64_t(expected));
        QCOMPARE(preview.recognised_index, edited);
        QCOMPARE(!preview.failure.isEmpty(), fails);
        QCOMPARE(stored.outcome == MakeLogOutcome::Failed, fails);
        QVERIFY(!preview.cancelled);
        // Only the start is compared, because failure text may follow the count, as the status
        // line rows show.
        QVERIFY(preview.status_line.startsWith(
            QStringLiteral("識別: %1　この書式で %2 件").arg(board_a).arg(expected)));
        QVERIFY(preview.reason.isEmpty());
    }

    void status_line_data() {
        QTest::addColumn<QString>("capture");
        QTest::addColumn<QString>("expected");
        const QString beta = QStringLiteral("BETA");
        QTest::newRow("recognised as the edited format")
            << board_a + "\r\n" + first + second << "識別: ALPHA-NET　この書式で 2 件";
        QTest::newRow("an earlier format matches too")
            << beta + "\r\n" + board_a + "\r\n" + first
            << "識別: BETA　この書式で 1 "
               "件　この書式も一致しますが、先に並ぶ「BETA」が選ばれます。";
        // The 120 dots push the board name out of the last 100 characters, and the first line is
        // banner, so the format is recognised nowhere.
        QTest::newRow("not recognised: the reason")
            << "banner\r\n" + first + QString(120, QLatin1Char('.'))
            << "識別: なし　この書式で 1 件　識別名「ALPHA-NET」は1行目にも、末尾100文字にも、"
               "最初の区切りの前にもありません。";
        QTest::newRow("a failure and the reason, in that order")
            << "banner\r\n" + not_a_date + QString(120, QLatin1Char('.'))
            << "識別: なし　この書式で 0 件　1 件目で停止: 投稿日「98/13/45 10:00」: "
               "型が一致しません。　識別名「ALPHA-NET」は1行目にも、末尾100文字にも、"
               "最初の区切りの前にもありません。";
        // The whole capture is the board name, with no CR LF: nothing is counted and the line-end
        // notice is given.
        QTest::newRow("no line end")
            << board_a
            << "識別: なし　この書式で 0 件　サンプルに改行がないため、ログ作成は受け付けません。";
    }
    void status_line() {
        QFETCH(QString, capture);
        QFETCH(QString, expected);
        // BETA lives only in this vector, never in the database; it sits at index 0 ahead of the
        // edited format at index 1, so it wins whenever its name opens the capture.
        std::vector<FormatValues> formats(2);
        formats[0].name = QStringLiteral("BETA");
        formats[0].delimiters[1] = QStringLiteral("#");
        Board board;
        add_format(*board.db, board_format(board_a));
        formats[1] = read_all_formats(*board.db).back();
        const FormatPreview preview =
            format_preview(capture, formats, 1, read_name_fields(*board.db), dates);
        QCOMPARE(preview.status_line, expected);
    }

    // The edited format's values count, not those stored: an empty 区切り1 cannot cut. A
    // format without any delimiter (a board of thread files) recognises no text at all.
    void empty_first_delimiter() {
        std::vector<FormatValues> formats(1);
        formats[0].name = board_a;
        // Only the third delimiter slot is set. Recognition still succeeds at index 0, but cutting
        // fails with the 区切り1 message.
        formats[0].delimiters[2] = QStringLiteral(" ");
        const FormatPreview preview =
            format_preview(board_a + "\r\n" + first, formats, 0, NameFields{}, dates);
        QCOMPARE(preview.messages, int64_t(0));
        QCOMPARE(preview.failure, QStringLiteral("区切り1が空のため切り分けられません。"));
        QCOMPARE(preview.recognised_index, 0);

        // Once that slot is reset, no delimiter is left at all: recognition returns -1 and the
        // reason explains why.
        formats[0].delimiters[2].reset();
        const FormatPreview without =
            format_preview(board_a + "\r\n" + first, formats, 0, NameFields{}, dates);
        QCOMPARE(without.recognised_index, -1);
        QVERIFY2(without.reason.contains(QStringLiteral("区切りが一つもない")),
                 qPrintable(without.reason));
    }

    void cancel_stops_at_once() {
        Board board;
        add_format(*board.db, board_format(board_a));
        const std::vector<FormatValues> formats = read_all_formats(*board.db);
        // The flag is already set before the call, so the preview should give up almost at once.
        // The test accepts 0 or 1 messages and requires an empty status line.
        const std::atomic<bool> cancel{true};
        const FormatPreview preview = format_preview(board_a + "\r\n" + first + second, formats,
                                                     static_cast<int>(formats.size()) - 1,
                                                     read_name_fields(*board.db), dates, &cancel);
        QVERIFY(preview.cancelled);
        QVERIFY(preview.messages < 2);
        QVERIFY(preview.status_line.isEmpty());
    }
};

QTEST_GUILESS_MAIN(FormatPreviewTest)
#include "format_preview_test.moc"
