/*
 * Installs every data maintenance command on a Log window from one command host. Each command
 * object takes the window as its QObject parent, so the window owns it and the plain new leaks
 * nothing.
 */
#include "maint/ui/maint_commands.h"

#include "logwin/ui/log_window.h"
#include "maint/ui/date_commands.h"
#include "maint/ui/deletion_commands.h"
#include "maint/ui/reflow_commands.h"
#include "maint/ui/transfer_commands.h"

namespace tobrin {

void install_maint_commands(LogWindow& window) {
    const LogCommandHost host = window.command_host();
    new DeletionCommands(host);
    new TransferCommands(host);
    new DateCommands(host);
    new ReflowCommands(host);
}

}  // namespace tobrin
