/*
 * Connects the four 文字数変更 menu actions to two reflows. One rewraps the body of the record on show
 * through a prompt and stores it. The other rewraps every record of the displayed set through
 * reflow_all_records and shows the set it returns. Both refuse while the document is busy and push
 * pending edits with store_edits before reading anything. The all-records path holds a Busy guard
 * for its run and turns an EngineError into a reported failure.
 */
#include "maint/ui/reflow_commands.h"

#include <QAction>

#include "app/app_state.h"
#include "editor/reflow.h"
#include "editor/reflow_prompt.h"
#include "logwin/body_line_ends.h"
#include "logwin/log_document.h"
#include "logwin/ui/log_menus.h"
#include "maint/reflow_records.h"
#include "maint/ui/maint_window.h"
#include "platform/engine_error.h"

namespace tobrin {

ReflowCommands::ReflowCommands(const LogCommandHost& host) : QObject(&host.window), m_host(host) {
    const LogMenus& menus = host.menus;
    connect_click(menus.action(Command::menu_mojisu), [this] { reflow_current(reflow_cut::none); });
    connect_click(menus.action(Command::menu_mojisu_sput),
                  [this] { reflow_current(reflow_cut::blanks); });
    connect_click(menus.action(Command::menu_mojisu_all), [this] { reflow_all(reflow_cut::none); });
    connect_click(menus.action(Command::menu_mojisu_all2),
                  [this] { reflow_all(reflow_cut::blanks); });
}

// Leaves with nothing done when the document is busy, when no record is on show (shown_bookmark
// below 0) or when store_edits fails. The body is then rewrapped in place by reflow_prompt and
// stored only when the prompt returns true.
void ReflowCommands::reflow_current(int cut_flags) {
    LogDocument& document = m_host.document;
    // The body as stored, with what the user typed into it.
    if (document.is_busy() || document.displayed().shown_bookmark() < 0 || !document.store_edits())
        return;
    QString text = document.displayed().text(QStringLiteral("内容"));
    // The option's default line width is the prompt's starting value.
    const int16_t default_width = document.app_state().option_rec.nums[option_num::line_width];
    if (reflow_prompt(document.prompts(), text, default_width, cut_flags))
        document.store_body(stored_body(text));
}

void ReflowCommands::reflow_all(int cut_flags) {
    LogDocument& document = m_host.document;
    if (document.is_busy()) return;
    std::optional<MaintContext> context = maint_context(document);
    // Edits are stored only after a context is found, so a missing context leaves pending edits
    // untouched.
    if (!context || !document.store_edits()) return;
    const int16_t default_width = document.app_state().option_rec.nums[option_num::line_width];
    // The guard lives until the method returns, on the success path and after a caught EngineError
    // alike.
    LogDocument::Busy busy(document);
    try {
        ReflowRecordsOutcome outcome =
            reflow_all_records(*context, m_line_width, default_width, cut_flags);
        // A set is shown only when the outcome carries one; otherwise the displayed set is left as
        // it was.
        if (outcome.displayed) document.show_set(std::move(outcome.displayed));
    } catch (const EngineError& error) {
        document.report_failure(error.description());
    }
}

}  // namespace tobrin
