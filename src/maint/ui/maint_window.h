#pragma once
// What the data maintenance commands do alike on the Log window: borrow its open database,
// base set, prompts and progress panel; show a new displayed set; tell an engine failure.
#include <memory>
#include <optional>

#include "maint/maint_context.h"

namespace tobrin {

class EngineError;
class LogWindow;
class Recordset;

// The window's database and panel as the logic takes them; nothing when no database is
// open.
std::optional<MaintContext> maint_context(LogWindow& window);

// Data1 takes the set and the counter counts it.
void show_set(LogWindow& window, std::unique_ptr<Recordset> displayed);

// The engine's description in a message box; then the displayed set is read afresh from
// log_rs, so the window never shows records the failure left behind.
void report_failure(LogWindow& window, const EngineError& error);

}  // namespace tobrin
