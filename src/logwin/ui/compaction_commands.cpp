#include "logwin/ui/compaction_commands.h"

#include <QAction>

#include "db/database_compaction.h"
#include "logwin/ui/log_menus.h"
#include "logwin/ui/log_window.h"
#include "platform/ui/wait_cursor.h"

namespace tobrin {

CompactionCommands::CompactionCommands(LogWindow& window) : QObject(&window), m_log(window) {
    LogMenus& menus = window.menus();
    connect_click(menus.action(Command::menu_datCOMP), [this] { compact_or_repair(0); });
    connect_click(menus.action(Command::menu_datRECOV), [this] { compact_or_repair(1); });
}

void CompactionCommands::compact_or_repair(int mode) {
    const AppState& state = m_log.state();
    const int k = state.current_db_index;
    if (k < 0 || k >= history_size || !m_log.session().is_open()) return;
    const QString path = state.setting_rec.history[k];

    WaitCursor wait;
    CompactionSteps steps{m_log.prompts(), [this] { m_log.close_database(); },
                          [this](QString& p) { return m_log.open_database(p); }};
    tobrin::compact_or_repair(mode, path, steps);
    // The search reset: every record, no filter.
    m_log.menus().action(Command::menu_serch_cls)->trigger();
}

}  // namespace tobrin
