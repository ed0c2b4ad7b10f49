#pragma once
// One log database per fuzzing process: a copy of the built template in a temporary folder,
// opened once and emptied between inputs, so an input costs no file copy.
#include <QString>

#include "platform/storage/database.h"

namespace tobrin::fuzz {

// The process's database (made at the first call). Its writes are not synced to disk:
// nothing here must survive a crash, and a sync per input would cost more than the input.
Database& fuzz_database();

// Runs statements on it directly (cleaning up between inputs); aborts when they fail.
void exec_sql(Database& db, const char* sql);

// The number in the first column of the first row of a query.
qint64 query_number(Database& db, const char* sql);

}  // namespace tobrin::fuzz
