// The history menu without widgets: the entries' captions and visibility, and what a click
// on an entry does to the list, the mark and the open database.
#include <QtTest>

#include "logwin/history_captions.h"
#include "logwin/history_click.h"
#include "support/scripted_prompts.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

// Remembers where the check mark is, as the menu does.
class MarkObserver : public HistoryObserver {
  public:
    void history_marked(int entry) override { marked = entry; }
    int marked = -1;
};

// A window's opening and closing: the paths in `bad` fail, the rest open.
struct FakeWindow {
    SettingRec settings;
    int current_db_index = -1;
    MarkObserver observer;
    ScriptedPrompts prompts;
    QStringList bad;
    QString open;        // the database open now, "" for none
    QStringList opened;  // every path handed to open_database
    DatabaseChoice choice{settings,
                          current_db_index,
                          &observer,
                          prompts,
                          [this](QString& path) {
                              opened << path;
                              if (bad.contains(path)) return 1;
                              open = path;
                              return 0;
                          },
                          [this] { open.clear(); }};

    void fill(const QStringList& paths) {
        for (int i = 0; i < paths.size(); ++i) settings.history[i] = paths[i];
    }
    QStringList history() const {
        QStringList list;
        for (const QString& path : settings.history)
            if (!path.isEmpty()) list << path;
        return list;
    }
};

}  // namespace

class HistoryMenuLogicTest : public QObject {
    Q_OBJECT
  private slots:
    void caption_data() {
        QTest::addColumn<int>("k");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("data_folder");
        QTest::addColumn<QString>("caption");
        QTest::newRow("in the data folder") << 1 << "D:\\data\\log.mdb"
                                            << "D:\\data\\"
                                            << "&1 log";
        QTest::newRow("outside it") << 2 << "E:\\x\\y.mdb"
                                    << "D:\\data\\"
                                    << "&2 E:\\x\\y";
        QTest::newRow("folder in another case") << 3 << "d:\\DATA\\Log.MDB"
                                                << "D:\\data\\"
                                                << "&3 Log";
        QTest::newRow("ninth") << 9 << "/d/a.mdb"
                               << "/d/"
                               << "&9 a";
        QTest::newRow("tenth takes 0") << 10 << "/d/a.mdb"
                                       << "/d/"
                                       << "&0 a";
        QTest::newRow("twentieth takes 0") << 20 << "/d/sub/a.mdb"
                                           << "/d/"
                                           << "&0 sub/a";
    }
    void caption() {
        QFETCH(int, k);
        QFETCH(QString, path);
        QFETCH(QString, data_folder);
        QFETCH(QString, caption);
        QCOMPARE(history_caption(k, path, data_folder), caption);
    }

    // Eight stored paths with five entries to show: entries 1 to 5 only.
    void shown_entries() {
        QList<bool> shown;
        for (int i = 0; i < history_size; ++i)
            shown << history_entry_shown(i, i < 8 ? QStringLiteral("/d/x.mdb") : QString(), 5);
        QCOMPARE(shown.count(true), 5);
        QCOMPARE(shown.indexOf(false), 5);
        QVERIFY(!history_entry_shown(0, QString(), 5));
    }

    // The clicked database opens in its place: the list keeps its order.
    void click_opens_without_reordering() {
        FakeWindow w;
        w.fill({"/d/a.mdb", "/d/b.mdb", "/d/c.mdb"});
        w.current_db_index = 0;
        w.open = "/d/a.mdb";
        const HistoryClickResult r = history_entry_click(w.choice, 3);
        QVERIFY(r.opened);
        QCOMPARE(w.open, QStringLiteral("/d/c.mdb"));
        QCOMPARE(w.current_db_index, 2);
        QCOMPARE(w.observer.marked, 3);
        QCOMPARE(w.history(), (QStringList{"/d/a.mdb", "/d/b.mdb", "/d/c.mdb"}));
    }

