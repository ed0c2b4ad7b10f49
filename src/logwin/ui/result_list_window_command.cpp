#include "logwin/ui/result_list_window_command.h"

#include <QAction>

#include "editor/ui/editor_window.h"
#include "logwin/ui/log_menus.h"
#include "logwin/ui/log_window.h"
#include "logwin/ui/progress_panel.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/wait_cursor.h"
#include "search/result_list_command.h"

namespace tobrin {

ResultListWindowCommand::ResultListWindowCommand(LogWindow& window)
    : QObject(&window), m_window(window) {
    connect_click(window.menus().action(Command::menu_dsp), [this] { menu_dsp_click(); });
}

void ResultListWindowCommand::menu_dsp_click() {
    LogSession& session = m_window.session();
    ProgressPanel& panel = m_window.progress_panel();
    // One list at a time: the panel keeps the window from taking input while it runs.
    if (!session.log_rs || panel.is_busy()) return;
    AppState& state = m_window.state();
    const std::unique_ptr<Recordset> shown = open_result_set(*session.log_rs, m_window.prompts());
    if (!shown) return;
    {
        ProgressPanel::Busy busy(panel);
        WaitCursor wait;
        set_clipboard_text(build_result_list(*shown, state.option_rec, panel));
    }
    state.editor_mode = 1;
    show_editor(state, m_window.host() ? m_window.window() : &m_window);
}

}  // namespace tobrin
