// The progress panel's arithmetic: which positions redraw, and the time label.
#include "platform/progress_steps.h"

#include <QtTest>

using namespace tobrin;

class ProgressStepsTest : public QObject {
    Q_OBJECT

  private slots:
    // A total of 100 has a step of 5: positions 1 … 100 redraw once per twentieth (21
    // times, b = 0 … 20); a total below 10 has a step of 0 and every position redraws.
    void redraws_data() {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("redraws");
        QTest::newRow("100 characters") << 100 << 5 << 21;
        QTest::newRow("8 characters, step 0") << 8 << 0 << 8;
        QTest::newRow("30: 1.5 rounds to 2") << 30 << 2 << 16;  // b = round(p/2), 0 … 15
        // b runs to 25: positions 42 … 50 lie past the table and redraw every time.
        QTest::newRow("50: 2.5 rounds to even 2") << 50 << 2 << 21 + 9;
    }
    void redraws() {
        QFETCH(int, total);
        QFETCH(int, step);
        QFETCH(int, redraws);
        ProgressSteps steps([] { return int64_t(0); });
        steps.open(total);
        QCOMPARE(steps.progress_step(), step);
        int count = 0;
        for (int p = 1; p <= total; ++p) count += steps.position(p) ? 1 : 0;
        QCOMPARE(count, redraws);
    }

    // A position beyond the last step (b > 20) redraws every time and leaves the bar.
    void beyond_the_total() {
        ProgressSteps steps([] { return int64_t(0); });
        steps.open(100);
        QVERIFY(steps.position(100));
        QVERIFY(steps.position(120));  // b = 24: outside the table
        QVERIFY(steps.position(120));
        QCOMPARE(steps.bar_value(), 100);
    }

    // Elapsed and remaining times from the injected clock; reopening starts afresh.
    void labels() {
        int64_t now = 1'000'000;
        ProgressSteps steps([&now] { return now; });
        steps.open(1000);
        QVERIFY(steps.visible());
        now += 65'000;  // 1 min 5 s for a quarter: 3 min 15 s remain
        QVERIFY(steps.position(250));
        QCOMPARE(steps.label(), QStringLiteral("経過 00:01:05　残り 00:03:15"));
        now += 3'600'000;
        steps.complete();
        QCOMPARE(steps.bar_value(), 1000);
        QCOMPARE(steps.label(), QStringLiteral("経過時間 01:01:05"));
        steps.close();
        QVERIFY(!steps.visible());
        QCOMPARE(steps.bar_value(), 0);

        steps.open(1000);
        QVERIFY(steps.position(250));  // the steps done in the last run are forgotten
    }

    void format_span_data() {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "00:00:00";
        QTest::newRow("under a second") << qint64(999) << "00:00:00";
        QTest::newRow("mixed") << qint64((2 * 3600 + 3 * 60 + 4) * 1000) << "02:03:04";
        QTest::newRow("past a day") << qint64(25LL * 3600 * 1000) << "25:00:00";
    }
    void format_span() {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        QCOMPARE(ProgressSteps::format_span(ms), text);
    }
};

QTEST_GUILESS_MAIN(ProgressStepsTest)
#include "progress_steps_test.moc"
