/*
 * Builds what the data maintenance commands take from a LogDocument: a MaintContext over its
 * session, and the selected bookmarks with that context.
 */
#include "maint/ui/maint_window.h"

#include "logwin/log_document.h"

namespace tobrin {

std::optional<MaintContext> maint_context(LogDocument& document) {
    LogSession& session = document.session();
    // Both an open session and its log_rs are required; the context holds references to them.
    if (!session.is_open() || !session.log_rs) return std::nullopt;
    return MaintContext{*session.log_db, *session.log_rs, document.prompts(), document.progress()};
}

std::optional<SelectedRows> selected_rows(LogDocument& document) {
    std::optional<MaintContext> context = maint_context(document);
    if (!context || !document.displayed_set()) return std::nullopt;
    // The bookmarks are taken from the document as it is when this is called.
    return SelectedRows{*context, document.selected_bookmarks()};
}

}  // namespace tobrin
