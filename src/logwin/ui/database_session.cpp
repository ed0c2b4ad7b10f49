// The Log window's database session: the opening at start, the closing at shutdown and the
// Activate handler. No database is opened by this program yet, so these have nothing to do.
#include "logwin/ui/log_window.h"

namespace tobrin {

void LogWindow::open_at_start() {}

void LogWindow::close_database() {}

void LogWindow::activate() {}

}  // namespace tobrin
