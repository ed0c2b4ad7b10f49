#pragma once
// SQLite result codes as the engine's numbered errors.
#include "platform/engine_error.h"

struct sqlite3;

namespace tobrin::storage {

// The error for a failed SQLite call on db (which may be null when opening failed).
EngineError sqlite_error(sqlite3* db, int result_code);

// Throws sqlite_error unless result_code is SQLITE_OK, SQLITE_ROW or SQLITE_DONE.
void check(sqlite3* db, int result_code);

}  // namespace tobrin::storage
