/*
 * Builds the Log window's menus from one static table, read top to bottom. A Menu entry starts a
 * top-level menu, Submenu and EndSubmenu open and close one level inside it, and Items and
 * Separators go into the current menu. Names, shortcuts and the hidden, checkable and checked
 * flags are applied along the way. Then every Command and MenuKey is looked up by name into fixed
 * arrays, and the program stops if one is missing. Later, connect_click enables an item and
 * attaches its handler.
 */
#include "logwin/ui/log_menus.h"

#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QMenu>
#include <QShortcut>
#include <QWidget>

namespace tobrin {

namespace {

// EndSubmenu returns to the enclosing top menu, not to a parent submenu, so submenus nest only one
// level deep.
enum class Kind { Menu, Submenu, EndSubmenu, Item, Separator };

namespace flag {
constexpr int hidden = 1;
constexpr int checkable = 2;
// checked includes the checkable bit, so a checked item is also made checkable.
constexpr int checked = 4 | checkable;
}  // namespace flag

struct MenuEntry {
    Kind kind;
    const char* name;  // design name; separators have one only where the design names them
    const char* caption;
    const char* shortcut;
    int flags;
};

// The menus as designed, top to bottom. Items start disabled: a command is enabled when
// its handler is connected.
const MenuEntry menu_design[] = {
    {Kind::Menu, "menu_file", "ファイル(&F)", "", 0},
    {Kind::Item, "menu_renzoku", "連続処理", "Ctrl+R", flag::hidden},
    {Kind::Item, "menu_new", "新規データ(&N)", "Ctrl+N", 0},
    {Kind::Item, "menu_open", "データを開く(&O)", "Ctrl+O", 0},
    {Kind::Separator, "", "", "", 0},
    {Kind::Separator, "", "", "", flag::hidden},
    {Kind::Submenu, "menu_f_line", "menu_f", "", flag::hidden},
    {Kind::Separator, "mnuFileArray(0)", "", "", 0},
    {Kind::EndSubmenu, "", "", "", 0},
    {Kind::Item, "menu_end", "終了(&X)", "", 0},

    {Kind::Menu, "menu_edit", "編集(&Ｅ)", "", 0},
    {Kind::Item, "menu_copy", "コピー", "", flag::hidden},
    {Kind::Item, "menu_past", "貼り付け", "", flag::hidden},
    {Kind::Separator, "", "", "", flag::hidden},
    {Kind::Item, "menu_date", "日付変更(&D)", "", 0},
    {Kind::Submenu, "menu_mojisu_M", "文字数変更", "", 0},
    {Kind::Item, "menu_mojisu", "文字数変更", "Ctrl+M", 0},
    {Kind::Item, "menu_mojisu_sput", "文字数変更（空白ｶｯﾄ）", "", 0},
    {Kind::Item, "menu_mojisu_all", "文字数変更(全ﾃﾞｰﾀ)", "", 0},
    {Kind::Item, "menu_mojisu_all2", "文字数変更(全ﾃﾞｰﾀ 空白ｶｯﾄ)", "", 0},
    {Kind::EndSubmenu, "", "", "", 0},
    {Kind::Separator, "", "", "", 0},
    {Kind::Item, "menu_log", "ＬＯＧ作成(&L)", "", 0},
    {Kind::Item, "menu_log2", "ＬＯＧ作成(基準日指定)", "", 0},
    {Kind::Item, "menu_format", "フォーマット作成(&M)", "", 0},
    {Kind::Separator, "", "", "", 0},
    {Kind::Item, "menu_new_rec", "新規データ(N)", "", 0},
    {Kind::Separator, "", "", "", 0},
    {Kind::Item, "menu_del_all", "全削除", "", 0},
    {Kind::Item, "menu_del_rec", "削除(&D)", "", 0},
    {Kind::Separator, "", "", "", 0},
    {Kind::Item, "menu_kenskau", "検索(&F)", "Ctrl+F", 0},
    {Kind::Item, "menu_dsp", "一覧表示(&V)", "", 0},
    {Kind::Separator, "", "", "", 0},
    {Kind::Item, "menu_serch_cls", "検索条件クリアー(&C)", "", 0},

    {Kind::Menu, "menu_hyouji", "表示(&V)", "", 0},
    {Kind::Item, "menu_list", "データシート(&D)", "Ctrl+L", flag::checkable},
    {Kind::Item, "menu_folder", "フォルダ一覧(&K)", "Ctrl+K", flag::checked},
    {Kind::Separator, "", "", "", 0},
    {Kind::Item, "menu_font", "フォント(&N)", "", flag::checkable},
    {Kind::Item, "menu_large", "大(&L)", "", flag::checkable},
    {Kind::Item, "menu_mid", "中(&M)", "", flag::checkable},
    {Kind::Item, "menu_small", "少(&S)", "", flag::checkable},
    {Kind::Separator, "", "", "", 0},
    {Kind::Item, "menu_sort_ase", "昇順で並べ替え(&A)", "", flag::checkable},
    {Kind::Item, "menu_sort_des", "降順で並べ替え(&C)", "", flag::checkable},
    {Kind::Separator, "", "", "", 0},
    {Kind::Item, "menu_full", "全画面表示(&F)", "F11", flag::checkable},
    {Kind::Separator, "", "", "", 0},
    {Kind::Item, "menu_overview", "概要(&G)", "", 0},

    {Kind::Menu, "menu_Internet", "Browse(&B)", "", 0},
    // No hidden "Copy" item: the program never types keys into windows it does not own.
    {Kind::Separator, "mnuIEFileArray(0)", "", "", 0},

    {Kind::Menu, "menu_UTY", "ユーティリティ(&U)", "", 0},
    {Kind::Item, "menu_datCOMP", "データの圧縮(&C)", "", 0},
    {Kind::Item, "menu_datRECOV", "データの修復(&R)", "", 0},
    {Kind::Separator, "", "", "", 0},
    {Kind::Item, "menu_dbl_chk", "キーダブルチェック", "", 0},

    {Kind::Menu, "menu_etc", "その他(&O)", "", 0},
    {Kind::Item, "menu_option", "オプション(&O)", "", 0},
    {Kind::Item, "menu_readme", "ReadMe.txt", "", 0},
    {Kind::Item, "menu_ver", "バージョン情報(&A)", "", 0},
    {Kind::Item, "menu_saport", "サポートページ", "", 0},

    // Context menus of the data sheet and the folder tree: never shown in the menu bar.
    {Kind::Menu, "menu_pop", "popup", "", flag::hidden},
    {Kind::Item, "menu_pop_mov", "移動", "", 0},
    {Kind::Item, "menu_pop_cpy", "コピー", "", 0},
    {Kind::Item, "menu_pop_del", "削除", "", 0},
    {Kind::Menu, "menu_pop2", "popup2", "", flag::hidden},
    {Kind::Item, "menu_pop2_del", "削除", "", 0},
    {Kind::Menu, "menu_pop3", "pop3", "", flag::hidden},
    {Kind::Item, "menu_pop3_new", "新規データ", "", 0},
};

QMenu* add_menu(QWidget* parent, const QString& name, const QString& caption,
                QHash<QString, QMenu*>& menus) {
    // Registered by name for the MenuKey lookup; the parent is the owner for top menus and the
    // current menu for submenus.
    auto* menu = new QMenu(caption, parent);
    menu->setObjectName(name);
    menus.insert(name, menu);
    return menu;
}

// A hidden action is disabled with its shortcut; the item runs by its key through a
// shortcut of the window, while the Log window's keyboard focus is in it.
void keep_shortcut_of_hidden(QWidget* owner, QAction* action) {
    // The shortcut takes the action's key and object name; WidgetWithChildrenShortcut limits it to
    // the owner and its children, so menu_renzoku's Ctrl+R answers only while focus is inside the
    // Log window.
    auto* shortcut = new QShortcut(action->shortcut(), owner);
    shortcut->setObjectName(action->objectName());
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    // The shortcut's activation is passed to the action's trigger, which reaches whatever handler
    // connect_click attached.
    QObject::connect(shortcut, &QShortcut::activated, action, &QAction::trigger);
}

}  // namespace

LogMenus::LogMenus(QWidget* owner) : QObject(owner) {
    QHash<QString, QAction*> actions;
    QHash<QString, QMenu*> menus;
    QMenu* top = nullptr;
    for (const MenuEntry& entry : menu_design) {
        const QString name = QString::fromUtf8(entry.name);
        const QString caption = QString::fromUtf8(entry.caption);
        QAction* action = nullptr;
        switch (entry.kind) {
            case Kind::Menu:
                // A new top menu resets both top and m_current; a later EndSubmenu comes back to
                // this menu.
                top = add_menu(owner, name, caption, menus);
                m_top_menus.append(top);
                m_current = top;
                action = top->menuAction();
                break;
            case Kind::Submenu: {
                QMenu* sub = add_menu(m_current, name, caption, menus);
                m_current->addMenu(sub);
                m_current = sub;
                action = sub->menuAction();
                break;
            }
            case Kind::EndSubmenu:
                m_current = top;
                break;
            case Kind::Separator:
                action = m_current->addSeparator();
                break;
            case Kind::Item:
                action = m_current->addAction(caption);
                action->setEnabled(false);
                break;
        }
        // Only EndSubmenu makes no action, and it skips the rest of the loop.
        if (!action) continue;
        if (!name.isEmpty()) {
            action->setObjectName(name);
            // Named separators such as mnuFileArray(0) get their object name but stay out of the
            // action table, which holds Items only.
            if (entry.kind == Kind::Item) actions.insert(name, action);
        }
        // The first character tells whether the shortcut is empty, so only entries with a key get
        // one.
        if (entry.shortcut[0]) action->setShortcut(QKeySequence(QString::fromUtf8(entry.shortcut)));
        if (entry.flags & flag::checkable) action->setCheckable(true);
        // Comparing the masked bits with checked keeps a plain checkable item (2) unchecked; only
        // 4 | 2 sets the mark, as for menu_folder.
        if ((entry.flags & flag::checked) == flag::checked) action->setChecked(true);
        if (entry.flags & flag::hidden) {
            // A hidden Menu entry hides its menu action, so the three pop-up menus stay out of the
            // menu bar while still listed in m_top_menus.
            action->setVisible(false);
            if (entry.shortcut[0]) keep_shortcut_of_hidden(owner, action);
        }
    }
    for (Command command : all_commands()) {
        QAction* action = actions.value(QString::fromUtf8(command_name(command)));
        // qFatal ends the program in every build, so action() never hands out null for a command.
        if (!action) qFatal("LogMenus: the menus have no item %s", command_name(command));
        m_commands[static_cast<int>(command)] = action;
    }
    for (MenuKey key : all_menu_keys()) {
        QMenu* menu = menus.value(QString::fromUtf8(menu_key_name(key)));
        // Same rule for menus: each MenuKey must name a Menu or Submenu entry of the table.
        if (!menu) qFatal("LogMenus: the menus have no menu %s", menu_key_name(key));
        m_menus[static_cast<int>(key)] = menu;
    }
}

void connect_click(QAction* action, std::function<void()> click) {
    // This is what turns on an item that the constructor left disabled.
    action->setEnabled(true);
    QObject::connect(action, &QAction::triggered, action, [action, click = std::move(click)] {
        // Qt has already flipped a checkable item by the time triggered arrives; flipping it back
        // means an unchecked menu_list is unchecked again when click runs, so the handler alone
        // sets the new mark.
        if (action->isCheckable()) action->setChecked(!action->isChecked());
        click();
    });
}

}  // namespace tobrin
