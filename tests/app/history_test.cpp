// The history list operations: clean-up at start, add, remove, and what the menu is told.
#include "app/history.h"

#include <QSet>
#include <QtTest>

using namespace tobrin;

namespace {

// Entry i goes into slot i, so the list's gaps (empty strings) stay where they are. Slots past the
// list are left as a new History has them.
History make_history(const QStringList& entries) {
    History history;
    for (int i = 0; i < entries.size(); ++i) history[i] = entries[i];
    return history;
}

// Copies every slot in order and drops only the trailing empty ones. Inner gaps stay. For example
// "a", "", "b", then empty slots, gives ["a", "", "b"].
QStringList as_list(const History& history) {
    QStringList entries(history.begin(), history.end());
    while (!entries.isEmpty() && entries.last().isEmpty()) entries.removeLast();
    return entries;
}

// For example, numbered("/d/p", 3) gives /d/p0.mdb, /d/p1.mdb and /d/p2.mdb.
QStringList numbered(const QString& prefix, int count) {
    QStringList paths;
    for (int i = 0; i < count; ++i) paths << prefix + QString::number(i) + QStringLiteral(".mdb");
    return paths;
}

// Records the notifications in order, as a history menu would receive them.
class RecordingObserver : public HistoryObserver {
  public:
    void history_slot_filled(int slot) override { events << QStringLiteral("filled %1").arg(slot); }
    void history_checks_cleared() override { events << QStringLiteral("cleared"); }
    void history_check_removed(int entry) override {
        events << QStringLiteral("unchecked %1").arg(entry);
    }
    void history_refresh() override { events << QStringLiteral("refresh"); }
    void history_marked(int entry) override { events << QStringLiteral("marked %1").arg(entry); }
    QStringList events;
};

}  // namespace

class HistoryTest : public QObject {
    Q_OBJECT

  private slots:
    void operations_data();
    void operations();
};

