#include "logwin/ui/compaction_commands.h"

#include <QAction>
#include <QApplication>

#include "db/database_compaction.h"
#include "logwin/ui/log_menus.h"
#include "logwin/ui/log_window.h"
#include "platform/storage/recordset.h"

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

    QApplication::setOverrideCursor(Qt::WaitCursor);
    CompactionSteps steps{m_log.prompts(), [this] { m_log.close_database(); },
                          [this](QString& p) { return m_log.open_database(p); }};
    tobrin::compact_or_repair(mode, path, steps);

    // The search reset: no filter, every record in the order the base set keeps.
    if (m_log.session().is_open()) {
        m_log.current_sort.clear();
        m_log.session().log_rs->set_filter(QString());
        m_log.show_displayed_set();
        m_log.update_record_count();
    }
    QApplication::restoreOverrideCursor();
}

}  // namespace tobrin
