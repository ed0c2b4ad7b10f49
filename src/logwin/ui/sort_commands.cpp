/*
 * Sorts log_rs by a header caption's key in the direction the window state holds, then emits
 * sorted so the window re-opens the displayed set. The direction commands tick their menu pair and
 * re-sort only when the direction really changes and the stored key's option is checked. An engine
 * error is shown in a message box, and sorted is not emitted.
 */
#include "logwin/ui/sort_commands.h"

#include <QAction>
#include <QRadioButton>

#include "db/log_session.h"
#include "logwin/log_document.h"
#include "logwin/log_window_state.h"
#include "logwin/ui/log_menus.h"
#include "logwin/ui/record_view.h"
#include "platform/engine_error.h"
#include "platform/prompts.h"
#include "platform/ui/wait_cursor.h"

namespace tobrin {

SortCommands::SortCommands(LogMenus& menus, RecordView& record_view, LogDocument& document)
    : QObject(&menus),
      m_menus(menus),
      m_record_view(record_view),
      m_state(document.window_state()),
      m_session(document.session()),
      m_prompts(document.prompts()) {
    connect(&record_view, &RecordView::option2_clicked, this, &SortCommands::sort_by_key);
    connect_click(menus.action(Command::menu_sort_ase), [this] { menu_sort_ase_click(); });
    connect_click(menus.action(Command::menu_sort_des), [this] { menu_sort_des_click(); });
}

void SortCommands::sort_by_key(int index) {
    WaitCursor wait;
    // The field is stored before the checks, so it is kept even when nothing is sorted because
    // log_rs is missing or the key is empty.
    m_state.set_sort_field(index);
    Recordset* log_rs = m_session.log_rs.get();
    const QString key = LogDocument::sort_key(index);
    if (!log_rs || key.isEmpty()) return;
    try {
        m_state.set_current_sort(apply_sort(*log_rs, key, m_state.sort_direction()));
    } catch (const EngineError& error) {
        m_prompts.message_box(error.description(), box_style::exclamation);
        return;
    }
    emit sorted();
}

void SortCommands::set_sort_direction(SortDirection direction) {
    // A repeated click on the current direction does not requery.
    if (m_state.sort_direction() == direction) return;
    m_state.set_sort_direction(direction);
    // option2 returns null for indexes other than 0–5 and 9, so such a field is never re-sorted
    // here.
    const QRadioButton* option = m_record_view.option2(m_state.sort_field());
    if (option && option->isChecked()) sort_by_key(m_state.sort_field());
}

void SortCommands::show_direction(SortDirection direction) {
    const bool descending = direction == SortDirection::descending;
    m_menus.action(Command::menu_sort_ase)->setChecked(!descending);
    m_menus.action(Command::menu_sort_des)->setChecked(descending);
}

void SortCommands::menu_sort_ase_click() {
    // The menu tick is set even when set_sort_direction returns early.
    show_direction(SortDirection::ascending);
    set_sort_direction(SortDirection::ascending);
}

void SortCommands::menu_sort_des_click() {
    show_direction(SortDirection::descending);
    set_sort_direction(SortDirection::descending);
}

}  // namespace tobrin
