// The Log window on its own: menus, toolbar, the placing of its regions and the view
// toggles.
#include "logwin/ui/log_window.h"

#include <QAction>
#include <QMenu>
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

using namespace tobrin;

namespace {

// A menu's entries as "name", "-" for a separator, in brackets when hidden.
QStringList entries_of(const QMenu* menu) {
    QStringList entries;
    for (const QAction* action : menu->actions()) {
        QString entry = action->isSeparator() && action->objectName().isEmpty()
                            ? QStringLiteral("-")
                            : action->objectName();
        if (!action->isVisible()) entry = QLatin1Char('(') + entry + QLatin1Char(')');
        entries << entry;
    }
    return entries;
}

}  // namespace

class LogWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menus_in_order_data();
    void menus_in_order();
    void menu_items_data();
    void menu_items();
    void toolbar_buttons_in_order();
    void pressed_states_at_load_data();
    void pressed_states_at_load();
    void dispatch_ignores_letter_case_data();
    void dispatch_ignores_letter_case();
    void a_button_runs_its_command_and_mirrors_only_what_the_program_sets();
    void folder_toggle_moves_regions_to_the_left_edge_and_back();
    void data_sheet_toggle_leaves_body_where_the_sheet_was();
    void full_screen_maximises_and_restores_the_window();

  private:
    void make_window(int tree_dsp);
    QAction* menu_item(const QString& name) { return m_log->menus().action(name); }
    QRect twips_to_px(const QRect& twips) const {
        return twips_to_pixels(twips, twips_dpi(m_log.get()));
    }

    QTemporaryDir m_home;
    AppState m_state;
    std::unique_ptr<LogWindow> m_log;
};

void LogWindowTest::initTestCase() {
    QVERIFY(m_home.isValid());
    qputenv("TOBRIN_HOME", m_home.path().toLocal8Bit());
}

void LogWindowTest::make_window(int tree_dsp) {
    m_state = AppState();
    m_state.setting_rec.treeWidth = 1800;
    m_state.setting_rec.treeDSP = tree_dsp;
    m_log = std::make_unique<LogWindow>(m_state, nullptr);
    // A window whose band is the designed 9420 twips beside the tree.
    m_log->resize(twips_to_pixels(QSize(11220, 7065), twips_dpi(m_log.get())));
    m_log->load();
    m_log->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_log.get()));
}

void LogWindowTest::init() { make_window(1); }

void LogWindowTest::cleanup() { m_log.reset(); }

void LogWindowTest::menus_in_order_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("file") << "menu_file"
                          << "ファイル(&F)"
                          << QStringList{"(menu_renzoku)", "menu_new", "menu_open", "-", "(-)",
                                         "(menu_f_line)",  "menu_end"};
    QTest::newRow("history submenu") << "menu_f_line"
                                     << "menu_f" << QStringList{"mnuFileArray(0)"};
    QTest::newRow("edit") << "menu_edit"
                          << "編集(&Ｅ)"
                          << QStringList{"(menu_copy)",
                                         "(menu_past)",
                                         "(-)",
                                         "menu_date",
                                         "menu_mojisu_M",
                                         "-",
                                         "menu_log",
                                         "menu_log2",
                                         "menu_format",
                                         "-",
                                         "menu_new_rec",
                                         "-",
                                         "menu_del_all",
                                         "menu_del_rec",
                                         "-",
                                         "menu_kenskau",
                                         "menu_dsp",
                                         "-",
                                         "menu_serch_cls"};
    QTest::newRow("line width submenu")
        << "menu_mojisu_M"
        << "文字数変更"
        << QStringList{"menu_mojisu", "menu_mojisu_sput", "menu_mojisu_all", "menu_mojisu_all2"};
    QTest::newRow("view") << "menu_hyouji"
                          << "表示(&V)"
                          << QStringList{"menu_list",     "menu_folder", "-",
                                         "menu_font",     "menu_large",  "menu_mid",
                                         "menu_small",    "-",           "menu_sort_ase",
                                         "menu_sort_des", "-",           "menu_full"};
    QTest::newRow("browse") << "menu_Internet"
                            << "Browse(&B)" << QStringList{"(menu_ie_copy)", "mnuIEFileArray(0)"};
    QTest::newRow("utility") << "menu_UTY"
                             << "ユーティリティ(&U)"
                             << QStringList{"menu_datCOMP", "menu_datRECOV", "-", "menu_dbl_chk"};
    QTest::newRow("other") << "menu_etc"
                           << "その他(&O)"
                           << QStringList{"menu_option", "menu_readme", "menu_ver", "menu_saport"};
    QTest::newRow("data sheet pop-up")
        << "menu_pop"
        << "popup" << QStringList{"menu_pop_mov", "menu_pop_cpy", "menu_pop_del"};
    QTest::newRow("database pop-up") << "menu_pop2"
                                     << "popup2" << QStringList{"menu_pop2_del"};
    QTest::newRow("tree root pop-up") << "menu_pop3"
                                      << "pop3" << QStringList{"menu_pop3_new"};
}