    // A failing entry is dropped, and the database that was open comes back under the
    // mark, found at its new place when the dropped entry stood before it.
    void failed_click_reopens_the_previous_database_data() {
        QTest::addColumn<int>("open_slot");
        QTest::addColumn<int>("k");
        QTest::addColumn<QStringList>("bad");
        QTest::addColumn<QString>("open");
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("history");
        QTest::newRow("dropped after the open one")
            << 0 << 3 << QStringList{"/d/c.mdb"} << "/d/a.mdb" << 0
            << QStringList{"/d/a.mdb", "/d/b.mdb"};
        QTest::newRow("dropped before the open one")
            << 2 << 1 << QStringList{"/d/a.mdb"} << "/d/c.mdb" << 1
            << QStringList{"/d/b.mdb", "/d/c.mdb"};
        QTest::newRow("the open one itself fails")
            << 1 << 2 << QStringList{"/d/b.mdb"} << "" << -1 << QStringList{"/d/a.mdb", "/d/c.mdb"};
        QTest::newRow("the previous one fails too")
            << 0 << 2 << QStringList{"/d/a.mdb", "/d/b.mdb"} << "" << -1 << QStringList{"/d/c.mdb"};
        QTest::newRow("nothing was open") << -1 << 2 << QStringList{"/d/b.mdb"} << "" << -1
                                          << QStringList{"/d/a.mdb", "/d/c.mdb"};
    }
    void failed_click_reopens_the_previous_database() {
        QFETCH(int, open_slot);
        QFETCH(int, k);
        QFETCH(QStringList, bad);
        QFETCH(QString, open);
        QFETCH(int, index);
        QFETCH(QStringList, history);
        FakeWindow w;
        w.fill({"/d/a.mdb", "/d/b.mdb", "/d/c.mdb"});
        w.current_db_index = open_slot;
        if (open_slot >= 0) w.open = w.settings.history[open_slot];
        w.bad = bad;

        const HistoryClickResult r = history_entry_click(w.choice, k);
        QVERIFY(!r.opened);
        QCOMPARE(r.previous_reopened, !open.isEmpty());
        QCOMPARE(w.open, open);
        QCOMPARE(w.current_db_index, index);
        QCOMPARE(w.observer.marked, index + 1);
        QCOMPARE(w.history(), history);
        if (!open.isEmpty()) QCOMPARE(w.settings.history[index], open);
    }

    // A file that is not a log database has its slot emptied by the opening: that slot
    // goes, not the first entry that happens to hold the same text.
    void click_on_a_file_that_is_not_a_log_database() {
        FakeWindow w;
        w.fill({"/d/a.mdb", "/d/b.mdb", "/d/c.mdb"});
        w.current_db_index = 0;
        w.open = "/d/a.mdb";
        w.choice.open_database = [&w](QString& path) {
            if (path != QStringLiteral("/d/b.mdb")) {
                w.open = path;
                return 0;
            }
            path.clear();
            return 1;
        };
        history_entry_click(w.choice, 2);
        QCOMPARE(w.history(), (QStringList{"/d/a.mdb", "/d/c.mdb"}));
        QCOMPARE(w.open, QStringLiteral("/d/a.mdb"));
        QCOMPARE(w.current_db_index, 0);
    }

    void click_on_an_empty_entry_changes_nothing() {
        FakeWindow w;
        w.fill({"/d/a.mdb"});
        w.current_db_index = 0;
        w.open = "/d/a.mdb";
        const HistoryClickResult r = history_entry_click(w.choice, 5);
        QVERIFY(!r.opened && !r.previous_reopened);
        QCOMPARE(w.open, QStringLiteral("/d/a.mdb"));
        QCOMPARE(w.current_db_index, 0);
        QVERIFY(w.opened.isEmpty());
    }
};

QTEST_GUILESS_MAIN(HistoryMenuLogicTest)
#include "history_menu_logic_test.moc"
