// Pending events run at most every 30 ms during a long operation.
#include "platform/event_throttle.h"

#include <QtTest>

using namespace tobrin;

class EventThrottleTest : public QObject {
    Q_OBJECT
  private slots:
    void runs_at_most_once_per_interval() {
        int64_t now = 1000;
        EventThrottle throttle(30, [&now] { return now; });
        QList<bool> answers;
        for (const int64_t t : {1000, 1001, 1029, 1030, 1031, 1059, 1060, 5000}) {
            now = t;
            answers << throttle.due();
        }
        // The first call runs; each run starts the next interval.
        QCOMPARE(answers, (QList<bool>{true, false, false, true, false, false, true, true}));
    }
};

QTEST_GUILESS_MAIN(EventThrottleTest)
#include "event_throttle_test.moc"
