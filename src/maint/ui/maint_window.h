#pragma once
// What the data maintenance commands do alike on the Log window: borrow its open database,
// base set, prompts and progress panel; show a new displayed set; tell an engine failure.
#include <memory>
#include <optional>
#include <vector>

#include "maint/maint_context.h"
#include "platform/storage/recordset.h"

namespace tobrin {

class EngineError;
class LogWindow;

// The window's database and panel as the logic takes them; nothing when no database is
// open.
std::optional<MaintContext> maint_context(LogWindow& window);

// The rows the user selected in the data sheet, with what a command on them needs.
struct SelectedRows {
    MaintContext context;
    Recordset& displayed;
    std::vector<Bookmark> bookmarks;
};

// Nothing when no database or displayed set is open.
std::optional<SelectedRows> selected_rows(LogWindow& window);

// Data1 takes the set and the counter counts it.
void show_set(LogWindow& window, std::unique_ptr<Recordset> displayed);

// The engine's description in a message box; then the displayed set is read afresh from
// log_rs, so the window never shows records the failure left behind.
void report_failure(LogWindow& window, const EngineError& error);

}  // namespace tobrin
