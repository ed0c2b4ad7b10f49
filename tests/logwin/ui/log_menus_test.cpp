// The Log window's menus and toolbar as built, before any command is connected: names,
// captions, shortcuts, order and states; a button follows its command and runs it.
#include "logwin/ui/log_menus.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <QtTest>

#include "logwin/ui/log_toolbar.h"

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

class LogMenusTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();

    void menus_in_order_data();
    void menus_in_order();
    void menu_items_data();
    void menu_items();
    void commands_start_disabled_and_connecting_enables_them();
    void toolbar_buttons_in_order();
    void buttons_follow_and_run_their_commands_data();
    void buttons_follow_and_run_their_commands();
    void a_click_does_not_press_a_button();

  private:
    QWidget* m_owner = nullptr;
    LogMenus* m_menus = nullptr;
    LogToolbar* m_toolbar = nullptr;
};

void LogMenusTest::init() {
    m_owner = new QWidget;
    m_menus = new LogMenus(m_owner);
    m_toolbar = new LogToolbar(m_owner, *m_menus);
    m_toolbar->build_toolbar(true);
}

void LogMenusTest::cleanup() {
    delete m_owner;
    m_owner = nullptr;
}

void LogMenusTest::menus_in_order_data() {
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

void LogMenusTest::menus_in_order() {
    QFETCH(QString, menu);
    QFETCH(QString, caption);
    QFETCH(QStringList, entries);
    const QMenu* found = m_menus->menu(menu);
    QCOMPARE(found->objectName(), menu);
    QCOMPARE(found->title(), caption);
    QCOMPARE(entries_of(found), entries);
}

void LogMenusTest::menu_items_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<bool>("checked");

    const struct {
        const char* name;
        const char* caption;
        const char* shortcut;
        bool checked;
    } rows[] = {
        {"menu_renzoku", "連続処理", "Ctrl+R", false},
        {"menu_new", "新規データ(&N)", "Ctrl+N", false},
        {"menu_open", "データを開く(&O)", "Ctrl+O", false},
        {"menu_end", "終了(&X)", "", false},
        {"menu_copy", "コピー", "", false},
        {"menu_past", "貼り付け", "", false},
        {"menu_date", "日付変更(&D)", "", false},
        {"menu_mojisu", "文字数変更", "Ctrl+M", false},
        {"menu_mojisu_sput", "文字数変更（空白ｶｯﾄ）", "", false},
        {"menu_mojisu_all", "文字数変更(全ﾃﾞｰﾀ)", "", false},
        {"menu_mojisu_all2", "文字数変更(全ﾃﾞｰﾀ 空白ｶｯﾄ)", "", false},
        {"menu_log", "ＬＯＧ作成(&L)", "", false},
        {"menu_log2", "ＬＯＧ作成(基準日指定)", "", false},
        {"menu_format", "フォーマット作成(&M)", "", false},
        {"menu_new_rec", "新規データ(N)", "", false},
        {"menu_del_all", "全削除", "", false},
        {"menu_del_rec", "削除(&D)", "", false},
        {"menu_kenskau", "検索(&F)", "Ctrl+F", false},
        {"menu_dsp", "一覧表示(&V)", "", false},
        {"menu_serch_cls", "検索条件クリアー(&C)", "", false},
        {"menu_list", "データシート(&D)", "Ctrl+L", false},
        {"menu_folder", "フォルダ一覧(&K)", "Ctrl+K", true},
        {"menu_font", "フォント(&N)", "", false},
        {"menu_large", "大(&L)", "", false},
        {"menu_mid", "中(&M)", "", false},
        {"menu_small", "少(&S)", "", false},
        {"menu_sort_ase", "昇順で並べ替え(&A)", "", false},
        {"menu_sort_des", "降順で並べ替え(&C)", "", false},
        {"menu_full", "全画面表示(&F)", "F11", false},
        {"menu_ie_copy", "Copy", "", false},
        {"menu_datCOMP", "データの圧縮(&C)", "", false},
        {"menu_datRECOV", "データの修復(&R)", "", false},
        {"menu_dbl_chk", "キーダブルチェック", "", false},
        {"menu_option", "オプション(&O)", "", false},
        {"menu_readme", "ReadMe.txt", "", false},
        {"menu_ver", "バージョン情報(&A)", "", false},
        {"menu_saport", "サポートページ", "", false},
        {"menu_pop_mov", "移動", "", false},
        {"menu_pop_cpy", "コピー", "", false},
        {"menu_pop_del", "削除", "", false},
        {"menu_pop2_del", "削除", "", false},
        {"menu_pop3_new", "新規データ", "", false},
    };
    for (const auto& row : rows) {
        QTest::newRow(row.name) << QString::fromUtf8(row.name) << QString::fromUtf8(row.caption)
                                << QString::fromUtf8(row.shortcut) << row.checked;
    }
}

