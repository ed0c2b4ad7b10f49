#pragma once
// SQLite result codes as the engine's numbered errors.
#include "platform/engine_error.h"

struct sqlite3;

namespace tobrin::storage {

// Numbers of the old engine that the listed ones in engine_error.h do not cover.
namespace extra_error {
constexpr int generic = 3000;
constexpr int database_exists = 3204;
constexpr int commit_without_begin = 3034;
constexpr int disk_error = 3043;
constexpr int cannot_open = 3051;
constexpr int disk_full = 3026;
constexpr int invalid_bookmark = 3159;
constexpr int field_not_updatable = 3164;
constexpr int value_required = 3314;
constexpr int index_exists = 3284;
constexpr int object_closed = 3420;
}  // namespace extra_error

// The error for a failed SQLite call on db (which may be null when opening failed).
EngineError sqlite_error(sqlite3* db, int result_code);

// Throws sqlite_error unless result_code is SQLITE_OK, SQLITE_ROW or SQLITE_DONE.
void check(sqlite3* db, int result_code);

}  // namespace tobrin::storage
