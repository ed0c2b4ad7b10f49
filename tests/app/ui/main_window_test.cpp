// The main window with the Log window inside: start, the child rule, and the shutdown that
// saves the settings twice, the second time with the open database first in the history.
#include "app/ui/main_window.h"

#include <QAction>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSettings>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <memory>

#include "app/app_state.h"
#include "app/settings.h"
#include "app/ui/termination_signals.h"
#include "logwin/ui/folder_tree.h"
#include "logwin/ui/log_menus.h"
#include "logwin/ui/log_window.h"
#include "platform/ui/dialog_dismissal.h"
#include "platform/ui/qt_prompts.h"
#include "platform/ui/twips.h"
#include "support/temp_database.h"
#include "support/window_region.h"

using namespace tobrin;
using tobrin::test::region;

// Each slot gets a fresh AppFolder and AppState from init, and cleanup drops the window before the
// folder, so nothing one test writes to store.ini reaches the next.
class MainWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void starts_at_the_saved_position_with_the_design_size();
    void log_window_fills_the_main_window_by_the_child_rule();
    void shutdown_saves_settings_with_the_open_database_first_data();
    void shutdown_saves_settings_with_the_open_database_first();
    void shutdown_closes_windows_outside_the_main_window();
    void log_window_closes_only_with_the_main_window();
    void termination_signal_runs_the_shutdown();

  private:
    std::unique_ptr<MainWindow> make_main_window(AppState& state);
    // What the next start reads back.
    SettingRec reload_settings();
    QString database(const QString& name);

    std::unique_ptr<test::AppFolder> m_home;
    AppState m_state;
    std::unique_ptr<MainWindow> m_main;
};

// Runs once before all slots: test mode moves QStandardPaths into test locations, and turning off
// quit-on-last-window keeps a slot that closes the main window from ending the application before
// later slots run.
void MainWindowTest::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QApplication::setQuitOnLastWindowClosed(false);
}

void MainWindowTest::init() {
    // The template beside the program: the opening at start then creates and opens the
    // default database in the data folder without asking anything.
    m_home = std::make_unique<test::AppFolder>();
    // Reassigned so history entries and current_db_index set by the previous slot don't carry
    // over.
    m_state = AppState();
}

void MainWindowTest::cleanup() {
    // The window goes first, while the folder holding its store.ini and databases still exists.
    m_main.reset();
    m_home.reset();
}

std::unique_ptr<MainWindow> MainWindowTest::make_main_window(AppState& state) {
    // The window takes ownership of this store; every window made here and every reload_settings
    // call use the same store.ini, which is how a second window sees what the first saved.
    auto store = std::make_unique<QSettings>(m_home->file(QStringLiteral("store.ini")),
                                             QSettings::IniFormat);
    return std::make_unique<MainWindow>(state, std::move(store),
                                        AppFolders::single(m_home->path()));
}

SettingRec MainWindowTest::reload_settings() {
    // A fresh AppState and a separate QSettings, so the values come only from the file as written
    // at shutdown, not from the state the running window holds.
    AppState state;
    QSettings store(m_home->file(QStringLiteral("store.ini")), QSettings::IniFormat);
    settings_load(state.setting_rec, state.option_rec, store, AppFolders::single(m_home->path()),
                  ScreenSize{1000000, 1000000});
    return state.setting_rec;
}

QString MainWindowTest::database(const QString& name) {
    const QString path = m_home->data_file(name);
    // Creates the database only the first time a name is asked for; later calls return the same
    // path, so expected values can be built with it without making new files.
    return QFile::exists(path) ? path : m_home->make_database(name);
}

void MainWindowTest::starts_at_the_saved_position_with_the_design_size() {
    {
        // The scope ends before the window is made, so this QSettings is destroyed and its values
        // written to store.ini before MainWindow reads them.
        QSettings store(m_home->file(QStringLiteral("store.ini")), QSettings::IniFormat);
        store.setValue(QStringLiteral("Window/left"), QStringLiteral("1500"));
        store.setValue(QStringLiteral("Window/top"), QStringLiteral("900"));
    }
    m_main = make_main_window(m_state);
    m_main->load();

    QCOMPARE(m_main->objectName(), QStringLiteral("MDIForm1"));
    QCOMPARE(m_main->windowTitle(), QStringLiteral("Tobrin"));
    const double dpi = twips_dpi(m_main.get());
    // The position is the saved twips converted at the window's own dpi, while the size is the
    // fixed 9480 by 6510 twips whatever the store holds.
    QCOMPARE(m_main->pos(), QPoint(twips_to_pixels(1500, dpi), twips_to_pixels(900, dpi)));
    QCOMPARE(m_main->size(), twips_to_pixels(QSize(9480, 6510), dpi));
    // No child yet: only the blank placeholder menu.
    QAction* menu_b = m_main->findChild<QAction*>(QStringLiteral("menu_b"));
    QVERIFY(menu_b);
    QCOMPARE(menu_b->text(), QStringLiteral(" "));
    QVERIFY(menu_b->isVisible());
}

