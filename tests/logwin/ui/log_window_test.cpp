// The Log window on its own: the state its load leaves, the placing of its regions and the
// view toggles (full screen, folder tree, data sheet).
#include "logwin/ui/log_window.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "app/app_state.h"
#include "logwin/ui/data_sheet.h"
#include "logwin/ui/folder_tree.h"
#include "logwin/ui/log_menus.h"
#include "logwin/ui/log_toolbar.h"
#include "logwin/ui/record_view.h"
#include "platform/ui/twips.h"
#include "support/scripted_prompts.h"
#include "support/window_region.h"

using namespace tobrin;
using tobrin::test::region;

// The fixture is built fresh for each test: init makes a window with the tree shown and cleanup
// destroys it, so a toggle made in one test never carries into the next. m_log is declared last,
// so it is destroyed before the state, prompts and directory it was built with.
class LogWindowTest : public QObject {
    Q_OBJECT
  private slots:
    // Runs once before all tests. It points TOBRIN_HOME at the temporary directory before any
    // window exists, so each window made later reads its home from there.
    void initTestCase();
    void init();
    void cleanup();

    void view_state_at_load_data();
    void view_state_at_load();
    void dispatch_ignores_letter_case_data();
    void dispatch_ignores_letter_case();
    void folder_toggle_moves_regions_to_the_left_edge_and_back();
    void data_sheet_toggle_leaves_body_where_the_sheet_was();
    void full_screen_maximises_and_restores_the_window();

  private:
    // Rebuilds the window from scratch with the given treeDSP. Geometry expectations in the tests
    // depend on the tree width and window size set here.
    void make_window(int tree_dsp);
    QAction* menu_item(Command command) { return region<LogMenus>(*m_log).action(command); }
    bool pressed(const QString& key) { return region<LogToolbar>(*m_log).is_pressed(key); }
    // Expected rectangles are written in twips and converted with the window's own DPI, so the
    // comparisons hold on screens of any density.
    QRect twips_to_px(const QRect& twips) const {
        return twips_to_pixels(twips, twips_dpi(m_log.get()));
    }

    QTemporaryDir m_home;
    AppState m_state;
    // The window is handed this object's address, so it must outlive m_log.
    test::ScriptedPrompts m_prompts;
    std::unique_ptr<LogWindow> m_log;
};

void LogWindowTest::initTestCase() {
    QVERIFY(m_home.isValid());
    qputenv("TOBRIN_HOME", QFile::encodeName(m_home.path()));
    // The opening at start finds its template and folders, so it asks nothing.
    const QString template_copy = m_home.filePath(QStringLiteral("Log.org"));
    QVERIFY(QFile::copy(QStringLiteral(TOBRIN_TEMPLATE_PATH), template_copy));
    // The copy is made owner-readable and writable so the window can write to it whatever
    // permissions the template source carries.
    QFile::setPermissions(template_copy, QFile::ReadOwner | QFile::WriteOwner);
}

void LogWindowTest::make_window(int tree_dsp) {
    // The old window goes first, because it was built from m_state, which is overwritten on the
    // next line.
    m_log.reset();
    m_state = AppState();
    options_init(m_state.option_rec);
    SettingRec& settings = m_state.setting_rec;
    // Both folder settings end in a separator, so they can be joined directly with file names.
    settings.DataHld = m_home.filePath(QStringLiteral("data")) + QDir::separator();
    settings.TensouHld = m_home.filePath(QStringLiteral("loghld")) + QDir::separator();
    // Tree width in twips. It gives the 1800 left edge checked in view_state_at_load, and 1800 +
    // 9420 = 11220, the window width below.
    settings.treeWidth = 1800;
    settings.treeDSP = tree_dsp;
    m_log = std::make_unique<LogWindow>(m_state, nullptr);
    m_log->set_prompts(&m_prompts);
    // A window whose band is the designed 9420 twips beside the tree.
    m_log->resize(twips_to_pixels(QSize(11220, 7065), twips_dpi(m_log.get())));
    m_log->load();
    m_log->show();
    // Waiting for exposure makes isVisible and geometry checks reflect the laid-out window rather
    // than a hidden one.
    QVERIFY(QTest::qWaitForWindowExposed(m_log.get()));
}

void LogWindowTest::init() { make_window(1); }

void LogWindowTest::cleanup() { m_log.reset(); }

void LogWindowTest::view_state_at_load_data() {
    QTest::addColumn<int>("tree_dsp");
    QTest::newRow("tree shown") << 1;
    QTest::newRow("tree hidden") << 0;
}

