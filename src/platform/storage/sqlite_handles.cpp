/*
 * Owner deleters that close connections and finalise statements, plus prepare_statement.
 */
#include "platform/storage/sqlite_handles.h"

#include <sqlite3.h>

#include "platform/storage/sqlite_error.h"

namespace tobrin::storage {

void CloseConnection::operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }

void FinalizeStatement::operator()(sqlite3_stmt* statement) const noexcept {
    sqlite3_finalize(statement);
}

StatementHandle prepare_statement(sqlite3* db, const std::string& sql, bool persistent) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()),
                                      persistent ? SQLITE_PREPARE_PERSISTENT : 0, &raw, nullptr);
    // The statement is owned before rc is checked, so whatever prepare returned is finalised if
    // the error is thrown.
    StatementHandle statement(raw);
    if (rc != SQLITE_OK) throw sqlite_error(db, rc);
    return statement;
}

}  // namespace tobrin::storage