void MainWindowTest::log_window_fills_the_main_window_by_the_child_rule() {
    m_main = make_main_window(m_state);
    m_main->load();
    LogWindow* log = show_log_window(*m_main);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));

    QCOMPARE(log->objectName(), QStringLiteral("Log"));
    QCOMPARE(log->windowTitle(), QStringLiteral("Tobrin [ ]"));
    auto* sub = qobject_cast<QMdiSubWindow*>(log->parentWidget());
    QVERIFY(sub);
    QVERIFY(sub->windowFlags() & Qt::FramelessWindowHint);

    const double dpi = twips_dpi(m_main.get());
    // Reads the frame size on every call, so after the resize it gives the new target: the frame
    // in twips less 180 wide and 750 high, at the origin; a frame of 9480 by 6510 twips would give
    // 9300 by 5760.
    auto expected = [&] {
        const QSize main = pixels_to_twips(m_main->frameGeometry().size(), dpi);
        return QRect(QPoint(0, 0),
                     twips_to_pixels(QSize(main.width() - 180, main.height() - 750), dpi));
    };
    QCOMPARE(sub->geometry(), expected());
    QCOMPARE(log->size(), sub->size());

    m_main->resize(m_main->width() + 150, m_main->height() + 90);
    // QTRY_COMPARE retries, since the sub-window may follow the resize only after events are
    // processed.
    QTRY_COMPARE(sub->geometry(), expected());

    // The Log window's menus stand in the menu bar in place of the placeholder.
    QAction* menu_b = m_main->findChild<QAction*>(QStringLiteral("menu_b"));
    QVERIFY(!menu_b->isVisible());
    // Only visible actions are collected, so the hidden placeholder drops out and the list is the
    // Log window's six menus in menu-bar order.
    QStringList titles;
    for (const QAction* action : m_main->menuBar()->actions()) {
        if (action->isVisible()) titles << action->text();
    }
    QCOMPARE(titles, (QStringList{"ファイル(&F)", "編集(&Ｅ)", "表示(&V)", "Browse(&B)",
                                  "ユーティリティ(&U)", "その他(&O)"}));
}

void MainWindowTest::shutdown_saves_settings_with_the_open_database_first_data() {
    QTest::addColumn<int>("current_db_index");
    QTest::addColumn<bool>("by_menu_end");
    QTest::addColumn<QStringList>("expected");

    // Index 4 is e: it moves to the front, a to d keep their order behind it and f stays last; the
    // close box and the menu command must give the same result.
    QTest::newRow("fifth entry open, close box")
        << 4 << false << QStringList{"e", "a", "b", "c", "d", "f"};
    QTest::newRow("fifth entry open, 終了")
        << 4 << true << QStringList{"e", "a", "b", "c", "d", "f"};
    // With the first entry open, or none (-1), the history is saved in the order it was set.
    QTest::newRow("first entry open") << 0 << false << QStringList{"a", "b", "c", "d", "e", "f"};
    QTest::newRow("no database open") << -1 << false << QStringList{"a", "b", "c", "d", "e", "f"};
}

