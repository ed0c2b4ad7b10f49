// The Log window's menus and toolbar as built, before any command is connected: names,
// captions, shortcuts, order and states; every command key has its item; a button follows
// its command and runs it; a hidden item still runs by its shortcut.
#include "logwin/ui/log_menus.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <QtTest>

#include "logwin/ui/log_toolbar.h"

using namespace tobrin;

namespace {

// A menu's entries as "name", "-" for a separator, in brackets when hidden.
QStringList entries_of(const QMenu* menu) {
    // Builds one entry per action in the menu's order, so the expected lists in the tests below
    // check order, separators and hiding together.
    QStringList entries;
    for (const QAction* action : menu->actions()) {
        // Only an unnamed separator becomes "-". A named action keeps its name, so the hidden
        // history submenu's entry shows as "(menu_f_line)" and not as "-".
        QString entry = action->isSeparator() && action->objectName().isEmpty()
                            ? QStringLiteral("-")
                            : action->objectName();
        // Hidden entries are wrapped after naming, so a hidden unnamed separator reads "(-)" and
        // the hidden first File item reads "(menu_renzoku)".
        if (!action->isVisible()) entry = QLatin1Char('(') + entry + QLatin1Char(')');
        entries << entry;
    }
    return entries;
}

}  // namespace

// QtTest calls each private slot as a test, with init before it and cleanup after it. Every test
// therefore starts from freshly built menus and toolbar, and checks, connections and shown windows
// do not carry over.
class LogMenusTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();

    void menus_in_order_data();
    void menus_in_order();
    void menu_items_data();
    void menu_items();
    void every_command_key_has_its_item();
    void commands_start_disabled_and_connecting_enables_them();
    void hidden_item_runs_by_its_shortcut();
    void toolbar_buttons_in_order();
    void buttons_follow_and_run_their_commands_data();
    void buttons_follow_and_run_their_commands();
    void a_click_does_not_press_a_button();

  private:
    // Passed as the owner to the menus and toolbar. The tests look up actions and menus by object
    // name beneath it with findChildren.
    QWidget* m_owner = nullptr;
    // cleanup neither deletes nor clears this pointer or m_toolbar; init overwrites both before
    // the next test.
    LogMenus* m_menus = nullptr;
    LogToolbar* m_toolbar = nullptr;
};

void LogMenusTest::init() {
    m_owner = new QWidget;
    m_menus = new LogMenus(m_owner);
    // The toolbar is made from the built menus, and build_toolbar must run before any button or
    // toolbar1 lookup in the tests.
    m_toolbar = new LogToolbar(m_owner, *m_menus);
    m_toolbar->build_toolbar();
}

void LogMenusTest::cleanup() {
    delete m_owner;
    m_owner = nullptr;
}

// One row per menu key, listing its object name check, its title and its full entry list in order.
void LogMenusTest::menus_in_order_data() {
    QTest::addColumn<MenuKey>("menu");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("entries");

    // The File menu starts with the hidden 連続処理 item and holds a hidden separator and the hidden
    // history submenu, all of which entries_of shows in brackets.
    QTest::newRow("file") << MenuKey::menu_file << "ファイル(&F)"
                          << QStringList{"(menu_renzoku)", "menu_new", "menu_open", "-", "(-)",
                                         "(menu_f_line)",  "menu_end"};
    // The history submenu is titled by its own key name and holds a single numbered entry,
    // "mnuFileArray(0)".
    QTest::newRow("history submenu")
        << MenuKey::menu_f_line << "menu_f" << QStringList{"mnuFileArray(0)"};
    QTest::newRow("edit") << MenuKey::menu_edit << "編集(&Ｅ)"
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
        << MenuKey::menu_mojisu_M << "文字数変更"
        << QStringList{"menu_mojisu", "menu_mojisu_sput", "menu_mojisu_all", "menu_mojisu_all2"};
    QTest::newRow("view") << MenuKey::menu_hyouji << "表示(&V)"
                          << QStringList{"menu_list",     "menu_folder", "-",
                                         "menu_font",     "menu_large",  "menu_mid",
                                         "menu_small",    "-",           "menu_sort_ase",
                                         "menu_sort_des", "-",           "menu_full",
                                         "-",             "menu_overview"};
    // The Browse menu likewise holds only its first numbered history entry.
    QTest::newRow("browse") << MenuKey::menu_Internet << "Browse(&B)"
                            << QStringList{"mnuIEFileArray(0)"};
    QTest::newRow("utility") << MenuKey::menu_UTY << "ユーティリティ(&U)"
                             << QStringList{"menu_datCOMP", "menu_datRECOV", "-", "menu_dbl_chk"};
    QTest::newRow("other") << MenuKey::menu_etc << "その他(&O)"
                           << QStringList{"menu_option", "menu_readme", "menu_ver", "menu_saport"};
    // The three pop-up menus are listed here with the menu bar menus; their absence from the
    // visible bar is checked in commands_start_disabled_and_connecting_enables_them.
    QTest::newRow("data sheet pop-up")
        << MenuKey::menu_pop << "popup"
        << QStringList{"menu_pop_mov", "menu_pop_cpy", "menu_pop_del"};
    QTest::newRow("database pop-up")
        << MenuKey::menu_pop2 << "popup2" << QStringList{"menu_pop2_del"};
    QTest::newRow("tree root pop-up")
        << MenuKey::menu_pop3 << "pop3" << QStringList{"menu_pop3_new"};
}