void LogWindowTest::menus_in_order() {
    QFETCH(QString, menu);
    QFETCH(QString, caption);
    QFETCH(QStringList, entries);
    const QMenu* found = m_log->findChild<QMenu*>(menu);
    QVERIFY(found);
    QCOMPARE(found->title(), caption);
    QCOMPARE(entries_of(found), entries);
}

void LogWindowTest::menu_items_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("enabled");

    // Commands whose work is not in the program yet are disabled; the view toggles and
    // 終了 work. Checks as the window's load leaves them.
    const struct {
        const char* name;
        const char* caption;
        const char* shortcut;
        bool checked;
        bool enabled;
    } rows[] = {
        {"menu_renzoku", "連続処理", "Ctrl+R", false, false},
        {"menu_new", "新規データ(&N)", "Ctrl+N", false, false},
        {"menu_open", "データを開く(&O)", "Ctrl+O", false, false},
        {"menu_end", "終了(&X)", "", false, true},
        {"menu_copy", "コピー", "", false, false},
        {"menu_past", "貼り付け", "", false, false},
        {"menu_date", "日付変更(&D)", "", false, false},
        {"menu_mojisu", "文字数変更", "Ctrl+M", false, false},
        {"menu_mojisu_sput", "文字数変更（空白ｶｯﾄ）", "", false, false},
        {"menu_mojisu_all", "文字数変更(全ﾃﾞｰﾀ)", "", false, false},
        {"menu_mojisu_all2", "文字数変更(全ﾃﾞｰﾀ 空白ｶｯﾄ)", "", false, false},
        {"menu_log", "ＬＯＧ作成(&L)", "", false, false},
        {"menu_log2", "ＬＯＧ作成(基準日指定)", "", false, false},
        {"menu_format", "フォーマット作成(&M)", "", false, false},
        {"menu_new_rec", "新規データ(N)", "", false, false},
        {"menu_del_all", "全削除", "", false, false},
        {"menu_del_rec", "削除(&D)", "", false, false},
        {"menu_kenskau", "検索(&F)", "Ctrl+F", false, false},
        {"menu_dsp", "一覧表示(&V)", "", false, false},
        {"menu_serch_cls", "検索条件クリアー(&C)", "", false, false},
        {"menu_list", "データシート(&D)", "Ctrl+L", false, true},
        {"menu_folder", "フォルダ一覧(&K)", "Ctrl+K", true, true},
        {"menu_font", "フォント(&N)", "", false, false},
        {"menu_large", "大(&L)", "", false, false},
        {"menu_mid", "中(&M)", "", false, false},
        {"menu_small", "少(&S)", "", false, false},
        {"menu_sort_ase", "昇順で並べ替え(&A)", "", true, false},
        {"menu_sort_des", "降順で並べ替え(&C)", "", false, false},
        {"menu_full", "全画面表示(&F)", "F11", false, true},
        {"menu_ie_copy", "Copy", "", false, false},
        {"menu_datCOMP", "データの圧縮(&C)", "", false, false},
        {"menu_datRECOV", "データの修復(&R)", "", false, false},
        {"menu_dbl_chk", "キーダブルチェック", "", false, false},
        {"menu_option", "オプション(&O)", "", false, false},
        {"menu_readme", "ReadMe.txt", "", false, false},
        {"menu_ver", "バージョン情報(&A)", "", false, false},
        {"menu_saport", "サポートページ", "", false, false},
        {"menu_pop_mov", "移動", "", false, false},
        {"menu_pop_cpy", "コピー", "", false, false},
        {"menu_pop_del", "削除", "", false, false},
        {"menu_pop2_del", "削除", "", false, false},
        {"menu_pop3_new", "新規データ", "", false, false},
    };
    for (const auto& row : rows) {
        QTest::newRow(row.name) << QString::fromUtf8(row.name) << QString::fromUtf8(row.caption)
                                << QString::fromUtf8(row.shortcut) << row.checked << row.enabled;
    }
}