void LogWindowTest::view_state_at_load() {
    QFETCH(int, tree_dsp);
    // Replaces the window init made, so the tree_dsp row decides the starting layout.
    make_window(tree_dsp);
    const bool shown = tree_dsp != 0;

    QCOMPARE(m_log->objectName(), QStringLiteral("Log"));
    QCOMPARE(m_log->windowTitle(), QStringLiteral("Tobrin [ ]"));
    QCOMPARE(m_log->window_state().sort_direction(), SortDirection::ascending);
    QCOMPARE(m_log->window_state().sort_field(), 0);
    QVERIFY(!m_log->window_state().full_screen());

    QCOMPARE(menu_item(Command::menu_folder)->isChecked(), shown);
    QVERIFY(menu_item(Command::menu_sort_ase)->isChecked());
    QVERIFY(!menu_item(Command::menu_list)->isChecked());
    QVERIFY(!menu_item(Command::menu_full)->isChecked());
    // QVERIFY2 reports which command failed by its name.
    for (Command own :
         {Command::menu_end, Command::menu_full, Command::menu_folder, Command::menu_list})
        QVERIFY2(menu_item(own)->isEnabled(), command_name(own));

    // The sdown button is pressed to match the ascending sort checked above.
    QVERIFY(pressed(QStringLiteral("sdown")));
    QCOMPARE(pressed(QStringLiteral("folder")), shown);
    QVERIFY(!pressed(QStringLiteral("list")));
    QVERIFY(!pressed(QStringLiteral("full")));

    QCOMPARE(region<FolderTree>(*m_log).tree_view1()->isVisible(), shown);
    QVERIFY(region<RecordView>(*m_log).rich_text_box1()->isVisible());
    QVERIFY(!region<DataSheet>(*m_log).dbgrid1()->isVisible());
    // With the tree shown the regions start at 1800 twips and span 9420; without it they start at
    // 0 and span the full 11220.
    const int left = shown ? 1800 : 0;
    const int width = shown ? 9420 : 11220;
    QCOMPARE(region<RecordView>(*m_log).frame1()->geometry(),
             twips_to_px(QRect(left, 360, width, 1215)));
    QCOMPARE(region<RecordView>(*m_log).rich_text_box1()->geometry(),
             twips_to_px(QRect(left, 1560, width, 5505)));
    // The sheet occupies exactly the body's rectangle, so showing one in place of the other moves
    // nothing.
    QCOMPARE(region<DataSheet>(*m_log).dbgrid1()->geometry(),
             region<RecordView>(*m_log).rich_text_box1()->geometry());
    QCOMPARE(region<LogToolbar>(*m_log).toolbar1()->geometry(),
             twips_to_px(QRect(0, 0, 11220, 465)));
    // A 1x1 rectangle is converted only to get a pixel point. Both rows expect the panel at x 1800
    // twips.
    QCOMPARE(m_log->findChild<QWidget*>(QStringLiteral("SSPanel4"))->pos(),
             twips_to_px(QRect(1800, 600, 1, 1)).topLeft());
}

void LogWindowTest::dispatch_ignores_letter_case_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("tree_shown");
    QTest::addColumn<bool>("sheet_shown");

    // Each row starts from init's state, with the tree shown and the sheet hidden. Any casing of
    // folder hides the tree, and any casing of list shows the sheet. "folders" changes nothing, so
    // a key must match as a whole and not as a prefix.
    QTest::newRow("folder") << "folder" << false << false;
    QTest::newRow("FOLDER") << "FOLDER" << false << false;
    QTest::newRow("Folder") << "Folder" << false << false;
    QTest::newRow("LIST") << "LIST" << true << true;
    QTest::newRow("lIsT") << "lIsT" << true << true;
    QTest::newRow("unknown key") << "folders" << true << false;
}

void LogWindowTest::dispatch_ignores_letter_case() {
    QFETCH(QString, key);
    QFETCH(bool, tree_shown);
    QFETCH(bool, sheet_shown);
    // Dispatches by key string, with no real mouse click.
    region<LogToolbar>(*m_log).button_click(key);
    QCOMPARE(region<FolderTree>(*m_log).is_shown(), tree_shown);
    QCOMPARE(menu_item(Command::menu_folder)->isChecked(), tree_shown);
    QCOMPARE(region<DataSheet>(*m_log).dbgrid1()->isVisible(), sheet_shown);
    // The body is visible exactly when the sheet is not.
    QCOMPARE(region<RecordView>(*m_log).rich_text_box1()->isVisible(), !sheet_shown);
}

