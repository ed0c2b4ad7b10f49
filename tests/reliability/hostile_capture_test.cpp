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
    qsizetype x_count = -1;  // when not -1, the body is this many 'x' (not built here)
};

QByteArray capture_cp932(const QString& text) { return to_cp932(board + "\r\n" + text); }

qsizetype reported_stored(const QString& out) {
    static const QRegularExpression summary(QStringLiteral("登録 : (\\d+)"));
    const QRegularExpressionMatch m = summary.match(out);
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

// One hostile capture and what its import must leave.
struct HostileCase {
    QByteArray bytes;
    QString long_delimiter;  // a second format's 区切り4, when given
    int exit_code = 0;
    QList<Expected> rows;
};

// Builds the case named; its bytes are made only when its test runs, one case at a time.
HostileCase hostile_case(const QString& name) {
    if (name == "200 MB on one line") {
        // 200 MB without a line end, as the body of one message.
        constexpr qsizetype size = 200 * 1024 * 1024;
        QByteArray one_line = capture_cp932(header);
        one_line.append(QByteArray(size, 'x'));
        return {one_line, QString(), 0, {{"件名", QString(), size}}};
    }
    if (name == "only delimiters")
        return {
            capture_cp932(QStringLiteral("#  \r\nSubject: \r\n").repeated(500)), QString(), 1, {}};
    if (name == "NUL bytes in a body") {
        QByteArray nul = capture_cp932(header + "a");
        nul.append(QByteArray("\0b\0\0c", 5));
        return {nul,
                QString(),
                0,
                {{"件名", QStringLiteral("a") + QChar(0) + "b" + QChar(0) + QChar(0) + "c"}}};
    }
    if (name == "invalid UTF-8") {
        // UTF-8 Japanese with one broken sequence: not UTF-8, so read as code page 932,
        // where the date's weekday is no longer a date.
        QByteArray utf8 = (board + "\r\n" + header + "本文").toUtf8();
        utf8.append("\xE6\x9C");
        return {utf8, QString(), 1, {}};
    }
    if (name == "lone CRs") {
        QByteArray lone_cr = capture_cp932(header + QStringLiteral("一行目\r\n二行目"));
        lone_cr.replace("\r\n", "\r");
        return {lone_cr, QString(), 0, {{"件名", "一行目\r\n二行目"}}};
    }
    if (name == "a delimiter of 255 characters") {
        const QString delimiter = QString(255, QLatin1Char('='));  // the field holds 255 bytes
        return {capture_cp932(QStringLiteral("#0001 yamada 98/04/01(水) 12:34\r\n") + delimiter +
                              QStringLiteral("件名\r\n本文\r\n")),
                delimiter,
                0,
                {{"件名", "本文"}}};
    }
    if (name == "a date of 10,000 digits")
        return {capture_cp932(QStringLiteral("#0001 yamada ") + QString(10000, QLatin1Char('9')) +
                              QStringLiteral(" 12:34\r\nSubject: 件名\r\n本文\r\n")),
                QString(),
                1,
                {}};
    qFatal("no hostile case %s", qPrintable(name));
}

}  // namespace

class HostileCaptureTest : public QObject {
    Q_OBJECT

  private slots:
    void import_survives_data() {
        QTest::addColumn<QString>("name");
        for (const char* name :
             {"200 MB on one line", "only delimiters", "NUL bytes in a body", "invalid UTF-8",
              "lone CRs", "a delimiter of 255 characters", "a date of 10,000 digits"})
            QTest::newRow(name) << QString::fromUtf8(name);
    }

    void import_survives() {
        QFETCH(QString, name);
        HostileCase hostile = hostile_case(name);

        TempFolder folder;
        const QString db_path = folder.copy_template();
        {
            const auto db = Database::open(db_path);
            FormatRow format = board_format(board);
            if (!hostile.long_delimiter.isEmpty()) format.delimiters[4] = hostile.long_delimiter;
            add_format(*db, format);
        }
        const QString capture = folder.file("capture.txt");
        write_file(capture, hostile.bytes);
        hostile.bytes = QByteArray();

        const CliRun run = run_cli({"import", db_path, capture});
        QCOMPARE(run.exit_code, hostile.exit_code);
        // A message that cannot be stored is named with the engine's reason.
        if (hostile.exit_code != 0)
            QVERIFY2(run.err_text().contains("型が一致しません"), run.err.constData());
        QCOMPARE(query_text(db_path, "PRAGMA integrity_check"), "ok");
        const QList<Expected>& rows = hostile.rows;
        QCOMPARE(reported_stored(run.out_text()), rows.size());
        const std::vector<StoredRow> stored = stored_rows(*Database::open(db_path));
        QCOMPARE(qsizetype(stored.size()), rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QCOMPARE(stored[i].subject.toString(), rows[i].subject);
            if (rows[i].x_count < 0) {
                QCOMPARE(stored[i].body.toString(), rows[i].body);
                continue;
            }
            const QString body = stored[i].body.toString();
            QCOMPARE(body.size(), rows[i].x_count);
            QVERIFY(body.count(QLatin1Char('x')) == body.size());  // not QCOMPARE: 200 MB
        }
    }
};

QTEST_GUILESS_MAIN(HostileCaptureTest)
#include "hostile_capture_test.moc"