void LogWindowTest::menu_items() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    QFETCH(bool, checked);
    QFETCH(bool, enabled);
    const QAction* action = m_log->findChild<QAction*>(name);
    QVERIFY(action);
    QCOMPARE(action->text(), caption);
    QCOMPARE(action->shortcut(), QKeySequence(shortcut));
    QCOMPARE(action->isChecked(), checked);
    QCOMPARE(action->isEnabled(), enabled);
}

void LogWindowTest::toolbar_buttons_in_order() {
    // key and tooltip of each place, "-" for a separator.
    const QStringList places = {
        "-",
        "start:Ｌｏｇ作成",
        "format:フォーマット作成",
        "-",
        "serchw:検索",
        "clear:検索リセット",
        "dsp:一覧表示",
        "-",
        "delall:全削除",
        "del:削除",
        "new:新規データ",
        "-",
        "sdown:昇順で並べ替え",
        "kdown:降順で並べ替え",
        "-",
        "folder:フォルダ一覧表示切替",
        "list:データシート表示切替",
        "-",
        "big:フォント 大",
        "midle:フォント 中",
        "small:フォント 小",
        "-",
        "full:全画面表示",
        "-",
        "ver:バージョン",
        "home:サポートページ",
        "etc:オプション",
        "-",
    };
    QStringList got;
    for (const QAction* action : m_log->toolbar().toolbar1()->actions()) {
        if (action->isSeparator()) {
            got << QStringLiteral("-");
            continue;
        }
        got << action->objectName() + QLatin1Char(':') + action->toolTip();
        QVERIFY2(!action->icon().isNull(), qPrintable(action->objectName()));
        QVERIFY(action->text().isEmpty());
    }
    QCOMPARE(got, places);
    QCOMPARE(m_log->toolbar().toolbar1()->objectName(), QStringLiteral("Toolbar1"));
}

void LogWindowTest::pressed_states_at_load_data() {
    QTest::addColumn<int>("tree_dsp");
    QTest::addColumn<QStringList>("pressed");
    QTest::newRow("tree shown") << 1 << QStringList{"sdown", "folder"};
    QTest::newRow("tree hidden") << 0 << QStringList{"sdown"};
}

void LogWindowTest::pressed_states_at_load() {
    QFETCH(int, tree_dsp);
    QFETCH(QStringList, pressed);
    make_window(tree_dsp);

    QStringList got;
    for (const QAction* action : m_log->toolbar().toolbar1()->actions()) {
        if (action->isChecked()) got << action->objectName();
    }
    QCOMPARE(got, pressed);
    const bool shown = tree_dsp != 0;
    QCOMPARE(menu_item("menu_folder")->isChecked(), shown);
    QCOMPARE(m_log->folder_tree().tree_view1()->isVisible(), shown);
    QCOMPARE(m_log->record_view().frame1()->x(), shown ? twips_to_px(QRect(1800, 0, 1, 1)).x() : 0);
}

void LogWindowTest::dispatch_ignores_letter_case_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("tree_shown");
    QTest::addColumn<bool>("sheet_shown");

    QTest::newRow("folder") << "folder" << false << false;
    QTest::newRow("FOLDER") << "FOLDER" << false << false;
    QTest::newRow("Folder") << "Folder" << false << false;
    QTest::newRow("LIST") << "LIST" << true << true;
    QTest::newRow("lIsT") << "lIsT" << true << true;
    QTest::newRow("unknown key") << "folders" << true << false;
    QTest::newRow("empty key") << "" << true << false;
}

void LogWindowTest::dispatch_ignores_letter_case() {
    QFETCH(QString, key);
    QFETCH(bool, tree_shown);
    QFETCH(bool, sheet_shown);
    m_log->toolbar().button_click(key);
    QCOMPARE(m_log->folder_tree().is_shown(), tree_shown);
    QCOMPARE(menu_item("menu_folder")->isChecked(), tree_shown);
    QCOMPARE(m_log->data_sheet().dbgrid1()->isVisible(), sheet_shown);
    QCOMPARE(m_log->record_view().rich_text_box1()->isVisible(), !sheet_shown);
}

