// The open database's history entry goes to the front at exit.
#include "logwin/history_at_exit.h"

#include <QtTest>

using namespace tobrin;

// Each row gives the index of the open database in a six-entry history and the order the entries
// must have after the call.
class HistoryAtExitTest : public QObject {
    Q_OBJECT
  private slots:
    void moves_current_to_front_data();
    void moves_current_to_front();
};

void HistoryAtExitTest::moves_current_to_front_data() {
    QTest::addColumn<int>("current_db_index");
    QTest::addColumn<QStringList>("expected");

    // Index 4 holds "e": it moves to slot 0, "a" to "d" each shift down one slot, and "f" keeps
    // slot 5.
    QTest::newRow("fifth entry open") << 4 << QStringList{"e", "a", "b", "c", "d", "f"};
    QTest::newRow("second entry open") << 1 << QStringList{"b", "a", "c", "d", "e", "f"};
    QTest::newRow("first entry open") << 0 << QStringList{"a", "b", "c", "d", "e", "f"};
    // An index of -1 leaves the list as it was.
    QTest::newRow("no database open") << -1 << QStringList{"a", "b", "c", "d", "e", "f"};
}

void HistoryAtExitTest::moves_current_to_front() {
    QFETCH(int, current_db_index);
    QFETCH(QStringList, expected);

    History history;
    const QStringList start{"a", "b", "c", "d", "e", "f"};
    for (int i = 0; i < start.size(); ++i) history[i] = start[i];
    // A value in slot 19, after the empty slots 6 to 18, checks that the move neither shifts nor
    // fills anything beyond the entries it reorders.
    history[19] = QStringLiteral("last");

    move_current_to_front(history, current_db_index);

    for (int i = 0; i < expected.size(); ++i) QCOMPARE(history[i], expected[i]);
    for (int i = int(expected.size()); i < 19; ++i) QCOMPARE(history[i], QString());
    QCOMPARE(history[19], QStringLiteral("last"));
}

QTEST_APPLESS_MAIN(HistoryAtExitTest)
#include "history_at_exit_test.moc"