void MainWindowTest::shutdown_saves_settings_with_the_open_database_first() {
    QFETCH(int, current_db_index);
    QFETCH(bool, by_menu_end);
    QFETCH(QStringList, expected);

    m_main = make_main_window(m_state);
    m_main->load();
    LogWindow* log = show_log_window(*m_main);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));

    const QStringList names{"a", "b", "c", "d", "e", "f"};
    // database() creates a.mdb to f.mdb in the data folder, so the history points at real files
    // the next start can open.
    for (int i = 0; i < names.size(); ++i)
        m_state.setting_rec.history[i] = database(names[i] + QStringLiteral(".mdb"));
    m_state.current_db_index = current_db_index;
    m_state.setting_rec.treeWidth = 2400;
    // treeWidth is set to 2400 and the tree then hidden, so the save must keep the width while
    // storing treeDSP as 0; the position taken next must equal the saved left and top.
    region<LogMenus>(*log).action(Command::menu_folder)->trigger();  // hides the tree
    const QPoint position = m_main->position_twips();

    if (by_menu_end)
        region<LogMenus>(*log).action(Command::menu_end)->trigger();
    else
        QVERIFY(m_main->close());
    QVERIFY(!m_main->isVisible());

    const SettingRec saved = reload_settings();
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(saved.history[i], database(expected[i] + QStringLiteral(".mdb")));
    // The entry after the last expected one must read back empty, so nothing beyond the six names
    // is saved.
    QCOMPARE(saved.history[int(expected.size())], QString());
    QCOMPARE(saved.treeDSP, 0);
    QCOMPARE(saved.treeWidth, 2400);
    QCOMPARE(saved.left, position.x());
    QCOMPARE(saved.top, position.y());

    // The next start re-opens the database that was open and shows the tree as it was.
    AppState next;
    // A second window with a fresh AppState reads the same store.ini, as the next start would; its
    // title shows the first history name without .mdb, e for the fifth-entry rows.
    auto main = make_main_window(next);
    main->load();
    LogWindow* next_log = show_log_window(*main);
    QCOMPARE(next.setting_rec.history[0], database(expected[0] + QStringLiteral(".mdb")));
    QCOMPARE(next.current_db_index, 0);
    QCOMPARE(main->windowTitle(), QStringLiteral("Tobrin [ %1 ] ").arg(expected[0]));
    QVERIFY(!region<LogMenus>(*next_log).action(Command::menu_folder)->isChecked());
    QVERIFY(!region<FolderTree>(*next_log).is_shown());
}

void MainWindowTest::shutdown_closes_windows_outside_the_main_window() {
    m_main = make_main_window(m_state);
    m_main->load();
    show_log_window(*m_main);
    m_main->show();
    // A top-level widget with no parent stands for a window outside the main window; closing the
    // main window must still hide it.
    QWidget dialog;
    dialog.setWindowTitle(QStringLiteral("a dialog of the Log window"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    m_main->close();
    QVERIFY(!dialog.isVisible());
}

void MainWindowTest::log_window_closes_only_with_the_main_window() {
    m_main = make_main_window(m_state);
    m_main->load();
    LogWindow* log = show_log_window(*m_main);
    m_main->show();

    // close() returns false: the Log window refuses to close by itself, no tobrin.ini is written,
    // and it stays the main window's single sub-window.
    QVERIFY(!log->close());
    QVERIFY(!QFile::exists(m_home->file(QStringLiteral("tobrin.ini"))));
    QCOMPARE(m_main->mdi_area()->subWindowList().size(), 1);
}

void MainWindowTest::termination_signal_runs_the_shutdown() {
    m_main = make_main_window(m_state);
    m_main->load();
    show_log_window(*m_main);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    m_state.setting_rec.history[0] = database(QStringLiteral("a.mdb"));
    m_state.setting_rec.history[1] = database(QStringLiteral("b.mdb"));
    m_state.current_db_index = 1;

    // installed() is checked first, since everything after it depends on the handlers being in
    // place.
    TerminationSignals signals_;
    QVERIFY(signals_.installed());
    // Tests run outside QApplication::exec(): the main loop level here is 0.
    bool starting = true;
    // While the predicate returns true the close is held back, which lets the prompts below run
    // first.
    close_on_termination(signals_, *m_main, 0, [&starting] { return starting; });

    // A question open when the signal comes is answered with its escape answer, and a
    // later one during the same start too, without waiting for anybody; the window closes
    // only once the start is over.
    QTimer::singleShot(50, [] { ::raise(SIGTERM); });
    // SIGTERM is raised 50 ms after the timer is set, while the yes/no box below is open; the box
    // returns no without anyone answering, and dialogs_dismissed() reports that the dismissal took
    // place.
    QtPrompts prompts(m_main.get());
    QCOMPARE(prompts.message_box(QStringLiteral("続けますか？"), box_style::yes_no),
             box_answer::no);
    QVERIFY(dialogs_dismissed());
    // A prompt opened after the signal returns at once with an empty string, and the window is
    // still shown because starting is true.
    QCOMPARE(prompts.input_box(QStringLiteral("名前")), QString());
    QVERIFY(m_main->isVisible());
    starting = false;

    // Once starting is false the held-back shutdown runs and QTRY_VERIFY waits for it;
    // current_db_index 1 puts b before a in the saved history.
    QTRY_VERIFY(!m_main->isVisible());
    const SettingRec saved = reload_settings();
    QCOMPARE(saved.history[0], database(QStringLiteral("b.mdb")));
    QCOMPARE(saved.history[1], database(QStringLiteral("a.mdb")));
    // Clears the dismissal flag so prompts in later tests are not dismissed.
    set_dialogs_dismissed(false);
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
