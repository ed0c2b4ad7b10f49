// tobrin-cli reflow: standard input to standard output in the input's encoding and line
// ends, and the refusal of bad arguments and undecodable input.
#include <QTest>

#include "support/cli_run.h"

using namespace Qt::StringLiterals;
using namespace tobrin::test;

// Each data function feeds the test of the same name one row per case; reflow reads standard input
// and writes standard output.
class CliReflowTest : public QObject {
    Q_OBJECT
  private slots:
    void rewraps_standard_input_data();
    void rewraps_standard_input();
    void refuses_bad_arguments_data();
    void refuses_bad_arguments();
    void refuses_undecodable_input();
};

void CliReflowTest::rewraps_standard_input_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");

    // Width 5 holds five full-width characters. あいうえお stays whole, and かきくけこさ breaks before さ.
    QTest::newRow("UTF-8 with LF stays UTF-8 with LF")
        << QStringList{"--width", "5"} << "あいうえお\nかきくけこさ\n"_ba
        << "あいうえお\nかきくけこ\nさ\n"_ba;
    // あいう CR LF えお in code page 932, joined into one line.
    QTest::newRow("code page 932 stays code page 932")
        << QStringList{"--width", "10"} << "\x82\xA0\x82\xA2\x82\xA4\r\n\x82\xA6\x82\xA8"_ba
        << "\x82\xA0\x82\xA2\x82\xA4\x82\xA6\x82\xA8"_ba;
    // At width 3, six half-width letters fill a line: abcdefgh breaks after f. The rest, gh, is
    // joined with the next line's ij。, and klm stays on its own line. CR LF is written back
    // wherever a line ends.
    QTest::newRow("CR LF line ends are kept")
        << QStringList{"--width=3"} << "abcdefgh\r\nij。\r\nklm\r\n"_ba
        << "abcdef\r\nghij。\r\nklm\r\n"_ba;
    // --cut drops the space and the tab between the characters. The UTF-8 byte-order mark at the
    // start is written back out.
    QTest::newRow("--cut removes blanks, byte-order mark kept")
        << QStringList{"--cut", "--width", "10"} << "\xEF\xBB\xBFあ い\tう"_ba
        << "\xEF\xBB\xBFあいう"_ba;
    // Empty input gives empty output with status 0.
    QTest::newRow("empty input") << QStringList{"--width", "4"} << QByteArray() << QByteArray();
}

void CliReflowTest::rewraps_standard_input() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    const CliRun run = run_cli(QStringList{QStringLiteral("reflow")} + args, {.input = input});
    QCOMPARE(run.exit_code, 0);
    QCOMPARE(run.out, expected);
    QVERIFY(run.err.isEmpty());
}

void CliReflowTest::refuses_bad_arguments_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no width") << QStringList{"--cut"};
    QTest::newRow("width without a value") << QStringList{"--width"};
    QTest::newRow("width 1") << QStringList{"--width", "1"};
    QTest::newRow("width not a number") << QStringList{"--width", "abc"};
    QTest::newRow("width beyond 16 bits") << QStringList{"--width", "40000"};
    QTest::newRow("unknown argument") << QStringList{"--width", "5", "--fast"};
}

// Every bad argument gives status 2, nothing on standard output and a message on standard error;
// the input abc is never written out.
void CliReflowTest::refuses_bad_arguments() {
    QFETCH(QStringList, args);
    const CliRun run = run_cli(QStringList{QStringLiteral("reflow")} + args, {.input = "abc"_ba});
    QCOMPARE(run.exit_code, 2);
    QVERIFY(run.out.isEmpty());
    QVERIFY(!run.err.isEmpty());
}

// Bytes that are neither UTF-8 nor code page 932 would come out as "?": refuse instead.
void CliReflowTest::refuses_undecodable_input() {
    // 0x82 is a code page 932 lead byte, but 0x20 cannot follow it, and the bytes are not valid
    // UTF-8 either. The arguments are valid, so the status is 1 rather than 2.
    const CliRun run = run_cli({"reflow", "--width", "5"}, {.input = "abc\x82\x20xyz"_ba});
    QCOMPARE(run.exit_code, 1);
    QVERIFY(run.out.isEmpty());
    QVERIFY(!run.err.isEmpty());
}

QTEST_GUILESS_MAIN(CliReflowTest)
#include "cli_reflow_test.moc"
