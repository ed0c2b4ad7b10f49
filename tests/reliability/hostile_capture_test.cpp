// Hostile captures through tobrin-cli import, as a user's file reaches log creation: no crash,
// the file stays a sound database, a message that cannot be stored is named and stores
// nothing, and what the run says it stored is what it holds, each message whole.
#include <QRegularExpression>
#include <QtTest>

#include "logmake/logmake_fixture.h"
#include "platform/cp932.h"
#include "support/cli_run.h"
#include "support/sql_fixture.h"
#include "support/temp_database.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

const QString board = QStringLiteral("ALPHA-NET");
const QString header = board_message("0001", "yamada", "98/04/01(水) 12:34", "件名", "");

struct Expected {
    QString subject;
    QString body;
};
using ExpectedRows = QList<Expected>;

QByteArray capture_cp932(const QString& text) { return to_cp932(board + "\r\n" + text); }

qsizetype reported_stored(const QString& out) {
    static const QRegularExpression summary(QStringLiteral("登録 : (\\d+)"));
    const QRegularExpressionMatch m = summary.match(out);
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

}  // namespace

Q_DECLARE_METATYPE(ExpectedRows)

class HostileCaptureTest : public QObject {
    Q_OBJECT

  private slots:
    void import_survives_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("long_delimiter");  // a second format's 区切り4, when given
        QTest::addColumn<int>("exit_code");
        QTest::addColumn<ExpectedRows>("rows");

        // 200 MB without a line end, as the body of one message.
        QByteArray one_line = capture_cp932(header);
        one_line.append(QByteArray(200 * 1024 * 1024, 'x'));
        QTest::newRow("200 MB on one line")
            << one_line << QString() << 0
            << ExpectedRows{{"件名", QString(200 * 1024 * 1024, QLatin1Char('x'))}};

        QTest::newRow("only delimiters")
            << capture_cp932(QStringLiteral("#  \r\nSubject: \r\n").repeated(500)) << QString()
            << 1 << ExpectedRows{};

        QByteArray nul = capture_cp932(header + "a");
        nul.append(QByteArray("\0b\0\0c", 5));
        QTest::newRow("NUL bytes in a body")
            << nul << QString() << 0
            << ExpectedRows{{"件名", QStringLiteral("a") + QChar(0) + "b" + QChar(0) + QChar(0) + "c"}};

        // UTF-8 Japanese with one broken sequence: not UTF-8, so read as code page 932, where
        // the date's weekday is no longer a date.
        QByteArray utf8 = (board + "\r\n" + header + "本文").toUtf8();
        utf8.append("\xE6\x9C");
        QTest::newRow("invalid UTF-8") << utf8 << QString() << 1 << ExpectedRows{};

        QByteArray lone_cr = capture_cp932(header + QStringLiteral("一行目\r\n二行目"));
        lone_cr.replace("\r\n", "\r");
        QTest::newRow("lone CRs") << lone_cr << QString() << 0
                                  << ExpectedRows{{"件名", "一行目\r\n二行目"}};

        const QString long_delimiter = QString(255, QLatin1Char('='));  // the field holds 255 bytes
        QTest::newRow("a delimiter of 255 characters")
            << capture_cp932(QStringLiteral("#0001 yamada 98/04/01(水) 12:34\r\n") +
                             long_delimiter + QStringLiteral("件名\r\n本文\r\n"))
            << long_delimiter << 0 << ExpectedRows{{"件名", "本文"}};

        QTest::newRow("a date of 10,000 digits")
            << capture_cp932(QStringLiteral("#0001 yamada ") + QString(10000, QLatin1Char('9')) +
                             QStringLiteral(" 12:34\r\nSubject: 件名\r\n本文\r\n"))
            << QString() << 1 << ExpectedRows{};
    }

    void import_survives() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, long_delimiter);
        QFETCH(int, exit_code);
        QFETCH(ExpectedRows, rows);

        TempFolder folder;
        const QString db_path = folder.copy_template();
        {
            const auto db = Database::open(db_path);
            FormatRow format = board_format(board);
            if (!long_delimiter.isEmpty()) format.delimiters[4] = long_delimiter;
            add_format(*db, format);
        }
        const QString capture = folder.file("capture.txt");
        write_file(capture, bytes);
        bytes.clear();

        const CliRun run = run_cli({"import", db_path, capture});
        QCOMPARE(run.exit_code, exit_code);
        // A message that cannot be stored is named with the engine's reason.
        if (exit_code != 0) QVERIFY2(run.err_text().contains("型が一致しません"), run.err.constData());
        QCOMPARE(query_text(db_path, "PRAGMA integrity_check"), "ok");
        const std::vector<StoredRow> stored = stored_rows(*Database::open(db_path));
        QCOMPARE(reported_stored(run.out_text()), rows.size());
        QCOMPARE(qsizetype(stored.size()), rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QCOMPARE(stored[i].subject.toString(), rows[i].subject);
            const QString body = stored[i].body.toString();
            QCOMPARE(body.size(), rows[i].body.size());
            QVERIFY(body == rows[i].body);  // not QCOMPARE: it would print 200 MB
        }
    }
};

QTEST_GUILESS_MAIN(HostileCaptureTest)
#include "hostile_capture_test.moc"
