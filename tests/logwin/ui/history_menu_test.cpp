// The history menu of the Log window: its entries' captions, visibility and check mark as
// databases are opened, and a click on an entry.
#include "logwin/ui/history_menu.h"

#include <QMenu>
#include <QTreeWidget>
#include <QtTest>

#include "app/history.h"
#include "log_window_fixture.h"
#include "logwin/ui/folder_tree.h"
#include "platform/ui/data_control.h"
#include "support/window_region.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

HistoryMenu& history_menu(WindowFixture& f) { return *f.log().findChild<HistoryMenu*>(); }

// Each entry as "caption" when shown, "caption*" when checked; hidden entries are left out.
QStringList shown_entries(WindowFixture& f) {
    QStringList entries;
    for (int k = 1; k <= history_size; ++k) {
        const QAction* entry = history_menu(f).entry(k);
        if (!entry->isVisible()) continue;
        entries << entry->text() + (entry->isChecked() ? QStringLiteral("*") : QString());
    }
    return entries;
}

int checked_count(WindowFixture& f) {
    int count = 0;
    for (int k = 1; k <= history_size; ++k) count += history_menu(f).entry(k)->isChecked();
    return count;
}

}  // namespace

class HistoryMenuTest : public QObject {
    Q_OBJECT
  private slots:
    // Twenty entries under the hidden menu_f_line, after the separator; the captions name
    // the databases relative to the data folder, the open one is checked.
    void entries_follow_the_opened_databases() {
        WindowFixture f;
        f.make_database(QStringLiteral("a.mdb"));
        f.open();
        const QList<QAction*> items =
            region<LogMenus>(f.log()).menu(MenuKey::menu_f_line)->actions();
        QCOMPARE(items.size(), 21);
        QCOMPARE(items[0]->objectName(), QStringLiteral("mnuFileArray(0)"));
        QCOMPARE(items[20]->objectName(), QStringLiteral("mnuFileArray(20)"));
        QCOMPARE(shown_entries(f), QStringList{"&1 log*"});

        QString path = f.data_file(QStringLiteral("a.mdb"));
        f.log().switch_database(path);
        QCOMPARE(shown_entries(f), (QStringList{"&1 a*", "&2 log"}));

        // A database outside the data folder is named by its whole path.
        QDir().mkpath(f.home() + QStringLiteral("/other"));
        QString outside = f.home() + QStringLiteral("/other/x.mdb");
        f.log().switch_database(outside);
        QCOMPARE(shown_entries(f), (QStringList{"&1 " + f.home() + "/other/x*", "&2 a", "&3 log"}));
        QCOMPARE(checked_count(f), 1);

        // Removing the open database's entry leaves none checked.
        history_remove(f.state.setting_rec.history, f.state.current_db_index, outside,
                       &history_menu(f));
        QCOMPARE(shown_entries(f), (QStringList{"&1 a", "&2 log"}));
        QCOMPARE(history_menu(f).checked_entry(), 0);
    }

    // With eight stored paths, as many entries as the options say are shown.
    void shows_the_number_of_entries_the_options_give() {
        WindowFixture f;
        for (int i = 0; i < 8; ++i) {
            const QString name = QStringLiteral("d%1.mdb").arg(i);
            f.make_database(name);
            f.state.setting_rec.history[i] = f.data_file(name);
        }
        f.open();
        QCOMPARE(shown_entries(f), (QStringList{"&1 d0*", "&2 d1", "&3 d2", "&4 d3", "&5 d4"}));

        f.state.option_rec.nums[option_num::history_shown] = 2;
        f.log().apply_view_options();
        QCOMPARE(shown_entries(f), (QStringList{"&1 d0*", "&2 d1"}));
    }

    // A click opens the entry's database in place; the mark and the tree follow it.
    void click_opens_the_entry() {
        WindowFixture f;
        QStringList paths;
        for (const char* name : {"a.mdb", "b.mdb", "c.mdb"})
            paths << f.make_database(QString::fromUtf8(name));
        for (int i = 0; i < paths.size(); ++i) f.state.setting_rec.history[i] = paths[i];
        f.open();

        history_menu(f).entry(3)->trigger();
        QCOMPARE(region<DataControl>(f.log()).database_name(), paths[2]);
        QCOMPARE(f.state.current_db_index, 2);
        QCOMPARE(shown_entries(f), (QStringList{"&1 a", "&2 b", "&3 c*"}));
        QCOMPARE(region<FolderTree>(f.log()).tree_view1()->currentItem()->text(0),
                 QStringLiteral("c"));
        QVERIFY(f.prompts.texts().isEmpty());
    }

    // An entry that cannot be opened is reported and dropped; the database that was open
    // is open again under the mark.
    void failed_click_drops_the_entry() {
        WindowFixture f;
        const QString a = f.make_database(QStringLiteral("a.mdb"));
        const QString b = f.data_file(QStringLiteral("b.mdb"));
        f.state.setting_rec.history[0] = a;
        f.state.setting_rec.history[1] = b;
        {
            QFile broken(b);
            QVERIFY(broken.open(QIODevice::WriteOnly));
            broken.write("not a database at all, just some text");
        }
        f.open();
        QCOMPARE(shown_entries(f), (QStringList{"&1 a*", "&2 b"}));

        history_menu(f).entry(2)->trigger();
        QCOMPARE(f.prompts.texts().size(), 1);
        QVERIFY(f.prompts.texts()[0].startsWith(b));
        QCOMPARE(shown_entries(f), QStringList{"&1 a*"});
        QCOMPARE(region<DataControl>(f.log()).database_name(), a);
        QCOMPARE(f.state.current_db_index, 0);
        QCOMPARE(region<FolderTree>(f.log()).tree_view1()->currentItem()->text(0),
                 QStringLiteral("a"));
    }
};

QTEST_MAIN(HistoryMenuTest)
#include "history_menu_test.moc"
