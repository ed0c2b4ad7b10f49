#include "maint/ui/maint_window.h"

#include "logwin/ui/data_sheet.h"
#include "logwin/ui/log_window.h"
#include "logwin/ui/progress_panel.h"
#include "platform/engine_error.h"
#include "platform/prompts.h"
#include "platform/storage/recordset.h"
#include "platform/ui/data_control.h"

namespace tobrin {

std::optional<MaintContext> maint_context(LogWindow& window) {
    LogSession& session = window.session();
    if (!session.is_open() || !session.log_rs) return std::nullopt;
    return MaintContext{*session.log_db, *session.log_rs, window.prompts(),
                        window.progress_panel()};
}

std::optional<SelectedRows> selected_rows(LogWindow& window) {
    std::optional<MaintContext> context = maint_context(window);
    Recordset* displayed = window.data1().recordset();
    if (!context || !displayed) return std::nullopt;
    return SelectedRows{*context, *displayed, window.data_sheet().selected_bookmarks()};
}

void show_set(LogWindow& window, std::unique_ptr<Recordset> displayed) {
    window.data1().set_recordset(std::move(displayed));
    window.update_record_count();
}

void report_failure(LogWindow& window, const EngineError& error) {
    window.prompts().message_box(error.description(), box_style::exclamation);
    Recordset* log_rs = window.session().log_rs.get();
    if (!log_rs) return;
    try {
        log_rs->requery();
        show_set(window, log_rs->open_recordset());
    } catch (const EngineError&) {
        // The database itself fails; the window keeps what it shows.
    }
}

}  // namespace tobrin
