#include "logwin/ui/sort_commands.h"

#include <QAction>
#include <QRadioButton>

#include "db/log_session.h"
#include "logwin/sort_order.h"
#include "logwin/ui/log_menus.h"
#include "logwin/ui/log_window.h"
#include "logwin/ui/record_view.h"
#include "platform/engine_error.h"
#include "platform/ui/wait_cursor.h"

namespace tobrin {

SortCommands::SortCommands(LogWindow& window) : QObject(&window), m_window(window) {
    connect(&window.record_view(), &RecordView::option2_clicked, this, &SortCommands::sort_by_key);
    LogMenus& menus = window.menus();
    connect_click(menus.action(Command::menu_sort_ase), [this] { menu_sort_ase_click(); });
    connect_click(menus.action(Command::menu_sort_des), [this] { menu_sort_des_click(); });
}

void SortCommands::sort_by_key(int index) {
    WaitCursor wait;
    m_window.sort_field = index;
    Recordset* log_rs = m_window.session().log_rs.get();
    const QRadioButton* option = m_window.record_view().option2(index);
    if (!log_rs || !option) return;
    try {
        m_window.current_sort = apply_sort(*log_rs, option->text(), m_window.sort_desc);
    } catch (const EngineError& error) {
        m_window.prompts().message_box(error.description(), box_style::exclamation);
        return;
    }
    m_window.show_displayed_set();
    m_window.update_record_count();
}

void SortCommands::set_sort_direction(int direction) {
    if (m_window.sort_desc == direction) return;
    m_window.sort_desc = direction;
    const QRadioButton* option = m_window.record_view().option2(m_window.sort_field);
    if (option && option->isChecked()) sort_by_key(m_window.sort_field);
}

void SortCommands::show_direction(bool descending) {
    LogMenus& menus = m_window.menus();
    menus.action(Command::menu_sort_ase)->setChecked(!descending);
    menus.action(Command::menu_sort_des)->setChecked(descending);
}

void SortCommands::menu_sort_ase_click() {
    show_direction(false);
    set_sort_direction(0);
}

void SortCommands::menu_sort_des_click() {
    show_direction(true);
    set_sort_direction(1);
}

}  // namespace tobrin
