#include "maint/ui/reflow_commands.h"

#include <QAction>
#include <QTextEdit>

#include "editor/reflow.h"
#include "editor/reflow_prompt.h"
#include "logwin/body_line_ends.h"
#include "logwin/ui/log_menus.h"
#include "logwin/ui/log_window.h"
#include "logwin/ui/progress_panel.h"
#include "logwin/ui/record_view.h"
#include "maint/reflow_records.h"
#include "maint/ui/maint_window.h"
#include "platform/engine_error.h"

namespace tobrin {

ReflowCommands::ReflowCommands(LogWindow& window) : QObject(&window), m_window(window) {
    const LogMenus& menus = window.menus();
    connect_click(menus.action(Command::menu_mojisu), [this] { reflow_current(reflow_cut::none); });
    connect_click(menus.action(Command::menu_mojisu_sput),
                  [this] { reflow_current(reflow_cut::blanks); });
    connect_click(menus.action(Command::menu_mojisu_all), [this] { reflow_all(reflow_cut::none); });
    connect_click(menus.action(Command::menu_mojisu_all2),
                  [this] { reflow_all(reflow_cut::blanks); });
}

void ReflowCommands::reflow_current(int cut_flags) {
    RecordView& view = m_window.record_view();
    view.save_content();
    QTextEdit* box = view.rich_text_box1();
    QString text = stored_body(box->toPlainText());
    const int16_t default_width = m_window.state().option_rec.nums[option_num::line_width];
    // Putting the text into the box is an edit of it: the view stores it as the user's.
    if (reflow_prompt(m_window.prompts(), text, default_width, cut_flags))
        box->setPlainText(shown_body(text));
}

void ReflowCommands::reflow_all(int cut_flags) {
    m_window.record_view().save_content();
    std::optional<MaintContext> context = maint_context(m_window);
    if (!context) return;
    const int16_t default_width = m_window.state().option_rec.nums[option_num::line_width];
    ProgressPanel::Busy busy(m_window.progress_panel());
    try {
        ReflowRecordsOutcome outcome =
            reflow_all_records(*context, m_line_width, default_width, cut_flags);
        if (outcome.displayed) show_set(m_window, std::move(outcome.displayed));
    } catch (const EngineError& error) {
        report_failure(m_window, error);
    }
}

}  // namespace tobrin
