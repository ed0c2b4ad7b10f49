#pragma once
// The choice of the database to open uses the history list of the application shell, so it
// lives with the Log window's logic; this name stays for code that includes it from here.
#include "logwin/database_opening.h"