void LogWindowTest::folder_toggle_moves_regions_to_the_left_edge_and_back() {
    QWidget* frame = region<RecordView>(*m_log).frame1();
    QWidget* body = region<RecordView>(*m_log).rich_text_box1();
    QWidget* grid = region<DataSheet>(*m_log).dbgrid1();
    const QRect frame_before = frame->geometry();
    const QRect body_before = body->geometry();
    // The frame's pixel x equals the tree's width here because init showed the tree; it must be
    // positive for the shift checks to mean anything.
    const int tree_px = frame_before.x();
    QVERIFY(tree_px > 0);

    // A real click on the toolbar button; the toggle releases the button itself.
    QAction* folder = region<LogToolbar>(*m_log).button(QStringLiteral("folder"));
    // Clicking the button's own widget drives the same path a user's click takes.
    QTest::mouseClick(region<LogToolbar>(*m_log).toolbar1()->widgetForAction(folder),
                      Qt::LeftButton);
    QVERIFY(!region<FolderTree>(*m_log).tree_view1()->isVisible());
    QVERIFY(!menu_item(Command::menu_folder)->isChecked());
    QVERIFY(!pressed(QStringLiteral("folder")));
    QCOMPARE(m_state.setting_rec.treeDSP, 0);
    // Only the left edge moves, to 0; the right edge stays. With tree_px 120 and a frame spanning
    // 120 to 748, it becomes 0 to 748.
    QCOMPARE(frame->geometry(), frame_before.adjusted(-tree_px, 0, 0, 0));
    QCOMPARE(body->geometry(), body_before.adjusted(-tree_px, 0, 0, 0));
    QCOMPARE(grid->geometry(), body->geometry());

    // Showing the tree again through the menu rather than the button checks that both paths keep
    // menu, button and setting in step.
    menu_item(Command::menu_folder)->trigger();
    QVERIFY(region<FolderTree>(*m_log).tree_view1()->isVisible());
    QVERIFY(menu_item(Command::menu_folder)->isChecked());
    QVERIFY(pressed(QStringLiteral("folder")));
    // The toggle writes the choice back into the settings record.
    QCOMPARE(m_state.setting_rec.treeDSP, 1);
    QCOMPARE(frame->geometry(), frame_before);
    QCOMPARE(body->geometry(), body_before);
    QCOMPARE(grid->geometry(), body_before);
}

void LogWindowTest::data_sheet_toggle_leaves_body_where_the_sheet_was() {
    QWidget* body = region<RecordView>(*m_log).rich_text_box1();
    QWidget* grid = region<DataSheet>(*m_log).dbgrid1();
    QAction* menu_list = menu_item(Command::menu_list);

    menu_list->trigger();
    QVERIFY(grid->isVisible());
    QVERIFY(!body->isVisible());
    QVERIFY(menu_list->isChecked());
    QVERIFY(pressed(QStringLiteral("list")));

    // While the sheet is shown its edge moves (as a drag of the tree's edge does).
    grid->move(grid->x() + 37, grid->y());

    menu_list->trigger();
    QVERIFY(!grid->isVisible());
    QVERIFY(body->isVisible());
    QVERIFY(!menu_list->isChecked());
    QVERIFY(!pressed(QStringLiteral("list")));
    // On hiding the sheet, the body takes the grid's current x, not the x it had before.
    QCOMPARE(body->x(), grid->x());
}

void LogWindowTest::full_screen_maximises_and_restores_the_window() {
    QAction* menu_full = menu_item(Command::menu_full);
    // The size before maximising is what the second trigger must restore.
    const QSize normal = m_log->size();

    menu_full->trigger();
    QVERIFY(m_log->window_state().full_screen());
    QVERIFY(menu_full->isChecked());
    QVERIFY(pressed(QStringLiteral("full")));
    // Maximising is carried out by the window system later, so QTRY_VERIFY polls until it takes
    // effect or times out.
    QTRY_VERIFY(m_log->isMaximized());

    menu_full->trigger();
    QVERIFY(!m_log->window_state().full_screen());
    QVERIFY(!menu_full->isChecked());
    QVERIFY(!pressed(QStringLiteral("full")));
    QTRY_VERIFY(!m_log->isMaximized());
    // The restored size must equal the recorded one exactly, not merely differ from the maximised
    // size.
    QTRY_COMPARE(m_log->size(), normal);
}

// The moc output is included because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(LogWindowTest)
#include "log_window_test.moc"