void LogMenusTest::menus_in_order() {
    QFETCH(MenuKey, menu);
    QFETCH(QString, caption);
    QFETCH(QStringList, entries);
    const QMenu* found = m_menus->menu(menu);
    // A menu's object name must equal the text menu_key_name gives for its key, so the key can
    // find the menu by name.
    QCOMPARE(found->objectName(), QString::fromUtf8(menu_key_name(menu)));
    QCOMPARE(found->title(), caption);
    QCOMPARE(entries_of(found), entries);
}

// The menu bar's items as the design's table gives them: the menu holding each, caption,
// shortcut and state at load ("hidden", "checked", "unchecked" for a toggle shown off).
void LogMenusTest::menu_items_data() {
    QTest::addColumn<MenuKey>("menu");
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<QString>("state");

    // Each row is named by command_name, so a failure reports which command's item differs.
    const auto row = [](MenuKey menu, Command command, const char* caption, const char* shortcut,
                        const char* state) {
        QTest::newRow(command_name(command))
            << menu << command << QString::fromUtf8(caption) << QString::fromUtf8(shortcut)
            << QString::fromUtf8(state);
    };
    using C = Command;
    using M = MenuKey;
    row(M::menu_file, C::menu_renzoku, "連続処理", "Ctrl+R", "hidden");
    row(M::menu_file, C::menu_new, "新規データ(&N)", "Ctrl+N", "");
    row(M::menu_file, C::menu_open, "データを開く(&O)", "Ctrl+O", "");
    row(M::menu_file, C::menu_end, "終了(&X)", "", "");
    row(M::menu_edit, C::menu_copy, "コピー", "", "hidden");
    row(M::menu_edit, C::menu_past, "貼り付け", "", "hidden");
    row(M::menu_edit, C::menu_date, "日付変更(&D)", "", "");
    row(M::menu_mojisu_M, C::menu_mojisu, "文字数変更", "Ctrl+M", "");
    row(M::menu_mojisu_M, C::menu_mojisu_sput, "文字数変更（空白ｶｯﾄ）", "", "");
    row(M::menu_mojisu_M, C::menu_mojisu_all, "文字数変更(全ﾃﾞｰﾀ)", "", "");
    row(M::menu_mojisu_M, C::menu_mojisu_all2, "文字数変更(全ﾃﾞｰﾀ 空白ｶｯﾄ)", "", "");
    row(M::menu_edit, C::menu_log, "ＬＯＧ作成(&L)", "", "");
    row(M::menu_edit, C::menu_log2, "ＬＯＧ作成(基準日指定)", "", "");
    row(M::menu_edit, C::menu_format, "フォーマット作成(&M)", "", "");
    row(M::menu_edit, C::menu_new_rec, "新規データ(N)", "", "");
    row(M::menu_edit, C::menu_del_all, "全削除", "", "");
    row(M::menu_edit, C::menu_del_rec, "削除(&D)", "", "");
    row(M::menu_edit, C::menu_kenskau, "検索(&F)", "Ctrl+F", "");
    row(M::menu_edit, C::menu_dsp, "一覧表示(&V)", "", "");
    row(M::menu_edit, C::menu_serch_cls, "検索条件クリアー(&C)", "", "");
    row(M::menu_hyouji, C::menu_list, "データシート(&D)", "Ctrl+L", "unchecked");
    row(M::menu_hyouji, C::menu_folder, "フォルダ一覧(&K)", "Ctrl+K", "checked");
    row(M::menu_hyouji, C::menu_font, "フォント(&N)", "", "");
    row(M::menu_hyouji, C::menu_large, "大(&L)", "", "");
    row(M::menu_hyouji, C::menu_mid, "中(&M)", "", "");
    row(M::menu_hyouji, C::menu_small, "少(&S)", "", "");
    row(M::menu_hyouji, C::menu_sort_ase, "昇順で並べ替え(&A)", "", "");
    row(M::menu_hyouji, C::menu_sort_des, "降順で並べ替え(&C)", "", "");
    row(M::menu_hyouji, C::menu_full, "全画面表示(&F)", "F11", "");
    row(M::menu_hyouji, C::menu_overview, "概要(&G)", "", "");
    row(M::menu_UTY, C::menu_datCOMP, "データの圧縮(&C)", "", "");
    row(M::menu_UTY, C::menu_datRECOV, "データの修復(&R)", "", "");
    row(M::menu_UTY, C::menu_dbl_chk, "キーダブルチェック", "", "");
    row(M::menu_etc, C::menu_option, "オプション(&O)", "", "");
    row(M::menu_etc, C::menu_readme, "ReadMe.txt", "", "");
    row(M::menu_etc, C::menu_ver, "バージョン情報(&A)", "", "");
    row(M::menu_etc, C::menu_saport, "サポートページ", "", "");
    // The three hidden menus that serve as pop-up menus.
    row(M::menu_pop, C::menu_pop_mov, "移動", "", "");
    row(M::menu_pop, C::menu_pop_cpy, "コピー", "", "");
    row(M::menu_pop, C::menu_pop_del, "削除", "", "");
    row(M::menu_pop2, C::menu_pop2_del, "削除", "", "");
    row(M::menu_pop3, C::menu_pop3_new, "新規データ", "", "");
}