void LogWindowTest::a_button_runs_its_command_and_mirrors_only_what_the_program_sets() {
    LogToolbar& toolbar = m_log->toolbar();
    QAction* kdown = toolbar.button(QStringLiteral("kdown"));
    QVERIFY(kdown);
    // Until its command is there, the button can do nothing.
    QVERIFY(!kdown->isEnabled());

    int runs = 0;
    connect_click(menu_item(QStringLiteral("menu_sort_des")), [&runs] { ++runs; });
    QVERIFY(kdown->isEnabled());

    auto* button = qobject_cast<QToolButton*>(toolbar.toolbar1()->widgetForAction(kdown));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(runs, 1);
    // The command did not press the button, so the click alone leaves it released, and
    // the menu item's mark stays as the program set it.
    QVERIFY(!toolbar.is_pressed(QStringLiteral("kdown")));
    QVERIFY(!menu_item(QStringLiteral("menu_sort_des"))->isChecked());

    toolbar.button_click(QStringLiteral("KDOWN"));
    QCOMPARE(runs, 2);

    // A real click on "folder" runs the folder toggle, which releases the button itself.
    QAction* folder = toolbar.button(QStringLiteral("folder"));
    QTest::mouseClick(toolbar.toolbar1()->widgetForAction(folder), Qt::LeftButton);
    QVERIFY(!m_log->folder_tree().is_shown());
    QVERIFY(!toolbar.is_pressed(QStringLiteral("folder")));
}

void LogWindowTest::folder_toggle_moves_regions_to_the_left_edge_and_back() {
    QWidget* frame = m_log->record_view().frame1();
    QWidget* body = m_log->record_view().rich_text_box1();
    QWidget* grid = m_log->data_sheet().dbgrid1();
    const QRect frame_before = frame->geometry();
    const QRect body_before = body->geometry();
    QCOMPARE(frame_before, twips_to_px(QRect(1800, 360, 9420, 1215)));
    QCOMPARE(body_before, twips_to_px(QRect(1800, 1560, 9420, 5505)));
    QCOMPARE(grid->geometry(), body_before);
    const int tree_px = frame_before.x();

    menu_item(QStringLiteral("menu_folder"))->trigger();
    QVERIFY(!m_log->folder_tree().tree_view1()->isVisible());
    QVERIFY(!menu_item(QStringLiteral("menu_folder"))->isChecked());
    QVERIFY(!m_log->toolbar().is_pressed(QStringLiteral("folder")));
    QCOMPARE(m_state.setting_rec.treeDSP, 0);
    QCOMPARE(frame->geometry(), frame_before.adjusted(-tree_px, 0, 0, 0));
    QCOMPARE(body->geometry(), body_before.adjusted(-tree_px, 0, 0, 0));
    QCOMPARE(grid->geometry(), body->geometry());

    menu_item(QStringLiteral("menu_folder"))->trigger();
    QVERIFY(m_log->folder_tree().tree_view1()->isVisible());
    QVERIFY(m_log->toolbar().is_pressed(QStringLiteral("folder")));
    QCOMPARE(m_state.setting_rec.treeDSP, 1);
    QCOMPARE(frame->geometry(), frame_before);
    QCOMPARE(body->geometry(), body_before);
    QCOMPARE(grid->geometry(), body_before);
}

void LogWindowTest::data_sheet_toggle_leaves_body_where_the_sheet_was() {
    QWidget* body = m_log->record_view().rich_text_box1();
    QWidget* grid = m_log->data_sheet().dbgrid1();
    QAction* menu_list = menu_item(QStringLiteral("menu_list"));

    menu_list->trigger();
    QVERIFY(grid->isVisible());
    QVERIFY(!body->isVisible());
    QVERIFY(menu_list->isChecked());
    QVERIFY(m_log->toolbar().is_pressed(QStringLiteral("list")));

    // While the sheet is shown its edge moves (as a drag of the tree's edge does).
    grid->move(grid->x() + 37, grid->y());

    menu_list->trigger();
    QVERIFY(!grid->isVisible());
    QVERIFY(body->isVisible());
    QVERIFY(!menu_list->isChecked());
    QVERIFY(!m_log->toolbar().is_pressed(QStringLiteral("list")));
    QCOMPARE(body->x(), grid->x());
}

void LogWindowTest::full_screen_maximises_and_restores_the_window() {
    QAction* menu_full = menu_item(QStringLiteral("menu_full"));
    const QSize normal = m_log->size();

    menu_full->trigger();
    QCOMPARE(m_log->full_screen, 1);
    QVERIFY(menu_full->isChecked());
    QVERIFY(m_log->toolbar().is_pressed(QStringLiteral("full")));
    QTRY_VERIFY(m_log->isMaximized());

    menu_full->trigger();
    QCOMPARE(m_log->full_screen, 0);
    QVERIFY(!menu_full->isChecked());
    QVERIFY(!m_log->toolbar().is_pressed(QStringLiteral("full")));
    QTRY_VERIFY(!m_log->isMaximized());
    QTRY_COMPARE(m_log->size(), normal);
}

QTEST_MAIN(LogWindowTest)
#include "log_window_test.moc"
