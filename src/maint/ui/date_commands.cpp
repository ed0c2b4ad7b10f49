#include "maint/ui/date_commands.h"

#include <QAction>
#include <QComboBox>

#include "logwin/ui/log_menus.h"
#include "logwin/ui/log_window.h"
#include "logwin/ui/progress_panel.h"
#include "maint/date_change.h"
#include "maint/duplicate_check.h"
#include "maint/ui/maint_window.h"
#include "platform/engine_error.h"
#include "platform/ui/data_control.h"
#include "search/ui/search_commands.h"

namespace tobrin {

namespace {

// The board chosen in the search dialog, when it is open and one is chosen.
QString chosen_board(LogWindow& window) {
    const SearchCommands* search = window.findChild<SearchCommands*>();
    const KensakuFrm* dialog = search ? search->dialog() : nullptr;
    if (!dialog || dialog->combo1()->currentIndex() <= 0) return QString();
    return dialog->combo1()->currentText();
}

}  // namespace

DateCommands::DateCommands(LogWindow& window) : QObject(&window), m_window(window) {
    const LogMenus& menus = window.menus();
    connect_click(menus.action(Command::menu_date), [this] { menu_date_click(); });
    connect_click(menus.action(Command::menu_dbl_chk), [this] { menu_dbl_chk_click(); });
}

void DateCommands::menu_date_click() {
    std::optional<MaintContext> context = maint_context(m_window);
    if (!context) return;
    ProgressPanel::Busy busy(m_window.progress_panel());
    try {
        DateChangeOutcome outcome = change_dates(*context, m_window.window_state().record_count());
        if (!outcome.displayed) return;
        m_window.data1().set_recordset(std::move(outcome.displayed));
        m_window.data1().move_last();
    } catch (const EngineError& error) {
        report_failure(m_window, error);
    }
}

void DateCommands::menu_dbl_chk_click() {
    std::optional<MaintContext> context = maint_context(m_window);
    if (!context || !m_window.session().format_rs) return;
    const QString board = chosen_board(m_window);
    ProgressPanel::Busy busy(m_window.progress_panel());
    try {
        DuplicateCheckOutcome outcome =
            duplicate_key_check(*context, *m_window.session().format_rs, board);
        if (outcome.displayed) show_set(m_window, std::move(outcome.displayed));
    } catch (const EngineError& error) {
        report_failure(m_window, error);
    }
}

}  // namespace tobrin
