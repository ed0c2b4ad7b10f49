#include "logwin/ui/result_list_window_command.h"

#include <QAction>

#include "editor/ui/editor_window.h"
#include "logwin/log_document.h"
#include "logwin/ui/log_menus.h"
#include "platform/engine_error.h"
#include "platform/prompts.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/wait_cursor.h"
#include "search/result_list_command.h"

namespace tobrin {

ResultListWindowCommand::ResultListWindowCommand(const LogCommandHost& host)
    : QObject(&host.window), m_host(host) {
    connect_click(host.menus.action(Command::menu_dsp), [this] { menu_dsp_click(); });
}

void ResultListWindowCommand::menu_dsp_click() {
    LogDocument& document = m_host.document;
    LogSession& session = document.session();
    // One list at a time: the document keeps the window from taking input while it runs.
    if (!session.log_rs || document.is_busy()) return;
    AppState& state = document.app_state();
    try {
        const std::unique_ptr<Recordset> shown =
            open_result_set(*session.log_rs, document.prompts());
        if (!shown) return;
        LogDocument::Busy busy(document);
        WaitCursor wait;
        set_clipboard_text(build_result_list(*shown, state.option_rec, document.progress()));
    } catch (const EngineError& error) {
        // A lock held past the busy timeout, a failing disk: told, and the window stays.
        document.prompts().message_box(error.description(), box_style::exclamation);
        return;
    }
    state.editor_mode = 1;
    show_editor(state, m_host.host ? m_host.window.window() : &m_host.window);
}

}  // namespace tobrin
