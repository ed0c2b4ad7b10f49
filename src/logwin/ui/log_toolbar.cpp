#include "logwin/ui/log_toolbar.h"

#include <QAction>
#include <QToolBar>

#include "logwin/ui/log_menus.h"
#include "logwin/ui/toolbar_icons.h"
#include "platform/text_compare.h"

namespace tobrin {

namespace {

// Keys of the buttons whose pressed state shows a state of the window.
bool mirrors_state(const QString& key) {
    static const QStringList keys = {QStringLiteral("sdown"),  QStringLiteral("kdown"),
                                     QStringLiteral("folder"), QStringLiteral("list"),
                                     QStringLiteral("big"),    QStringLiteral("midle"),
                                     QStringLiteral("small"),  QStringLiteral("full")};
    return keys.contains(key);
}

}  // namespace

const std::vector<ToolbarEntry>& toolbar_design() {
    static const std::vector<ToolbarEntry> design = {
        {},
        {"start", "Ｌｏｇ作成", "menu_log"},
        {"format", "フォーマット作成", "menu_format"},
        {},
        {"serchw", "検索", "menu_kenskau"},
        {"clear", "検索リセット", "menu_serch_cls"},
        {"dsp", "一覧表示", "menu_dsp"},
        {},
        {"delall", "全削除", "menu_del_all"},
        {"del", "削除", "menu_del_rec"},
        {"new", "新規データ", "menu_new_rec"},
        {},
        {"sdown", "昇順で並べ替え", "menu_sort_ase"},
        {"kdown", "降順で並べ替え", "menu_sort_des"},
        {},
        {"folder", "フォルダ一覧表示切替", "menu_folder"},
        {"list", "データシート表示切替", "menu_list"},
        {},
        {"big", "フォント 大", "menu_large"},
        {"midle", "フォント 中", "menu_mid"},
        {"small", "フォント 小", "menu_small"},
        {},
        {"full", "全画面表示", "menu_full"},
        {},
        {"ver", "バージョン", "menu_ver"},
        {"home", "サポートページ", "menu_saport"},
        {"etc", "オプション", "menu_option"},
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

void LogToolbar::build_toolbar(bool tree_shown) {
    for (const ToolbarEntry& entry : toolbar_design()) {
        if (entry.key.isEmpty()) {
            m_toolbar->addSeparator();
            continue;
        }
        QAction* button = m_toolbar->addAction(toolbar_icon(entry.key), QString());
        button->setObjectName(entry.key);
        button->setToolTip(entry.tooltip);
        button->setCheckable(mirrors_state(entry.key));
        const QString key = entry.key;
        connect_click(button, [this, key] { button_click(key); });
        // A button can do what its command can: it follows the command's enabled state.
        QAction* command = m_menus.action(entry.command);
        button->setEnabled(command->isEnabled());
        connect(command, &QAction::enabledChanged, button, &QAction::setEnabled);
    }
    set_pressed(QStringLiteral("sdown"), true);
    set_pressed(QStringLiteral("folder"), tree_shown);
}

void LogToolbar::button_click(const QString& key) {
    for (const ToolbarEntry& entry : toolbar_design()) {
        if (!entry.key.isEmpty() && text_equal(entry.key, key)) {
            m_menus.action(entry.command)->trigger();
            return;
        }
    }
}

QAction* LogToolbar::button(const QString& key) const {
    for (QAction* action : m_toolbar->actions()) {
        if (!action->isSeparator() && text_equal(action->objectName(), key)) return action;
    }
    return nullptr;
}

void LogToolbar::set_pressed(const QString& key, bool pressed) {
    if (QAction* action = button(key)) {
        action->setChecked(pressed);
    }
}

bool LogToolbar::is_pressed(const QString& key) const {
    const QAction* action = button(key);
    return action && action->isChecked();
}

}  // namespace tobrin
