/*
 * Connects the date change and duplicate-key check menu items to handlers that run the logic on
 * the Log window's document. Each handler refuses while the document is busy or no database is
 * open, stores pending edits first, holds LogDocument::Busy while it runs, and turns an
 * EngineError into report_failure.
 */
#include "maint/ui/date_commands.h"

#include <QAction>

#include "logwin/log_document.h"
#include "logwin/ui/log_menus.h"
#include "maint/date_change.h"
#include "maint/duplicate_check.h"
#include "maint/ui/maint_window.h"
#include "platform/engine_error.h"

namespace tobrin {

DateCommands::DateCommands(const LogCommandHost& host) : QObject(&host.window), m_host(host) {
    const LogMenus& menus = host.menus;
    connect_click(menus.action(Command::menu_date), [this] { menu_date_click(); });
    connect_click(menus.action(Command::menu_dbl_chk), [this] { menu_dbl_chk_click(); });
}

void DateCommands::menu_date_click() {
    LogDocument& document = m_host.document;
    // A command already running makes this click do nothing.
    if (document.is_busy()) return;
    std::optional<MaintContext> context = maint_context(document);
    // store_edits runs only once a database is open; a false return stops the command before Busy
    // is taken.
    if (!context || !document.store_edits()) return;
    LogDocument::Busy busy(document);
    try {
        // The window's current record count is passed for change_dates to use.
        DateChangeOutcome outcome = change_dates(*context, document.window_state().record_count());
        // A null set means the change stopped, and the window keeps its set.
        if (!outcome.displayed) return;
        document.displayed().set_recordset(std::move(outcome.displayed));
        document.displayed().move_last();
    } catch (const EngineError& error) {
        document.report_failure(error.description());
    }
}

void DateCommands::menu_dbl_chk_click() {
    LogDocument& document = m_host.document;
    if (document.is_busy()) return;
    std::optional<MaintContext> context = maint_context(document);
    Recordset* format_rs = document.session().format_rs.get();
    // The duplicate check needs the session's format set as well; without it the click does
    // nothing.
    if (!context || !format_rs || !document.store_edits()) return;
    LogDocument::Busy busy(document);
    try {
        DuplicateCheckOutcome outcome =
            duplicate_key_check(*context, *format_rs, document.chosen_board());
        // Without a returned set the window's set is left as it was.
        if (outcome.displayed) document.show_set(std::move(outcome.displayed));
    } catch (const EngineError& error) {
        document.report_failure(error.description());
    }
}

}  // namespace tobrin