void LogMenusTest::menu_items() {
    QFETCH(MenuKey, menu);
    QFETCH(Command, command);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    QFETCH(QString, state);
    // QVERIFY stops the test here when a command has no action, before the lines below dereference
    // it.
    QAction* action = m_menus->action(command);
    QVERIFY(action);
    // Checks the action sits directly in the named menu. For example, menu_mojisu must be in the
    // 文字数変更 submenu and not in Edit itself.
    QVERIFY(m_menus->menu(menu)->actions().contains(action));
    QCOMPARE(action->text(), caption);
    // An empty shortcut text gives an empty QKeySequence, so rows with "" require that the item
    // has no shortcut.
    QCOMPARE(action->shortcut(), QKeySequence(shortcut));
    // State "" means visible and unchecked. "hidden" means not visible. "checked" requires
    // isChecked. "unchecked" is visible and unchecked.
    QCOMPARE(action->isVisible(), state != QLatin1String("hidden"));
    QCOMPARE(action->isChecked(), state == QLatin1String("checked"));
    // endsWith catches both "checked" and "unchecked". menu_list ("unchecked") must therefore
    // still be checkable, although it is not checked.
    if (state.endsWith(QLatin1String("checked"))) QVERIFY(action->isCheckable());
}

// Checks a one-to-one match in both directions: each command key has exactly one item, and each
// plain menu item has a key. Each menu key and each toolbar key must also resolve.
void LogMenusTest::every_command_key_has_its_item() {
    QSet<QAction*> keyed;
    for (Command command : all_commands()) {
        const QString name = QString::fromUtf8(command_name(command));
        QAction* action = m_menus->action(command);
        QVERIFY2(action, qPrintable(name));
        QCOMPARE(action->objectName(), name);
        // Counting by name under the owner catches a second object that shares the command's name,
        // which action() alone would not show.
        QCOMPARE(m_owner->findChildren<QAction*>(name).size(), 1);
        // The set catches two command keys that return the same QAction.
        QVERIFY2(!keyed.contains(action), qPrintable(name));  // one key, one item
        keyed.insert(action);
    }
    // And no item of the menus is left without a key.
    for (const QMenu* menu : m_owner->findChildren<QMenu*>())
        for (QAction* action : menu->actions())
            if (!action->menu() && !action->isSeparator())
                QVERIFY2(keyed.contains(action), qPrintable(action->objectName()));
    for (MenuKey key : all_menu_keys()) {
        const QMenu* menu = m_menus->menu(key);
        QVERIFY2(menu, menu_key_name(key));
        QCOMPARE(menu->objectName(), QString::fromUtf8(menu_key_name(key)));
    }
    // Every button runs an item of the menus and is found by its key.
    for (const ToolbarEntry& entry : toolbar_design()) {
        // Design entries with an empty key are skipped, since the loop has no button to look up
        // for them.
        if (entry.key.isEmpty()) continue;
        QAction* button = m_toolbar->button(entry.key);
        QVERIFY2(button, qPrintable(entry.key));
        QVERIFY(keyed.contains(m_menus->action(entry.command)));
        // A button must be checkable exactly when its command's item is, so toggles like "folder"
        // can show a pressed state.
        QCOMPARE(button->isCheckable(), m_menus->action(entry.command)->isCheckable());
    }
}