void HistoryTest::operations_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("current_before");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("existing");  // files that exist, for the clean-up
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("current_after");
    QTest::addColumn<QStringList>("events");

    // Every slot is filled, so the full-list rows test the case where no empty slot is left.
    const QStringList full = numbered(QStringLiteral("/d/p"), history_size);

    QTest::newRow("clean-up drops a deleted file, order kept")
        << QStringList{"/d/a.mdb", "/d/gone.mdb", "/d/b.mdb", "/d/c.mdb"} << -1 << "clean"
        << QString() << QStringList{"/d/a.mdb", "/d/b.mdb", "/d/c.mdb"}
        << QStringList{"/d/a.mdb", "/d/b.mdb", "/d/c.mdb"} << -1 << QStringList{};
    // The clean-up also closes up empty slots between filled ones. Only the order of the entries
    // is kept, not their slot numbers.
    QTest::newRow("clean-up packs slots 0, 3, 7 to 0, 1, 2")
        << QStringList{"/d/a.mdb", "", "", "/d/b.mdb", "", "", "", "/d/c.mdb"} << -1 << "clean"
        << QString() << QStringList{"/d/a.mdb", "/d/b.mdb", "/d/c.mdb"}
        << QStringList{"/d/a.mdb", "/d/b.mdb", "/d/c.mdb"} << -1 << QStringList{};
    // existing leaves out only the last path of full, so only that one is dropped.
    QTest::newRow("clean-up of the last slot of a full list")
        << full << -1 << "clean" << QString() << full.mid(0, 19) << full.mid(0, 19) << -1
        << QStringList{};

    // The slot numbers in the events are 0-based, but the entry numbers in "unchecked" and
    // "marked" are 1-based. "marked 1" here is current_db_index 0, and "marked 0" below is -1, no
    // current entry. The matched entry moves to the front and becomes current, and no slot is
    // filled.
    QTest::newRow("add ignores letter case and keeps the new spelling")
        << QStringList{"/d/x.mdb", "/d/y.mdb", "/d/z.mdb", "/data/log.mdb", "/d/w.mdb"} << 2
        << "add"
        << "/DATA/LOG.MDB" << QStringList{}
        << QStringList{"/DATA/LOG.MDB", "/d/x.mdb", "/d/y.mdb", "/d/z.mdb", "/d/w.mdb"} << 0
        << QStringList{"cleared", "refresh", "marked 1"};
    // "filled 2" names slot 2, the first empty slot. It comes before the other events.
    QTest::newRow("add a new path takes the first empty slot")
        << QStringList{"/d/a.mdb", "/d/b.mdb"} << 1 << "add"
        << "/d/new.mdb" << QStringList{} << QStringList{"/d/new.mdb", "/d/a.mdb", "/d/b.mdb"} << 0
        << QStringList{"filled 2", "cleared", "refresh", "marked 1"};
    QTest::newRow("add to an empty list")
        << QStringList{} << -1 << "add"
        << "/d/log.mdb" << QStringList{} << QStringList{"/d/log.mdb"} << 0
        << QStringList{"filled 0", "cleared", "refresh", "marked 1"};
    // No "filled" event here, since no slot was empty. The last path falls off the end.
    QTest::newRow("add a new path to a full list drops slot 19")
        << full << 4 << "add"
        << "/d/new.mdb" << QStringList{} << QStringList{"/d/new.mdb"} + full.mid(0, 19) << 0
        << QStringList{"cleared", "refresh", "marked 1"};

    // Unlike add, remove matches the exact letter case, so nothing is removed. The menu is still
    // refreshed and marked.
    QTest::newRow("remove compares letter case")
        << QStringList{"/d/A.mdb", "/d/b.mdb"} << 0 << "remove"
        << "/d/a.mdb" << QStringList{} << QStringList{"/d/A.mdb", "/d/b.mdb"} << 0
        << QStringList{"refresh", "marked 1"};
    // Removing the current entry leaves no current one: the index becomes -1. The removed entry is
    // unchecked by its 1-based number, 2.
    QTest::newRow("remove the current entry")
        << QStringList{"/d/a.mdb", "/d/b.mdb", "/d/c.mdb"} << 1 << "remove"
        << "/d/b.mdb" << QStringList{} << QStringList{"/d/a.mdb", "/d/c.mdb"} << -1
        << QStringList{"unchecked 2", "refresh", "marked 0"};
    QTest::newRow("remove another entry keeps the current one")
        << QStringList{"/d/a.mdb", "/d/b.mdb", "/d/c.mdb"} << 0 << "remove"
        << "/d/c.mdb" << QStringList{} << QStringList{"/d/a.mdb", "/d/b.mdb"} << 0
        << QStringList{"unchecked 3", "refresh", "marked 1"};
    // A slot emptied because its file is no log database is removed by its empty text.
    QTest::newRow("remove an emptied slot 0")
        << QStringList{"", "/d/b.mdb", "/d/c.mdb"} << 0 << "remove"
        << "" << QStringList{} << QStringList{"/d/b.mdb", "/d/c.mdb"} << -1
        << QStringList{"unchecked 1", "refresh", "marked 0"};
    // The remaining entries move up one slot, and the last slot is left empty.
    QTest::newRow("remove from a full list empties slot 19")
        << full << -1 << "remove" << full[0] << QStringList{} << full.mid(1) << -1
        << QStringList{"unchecked 1", "refresh", "marked 0"};
}

void HistoryTest::operations() {
    QFETCH(QStringList, before);
    QFETCH(int, current_before);
    QFETCH(QString, operation);
    QFETCH(QString, path);
    QFETCH(QStringList, existing);
    QFETCH(QStringList, after);
    QFETCH(int, current_after);
    QFETCH(QStringList, events);

    History history = make_history(before);
    // history_add and history_remove update this in place. The clean-up does not take it, so it
    // stays current_before.
    int current_db_index = current_before;
    RecordingObserver observer;
    if (operation == u"add") {
        history_add(history, current_db_index, path, &observer);
    } else if (operation == u"remove") {
        history_remove(history, current_db_index, path, &observer);
    } else {
        // A path counts as an existing file only if it is listed here with exactly the same text.
        const QSet<QString> files(existing.begin(), existing.end());
        history_clean_up(history, [&](const QString& p) { return files.contains(p); });
    }

    QCOMPARE(as_list(history), after);
    // Filled slots stay in front: nothing follows the first empty slot.
    for (int i = after.size(); i < history_size; ++i) QVERIFY(history[i].isEmpty());
    QCOMPARE(current_db_index, current_after);
    QCOMPARE(observer.events, events);
}

QTEST_GUILESS_MAIN(HistoryTest)
#include "history_test.moc"
