/*
 * Connects the compact and repair menu commands to compact_or_repair. It runs on the database path
 * held in the history at the current index, under a wait cursor and a Busy guard on the document,
 * and then triggers the search reset command.
 */
#include "logwin/ui/compaction_commands.h"

#include <QAction>

#include "db/database_compaction.h"
#include "db/log_session.h"
#include "logwin/log_document.h"
#include "logwin/ui/log_menus.h"
#include "platform/ui/wait_cursor.h"

namespace tobrin {

CompactionCommands::CompactionCommands(LogMenus& menus, LogDocument& document,
                                       DatabaseChoice choice, QObject* parent)
    : QObject(parent), m_menus(menus), m_document(document), m_choice(std::move(choice)) {
    connect_click(menus.action(Command::menu_datCOMP), [this] { compact_or_repair(0); });
    connect_click(menus.action(Command::menu_datRECOV), [this] { compact_or_repair(1); });
}

void CompactionCommands::compact_or_repair(int mode) {
    const int k = m_choice.current_db_index;
    // An index outside the history, a closed session or a document that is already busy makes the
    // command do nothing.
    if (k < 0 || k >= history_size || !m_document.session().is_open() || m_document.is_busy())
        return;
    const QString path = m_choice.settings.history[k];
    {
        // This scope ends the wait cursor and the Busy guard before the search reset runs.
        WaitCursor wait;
        // The database is closed meanwhile: nothing else may reach for it.
        LogDocument::Busy busy(m_document);
        CompactionSteps steps{m_choice.prompts, m_choice.close_database, m_choice.open_database};
        tobrin::compact_or_repair(mode, path, steps);
    }
    // The search reset: every record, no filter.
    m_menus.action(Command::menu_serch_cls)->trigger();
}

}  // namespace tobrin