void LogMenusTest::commands_start_disabled_and_connecting_enables_them() {
    // No command pretends to work before its handler is there.
    for (QMenu* menu : m_owner->findChildren<QMenu*>()) {
        for (const QAction* action : menu->actions()) {
            // Submenu actions and separators are skipped; every other item must be disabled until
            // something is connected to it.
            if (!action->menu() && !action->isSeparator())
                QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
        }
    }
    // The pop-up menus never show in the menu bar.
    QStringList shown;
    // menu_bar_menus also yields the pop-up menus. Their menu actions are hidden, so only the six
    // bar menus are collected, in bar order.
    for (const QMenu* menu : m_menus->menu_bar_menus()) {
        if (menu->menuAction()->isVisible()) shown << menu->objectName();
    }
    QCOMPARE(shown, (QStringList{"menu_file", "menu_edit", "menu_hyouji", "menu_Internet",
                                 "menu_UTY", "menu_etc"}));

    int runs = 0;
    QAction* menu_date = m_menus->action(Command::menu_date);
    // Connecting a handler is what enables the item, and trigger then runs it exactly once.
    connect_click(menu_date, [&runs] { ++runs; });
    QVERIFY(menu_date->isEnabled());
    menu_date->trigger();
    QCOMPARE(runs, 1);
}

void LogMenusTest::toolbar_buttons_in_order() {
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
        "overview:概要",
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
    QStringList pressed;
    // The actions are walked in toolbar order, separators included, so the expected list checks
    // button order and grouping together.
    for (const QAction* action : m_toolbar->toolbar1()->actions()) {
        if (action->isSeparator()) {
            got << QStringLiteral("-");
            continue;
        }
        got << action->objectName() + QLatin1Char(':') + action->toolTip();
        QVERIFY2(!action->icon().isNull(), qPrintable(action->objectName()));
        // Buttons carry an icon and a tooltip but no text.
        QVERIFY(action->text().isEmpty());
        // Only "folder" starts pressed, following menu_folder's initial check; menu_list starts
        // unchecked, so "list" is not pressed.
        if (action->isChecked()) pressed << action->objectName();
    }
    QCOMPARE(got, places);
    QCOMPARE(m_toolbar->toolbar1()->objectName(), QStringLiteral("Toolbar1"));
    // The buttons show their items' marks: of the design's, the tree shown.
    QCOMPARE(pressed, QStringList{"folder"});
    // The window's load checks ascending order, and "sdown" shows it.
    m_menus->action(Command::menu_sort_ase)->setChecked(true);
    QVERIFY(m_toolbar->is_pressed(QStringLiteral("sdown")));
}

// The clicked names vary in letter case and in full-width form. "START", "Serchw", "ＥＴＣ" and
// "kDown" must each reach the same button as the lower-case key.
void LogMenusTest::buttons_follow_and_run_their_commands_data() {
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("clicked");

    QTest::newRow("start") << Command::menu_log << "start"
                           << "start";
    QTest::newRow("START") << Command::menu_log << "start"
                           << "START";
    QTest::newRow("Serchw") << Command::menu_kenskau << "serchw"
                            << "Serchw";
    QTest::newRow("full-width ＥＴＣ") << Command::menu_option << "etc"
                                       << "ＥＴＣ";
    QTest::newRow("kdown") << Command::menu_sort_des << "kdown"
                           << "kDown";
}

