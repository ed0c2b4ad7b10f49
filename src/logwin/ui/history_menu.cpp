/*
 * Keeps one checkable action per history slot under menu_f_line, created once by
 * history_menu_init. Their visibility, captions and check mark follow the observer calls the
 * history list makes. Entry numbers k start at 1 and slot indices at 0, so entry k shows slot k −
 * 1. A click is only forwarded as entry_clicked(k).
 */
#include "logwin/ui/history_menu.h"

#include <QAction>
#include <QMenu>

#include "app/app_state.h"
#include "logwin/history_captions.h"
#include "logwin/ui/log_menus.h"
#include "platform/paths.h"

namespace tobrin {

HistoryMenu::HistoryMenu(LogMenus& menus, const AppState& state)
    : QObject(&menus), m_menus(menus), m_state(state) {}

QAction* HistoryMenu::entry(int k) const {
    // Guards the 1-based number: 0, negatives and numbers past the created entries give null, so
    // set_checked and history_slot_filled then do nothing.
    return k >= 1 && k <= m_entries.size() ? m_entries[k - 1] : nullptr;
}

void HistoryMenu::history_menu_init() {
    // A repeated call only refreshes; the entries are never created twice.
    if (m_entries.isEmpty()) {
        QMenu* menu = m_menus.menu(MenuKey::menu_f_line);
        const History& history = m_state.setting_rec.history;
        for (int i = 0; i < history_size; ++i) {
            const int k = i + 1;
            QAction* action = menu->addAction(QString());
            action->setObjectName(QStringLiteral("mnuFileArray(%1)").arg(k));
            action->setCheckable(true);
            // This first visibility needs the slot's file to exist; the refresh right after
            // decides again by history_entry_shown.
            action->setVisible(!history[i].isEmpty() && file_exists(history[i]));
            // k is captured by value, so each entry reports its own number.
            connect_click(action, [this, k] { emit entry_clicked(k); });
            m_entries.append(action);
        }
    }
    history_menu_refresh();
}

void HistoryMenu::history_menu_refresh() {
    const SettingRec& settings = m_state.setting_rec;
    const int shown = m_state.option_rec.nums[option_num::history_shown];
    for (int i = 0; i < m_entries.size(); ++i) {
        QAction* action = m_entries[i];
        const QString& path = settings.history[i];
        const bool visible = history_entry_shown(i, path, shown);
        action->setVisible(visible);
        // Only shown entries get a new caption; hidden ones keep their old text.
        if (visible) action->setText(history_caption(i + 1, path, settings.DataHld));
    }
}

void HistoryMenu::set_checked(int k, bool checked) {
    if (QAction* action = entry(k)) action->setChecked(checked);
}

void HistoryMenu::history_slot_filled(int slot) {
    // slot is 0-based, hence the + 1.
    if (QAction* action = entry(slot + 1)) action->setVisible(true);
}

void HistoryMenu::history_checks_cleared() {
    for (QAction* action : m_entries) action->setChecked(false);
}

void HistoryMenu::history_check_removed(int k) { set_checked(k, false); }

void HistoryMenu::history_refresh() { history_menu_refresh(); }

void HistoryMenu::history_marked(int k) {
    // Moves the single mark: the old entry is cleared first, and k = 0 leaves none; marking 3 and
    // then 0 unchecks entry 3 and stores 0.
    if (m_checked_entry != 0) set_checked(m_checked_entry, false);
    if (k > 0) set_checked(k, true);
    m_checked_entry = k;
}

}  // namespace tobrin
