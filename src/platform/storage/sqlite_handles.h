#pragma once
// SQLite's handles with owners: a connection is closed and a statement finalised when the
// object that holds it goes.
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace tobrin::storage {

struct CloseConnection {
    // A connection closed while statements are still out stays alive until the last one
    // is finalised.
    void operator()(sqlite3* db) const noexcept;
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const noexcept;
};

using ConnectionHandle = std::unique_ptr<sqlite3, CloseConnection>;
using StatementHandle = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Prepares sql on db; EngineError when SQLite refuses it. A persistent statement is one
// that is kept for many uses.
StatementHandle prepare_statement(sqlite3* db, const std::string& sql, bool persistent);

}  // namespace tobrin::storage
