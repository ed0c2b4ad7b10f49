/*
 * Builds the Log window's Toolbar1 from a fixed table and ties each button to a menu command.
 * toolbar_design lists the places from left to right, and an empty key marks a separator.
 * build_toolbar walks that table once, giving each button an icon chosen by key, a tooltip and the
 * key as its object name. A click comes back through button_click, which finds the entry by key
 * and triggers the menu action of its command, so every command runs through the menus. Enabled
 * and checked states flow one way, from the menu action to the button.
 */
#include "logwin/ui/log_toolbar.h"

#include <QAction>
#include <QToolBar>

#include "logwin/ui/log_menus.h"
#include "logwin/ui/toolbar_icons.h"
#include "platform/text_compare.h"

namespace tobrin {

const std::vector<ToolbarEntry>& toolbar_design() {
    // A function-local static, built on the first call, so every caller walks the same order;
    // build_toolbar and button_click both rely on that.
    static const std::vector<ToolbarEntry> design = {
        {},
        {"start", "Ｌｏｇ作成", Command::menu_log},
        {"format", "フォーマット作成", Command::menu_format},
        {},
        {"serchw", "検索", Command::menu_kenskau},
        {"clear", "検索リセット", Command::menu_serch_cls},
        {"dsp", "一覧表示", Command::menu_dsp},
        {},
        {"delall", "全削除", Command::menu_del_all},
        {"del", "削除", Command::menu_del_rec},
        {"new", "新規データ", Command::menu_new_rec},
        {},
        {"sdown", "昇順で並べ替え", Command::menu_sort_ase},
        {"kdown", "降順で並べ替え", Command::menu_sort_des},
        {},
        {"folder", "フォルダ一覧表示切替", Command::menu_folder},
        {"list", "データシート表示切替", Command::menu_list},
        {"overview", "概要", Command::menu_overview},
        {},
        {"big", "フォント 大", Command::menu_large},
        {"midle", "フォント 中", Command::menu_mid},
        {"small", "フォント 小", Command::menu_small},
        {},
        {"full", "全画面表示", Command::menu_full},
        {},
        {"ver", "バージョン", Command::menu_ver},
        {"home", "サポートページ", Command::menu_saport},
        {"etc", "オプション", Command::menu_option},
        {},
    };
    return design;
}

LogToolbar::LogToolbar(QWidget* owner, LogMenus& menus)
    : QObject(owner), m_toolbar(new QToolBar(owner)), m_menus(menus) {
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolbar->setIconSize(QSize(16, 16));
    m_toolbar->setAutoFillBackground(true);
}

void LogToolbar::build_toolbar() {
    for (const ToolbarEntry& entry : toolbar_design()) {
        // A separator keeps the default command, which nothing reads.
        if (entry.key.isEmpty()) {
            m_toolbar->addSeparator();
            continue;
        }
        // The button has no text, so the tooltip is its only label.
        QAction* button = m_toolbar->addAction(toolbar_icon(entry.key), QString());
        // button() finds the action by this name.
        button->setObjectName(entry.key);
        button->setToolTip(entry.tooltip);
        const QString key = entry.key;
        connect_click(button, [this, key] { button_click(key); });
        // A button can do what its command can and shows the state its command's item shows.
        QAction* command = m_menus.action(entry.command);
        // Copied here because enabledChanged reports only later changes; checkability is copied
        // only at this point and not followed afterwards.
        button->setEnabled(command->isEnabled());
        connect(command, &QAction::enabledChanged, button, &QAction::setEnabled);
        button->setCheckable(command->isCheckable());
        button->setChecked(command->isChecked());
        connect(command, &QAction::toggled, button, &QAction::setChecked);
    }
}

void LogToolbar::button_click(const QString& key) {
    for (const ToolbarEntry& entry : toolbar_design()) {
        if (!entry.key.isEmpty() && text_equal(entry.key, key)) {
            // For a checkable action, Qt's trigger flips the check, and the button picks up the
            // new state through toggled.
            m_menus.action(entry.command)->trigger();
            return;
        }
    }
}

QAction* LogToolbar::button(const QString& key) const {
    for (QAction* action : m_toolbar->actions()) {
        // Searches the built toolbar, not the table, so every key gives null before build_toolbar
        // has run.
        if (!action->isSeparator() && text_equal(action->objectName(), key)) return action;
    }
    return nullptr;
}

bool LogToolbar::is_pressed(const QString& key) const {
    const QAction* action = button(key);
    return action && action->isChecked();
}

}  // namespace tobrin
