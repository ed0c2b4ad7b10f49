#pragma once
// What the data maintenance commands do alike on the Log window's document: borrow its open
// database, base set, prompts and progress panel, and the rows the user selected.
#include <optional>
#include <vector>

#include "maint/maint_context.h"
#include "platform/storage/recordset.h"

namespace tobrin {

class LogDocument;

// The document's database and panel as the logic takes them; nothing when no database is
// open.
std::optional<MaintContext> maint_context(LogDocument& document);

// The rows the user selected in the data sheet, with what a command on them needs.
struct SelectedRows {
    MaintContext context;
    std::vector<Bookmark> bookmarks;
};

// Nothing when no database or displayed set is open.
std::optional<SelectedRows> selected_rows(LogDocument& document);

}  // namespace tobrin
