#pragma once
// The data maintenance commands on the Log window: deleting, moving and copying, the date
// change and duplicate-key check, the line width. Each connects its menu items, which
// enables them and the toolbar buttons that follow them.
namespace tobrin {

class LogWindow;

void install_maint_commands(LogWindow& window);

}  // namespace tobrin