void LogMenusTest::menu_items() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    QFETCH(bool, checked);
    const QAction* action = m_owner->findChild<QAction*>(name);
    QVERIFY(action);
    QCOMPARE(action, m_menus->action(name));
    QCOMPARE(action->text(), caption);
    QCOMPARE(action->shortcut(), QKeySequence(shortcut));
    QCOMPARE(action->isChecked(), checked);
}

void LogMenusTest::commands_start_disabled_and_connecting_enables_them() {
    // No command pretends to work before its handler is there.
    for (QMenu* menu : m_owner->findChildren<QMenu*>()) {
        for (const QAction* action : menu->actions()) {
            if (!action->menu() && !action->isSeparator())
                QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
        }
    }
    // The pop-up menus never show in the menu bar.
    QStringList shown;
    for (const QMenu* menu : m_menus->menu_bar_menus()) {
        if (menu->menuAction()->isVisible()) shown << menu->objectName();
    }
    QCOMPARE(shown, (QStringList{"menu_file", "menu_edit", "menu_hyouji", "menu_Internet",
                                 "menu_UTY", "menu_etc"}));

    int runs = 0;
    QAction* menu_date = m_menus->action(QStringLiteral("menu_date"));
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
    for (const QAction* action : m_toolbar->toolbar1()->actions()) {
        if (action->isSeparator()) {
            got << QStringLiteral("-");
            continue;
        }
        got << action->objectName() + QLatin1Char(':') + action->toolTip();
        QVERIFY2(!action->icon().isNull(), qPrintable(action->objectName()));
        QVERIFY(action->text().isEmpty());
        if (action->isChecked()) pressed << action->objectName();
    }
    QCOMPARE(got, places);
    QCOMPARE(m_toolbar->toolbar1()->objectName(), QStringLiteral("Toolbar1"));
    // build_toolbar: ascending order pressed, and the tree shown.
    QCOMPARE(pressed, (QStringList{"sdown", "folder"}));
}

void LogMenusTest::buttons_follow_and_run_their_commands_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("clicked");

    QTest::newRow("start") << "menu_log"
                           << "start"
                           << "start";
    QTest::newRow("START") << "menu_log"
                           << "start"
                           << "START";
    QTest::newRow("Serchw") << "menu_kenskau"
                            << "serchw"
                            << "Serchw";
    QTest::newRow("full-width ＥＴＣ") << "menu_option"
                                       << "etc"
                                       << "ＥＴＣ";
    QTest::newRow("kdown") << "menu_sort_des"
                           << "kdown"
                           << "kDown";
}

void LogMenusTest::buttons_follow_and_run_their_commands() {
    QFETCH(QString, command);
    QFETCH(QString, key);
    QFETCH(QString, clicked);

    QAction* button = m_toolbar->button(key);
    QVERIFY(button);
    QVERIFY(!button->isEnabled());
    int runs = 0;
    m_toolbar->button_click(clicked);  // nothing to run yet
    QCOMPARE(runs, 0);

    connect_click(m_menus->action(command), [&runs] { ++runs; });
    QVERIFY(button->isEnabled());
    m_toolbar->button_click(clicked);
    QCOMPARE(runs, 1);
    m_toolbar->button_click(clicked + QStringLiteral("x"));  // matches no key
    m_toolbar->button_click(QString());
    QCOMPARE(runs, 1);

    m_menus->action(command)->setEnabled(false);
    QVERIFY(!button->isEnabled());
}

void LogMenusTest::a_click_does_not_press_a_button() {
    int runs = 0;
    connect_click(m_menus->action(QStringLiteral("menu_sort_des")), [&runs] { ++runs; });
    QAction* kdown = m_toolbar->button(QStringLiteral("kdown"));
    m_owner->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_owner));

    QTest::mouseClick(m_toolbar->toolbar1()->widgetForAction(kdown), Qt::LeftButton);
    QCOMPARE(runs, 1);
    // The command did not press the button, so the click alone leaves it released, and
    // the menu item's mark stays as the program set it.
    QVERIFY(!m_toolbar->is_pressed(QStringLiteral("kdown")));
    QVERIFY(!m_menus->action(QStringLiteral("menu_sort_des"))->isChecked());

    m_toolbar->set_pressed(QStringLiteral("KDOWN"), true);
    QTest::mouseClick(m_toolbar->toolbar1()->widgetForAction(kdown), Qt::LeftButton);
    QCOMPARE(runs, 2);
    QVERIFY(m_toolbar->is_pressed(QStringLiteral("kdown")));
}

QTEST_MAIN(LogMenusTest)
#include "log_menus_test.moc"
