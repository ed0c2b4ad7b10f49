#pragma once
// The desktop's opener (Qt's desktop services) as the program's one ShellOpener; tests
// put their own in its place.
#include "platform/shell_open.h"

namespace tobrin {

// The opener in use: the desktop's, unless replaced.
ShellOpener& shell_opener();

// Puts opener in place of the desktop's (null: the desktop's again).
void replace_shell_opener(ShellOpener* opener);

}  // namespace tobrin