void LogMenusTest::buttons_follow_and_run_their_commands() {
    QFETCH(Command, command);
    QFETCH(QString, key);
    QFETCH(QString, clicked);

    QAction* button = m_toolbar->button(key);
    QVERIFY(button);
    // A button is disabled while its command is, since nothing is connected yet.
    QVERIFY(!button->isEnabled());
    int runs = 0;
    // A click before connecting must run nothing; runs is not yet captured by any handler, so it
    // stays 0.
    m_toolbar->button_click(clicked);  // nothing to run yet
    QCOMPARE(runs, 0);

    connect_click(m_menus->action(command), [&runs] { ++runs; });
    QVERIFY(button->isEnabled());
    m_toolbar->button_click(clicked);
    QCOMPARE(runs, 1);
    // Adding "x" to a valid name must not match by prefix. The empty name below must match no
    // button either. Both leave the count at 1.
    m_toolbar->button_click(clicked + QStringLiteral("x"));  // matches no key
    m_toolbar->button_click(QString());
    QCOMPARE(runs, 1);

    // Disabling the command disables the button too, so the button's enabled state follows its
    // command in both directions.
    m_menus->action(command)->setEnabled(false);
    QVERIFY(!button->isEnabled());
}

void LogMenusTest::a_click_does_not_press_a_button() {
    int runs = 0;
    connect_click(m_menus->action(Command::menu_sort_des), [&runs] { ++runs; });
    QAction* kdown = m_toolbar->button(QStringLiteral("kdown"));
    m_owner->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_owner));

    // A real mouse click on the button's widget, not a trigger call, so the toolbar's own click
    // handling is tested.
    QTest::mouseClick(m_toolbar->toolbar1()->widgetForAction(kdown), Qt::LeftButton);
    QCOMPARE(runs, 1);
    // The command did not press the button, so the click alone leaves it released, and
    // the menu item's mark stays as the program set it.
    QVERIFY(!m_toolbar->is_pressed(QStringLiteral("kdown")));
    QVERIFY(!m_menus->action(Command::menu_sort_des)->isChecked());

    // The button shows what the program marks on the command's item, and only that.
    m_menus->action(Command::menu_sort_des)->setChecked(true);
    // is_pressed accepts the key in any letter case, as "KDOWN" shows.
    QVERIFY(m_toolbar->is_pressed(QStringLiteral("KDOWN")));
    QTest::mouseClick(m_toolbar->toolbar1()->widgetForAction(kdown), Qt::LeftButton);
    QCOMPARE(runs, 2);
    // A click on a pressed button runs the command again (runs becomes 2) but leaves it pressed.
    // Only setChecked on the item changes the mark.
    QVERIFY(m_toolbar->is_pressed(QStringLiteral("kdown")));
    m_menus->action(Command::menu_sort_des)->setChecked(false);
    QVERIFY(!m_toolbar->is_pressed(QStringLiteral("kdown")));
}

// 連続処理 stands hidden in the File menu; Ctrl+R starts it all the same, and only once
// its work is connected.
void LogMenusTest::hidden_item_runs_by_its_shortcut() {
    // The line edit takes focus inside the active window, so Ctrl+R is delivered as a shortcut
    // while a child widget holds focus.
    auto* focus = new QLineEdit(m_owner);
    m_owner->show();
    QApplication::setActiveWindow(m_owner);
    QVERIFY(QTest::qWaitForWindowActive(m_owner));
    focus->setFocus();
    QVERIFY(!m_menus->action(Command::menu_renzoku)->isVisible());

    int runs = 0;
    // While menu_renzoku is still disabled, Ctrl+R does nothing, even though the shortcut is set.
    QTest::keyClick(m_owner, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(runs, 0);
    connect_click(m_menus->action(Command::menu_renzoku), [&runs] { ++runs; });
    QTest::keyClick(m_owner, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(runs, 1);
    // Running by its shortcut does not show the item; it stays hidden in the File menu.
    QVERIFY(!m_menus->action(Command::menu_renzoku)->isVisible());
}

QTEST_MAIN(LogMenusTest)
#include "log_menus_test.moc"
