/*
 * Connects the Log window's search menu items and the search dialog to the search itself.
 * SearchCommands is parented to the window and opens KensakuFrm only on request. It keeps the
 * dialog in a QPointer, which becomes null when the dialog deletes itself on close. The document's
 * busy state is mirrored into the dialog's buttons. Dialog codes arrive at run_command, which runs
 * the search here or triggers the result-list and reset menu actions.
 */
#include "search/ui/search_commands.h"

#include <QAction>
#include <QComboBox>

#include "logwin/log_document.h"
#include "logwin/sort_order.h"
#include "logwin/ui/log_menus.h"
#include "logwin/ui/log_window.h"
#include "platform/engine_error.h"
#include "platform/ui/wait_cursor.h"
#include "search/run_search.h"

namespace tobrin {

SearchCommands::SearchCommands(const LogCommandHost& host) : QObject(&host.window), m_host(host) {
    const LogMenus& menus = host.menus;
    connect_click(menus.action(Command::menu_kenskau), [this] { menu_kenskau_click(); });
    connect_click(menus.action(Command::menu_serch_cls), [this] { menu_serch_cls_click(); });
    // The dialog's buttons follow the document's busy state; when no dialog is open the signal is
    // ignored.
    connect(&host.document, &LogDocument::busy_changed, this, [this](bool busy) {
        if (m_dialog) m_dialog->set_commands_enabled(!busy);
    });
}

void SearchCommands::menu_kenskau_click() {
    QWidget* main_window = m_host.window.window();
    LogDocument& document = m_host.document;
    if (!m_dialog) {
        m_dialog = new KensakuFrm(
            document.app_state(), document.board_names(), [this](int code) { run_command(code); },
            main_window);
        // A dialog opened during a long operation starts disabled, instead of waiting for the next
        // busy_changed.
        m_dialog->set_commands_enabled(!document.is_busy());
        QComboBox* boards = m_dialog->combo1();
        // The document follows the board choice live. Index 0 (the empty entry) and -1 (no choice)
        // both give an empty name.
        connect(boards, &QComboBox::currentIndexChanged, &document, [&document, boards](int index) {
            document.set_chosen_board(index > 0 ? boards->itemText(index) : QString());
        });
        // The dialog deletes itself on close, and its board choice is cleared with it.
        connect(m_dialog, &QObject::destroyed, &document,
                [&document] { document.set_chosen_board(QString()); });
    }
    // The dialog is centred again on every call, even when it is already open.
    m_dialog->centre_over(main_window->frameGeometry());
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}

void SearchCommands::run_command(int code) {
    // A press while the search or another long operation runs (the dialog stays usable).
    if (m_host.document.is_busy()) return;
    switch (code) {
        case search_command::search:
            run_search_click();
            break;
        case search_command::result_list:
            // These codes trigger the menu actions, so "clear" runs menu_serch_cls_click through
            // its action.
            m_host.menus.action(Command::menu_dsp)->trigger();
            break;
        case search_command::clear:
            m_host.menus.action(Command::menu_serch_cls)->trigger();
            break;
        default:
            break;
    }
}

void SearchCommands::run_search_click() {
    LogDocument& document = m_host.document;
    LogSession& session = document.session();
    // This method is public, so the busy, dialog and session checks are repeated here.
    if (document.is_busy() || !m_dialog || !session.is_open() || !session.log_rs ||
        !session.format_rs)
        return;
    // An edit typed before the search goes into its record before the set is replaced.
    if (!document.store_edits()) return;
    const SearchConditions conditions = m_dialog->conditions();
    const LogWindowState& state = document.window_state();
    // The sort is taken from the current key and direction before the document turns busy.
    const QString sort = sort_expression(document.current_sort_key(), state.sort_direction());
    {
        // The wait cursor and the busy state cover both the search and the refresh, and end with
        // this block.
        WaitCursor wait;
        LogDocument::Busy busy(document);
        SearchContext context{*session.log_db, *session.log_rs, *session.format_rs,
                              document.progress(), document.prompts()};
        SearchOutcome outcome;
        try {
            outcome = run_search(context, conditions, sort);
        } catch (const EngineError& error) {
            // An engine error is shown to the user instead of leaving the method.
            document.prompts().message_box(error.description(), box_style::exclamation);
        }
        if (outcome.ran) {
            document.window_state().set_current_sort(outcome.current_sort);
            // The displayed set is replaced only when the search produced one. The sort and the
            // count are updated whenever it ran.
            if (outcome.displayed) document.displayed().set_recordset(std::move(outcome.displayed));
            document.update_record_count();
        }
    }
}

void SearchCommands::menu_serch_cls_click() {
    LogDocument& document = m_host.document;
    Recordset* log_rs = document.session().log_rs.get();
    if (!log_rs || document.is_busy()) return;
    WaitCursor wait;
    // The current sort is emptied before the reset, so it stays empty even if the reset throws.
    document.window_state().set_current_sort(QString());
    try {
        document.displayed().set_recordset(search_reset(*log_rs));
    } catch (const EngineError& error) {
        document.prompts().message_box(error.description(), box_style::exclamation);
    }
    // The count is refreshed even after an error.
    document.update_record_count();
}

// The constructor parents the object to host.window, so the window owns it.
void install_search_commands(LogWindow& window) { new SearchCommands(window.command_host()); }

}  // namespace tobrin
