#pragma once
// One open SQLite connection shared by a Database and the record sets opened from it.
// Record sets keep it alive, so that using one after its database was closed is an
// EngineError instead of a dangling handle.
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/storage/read_cache.h"
#include "platform/storage/sql_value.h"
#include "platform/storage/sqlite_handles.h"
#include "platform/storage/statement_cache.h"
#include "platform/utf8_buffer.h"

namespace tobrin::storage {

struct TableSchema;

class Connection {
  public:
    // db comes from open_database_file, set up as the engine needs.
    Connection(ConnectionHandle db, QString path);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The handle; EngineError 3420 once the connection is closed.
    sqlite3* db() const;
    bool is_open() const { return m_db != nullptr; }
    const QString& path() const { return m_path; }
    void close();

    // The prepared statements kept for reuse; Statement borrows from them.
    StatementCache& statements() { return m_statements; }

    // Runs statements without results; failures become EngineError.
    void exec(const std::string& sql);

    // Changes whenever anything is written, committed or rolled back through this
    // connection, so record sets know when their cached row may be stale.
    uint64_t generation() const { return m_generation; }
    void bump_generation() { ++m_generation; }
    // The generation with SQLite's data_version, which other connections' commits change.
    FileState file_state();
    ReadCache& read_cache() { return m_read_cache; }

    // Table layouts read from the file; names compared without regard to letter case.
    // EngineError 3078 for a table that does not exist.
    std::shared_ptr<const TableSchema> schema(const QString& table);
    void forget_schema() { m_schemas.clear(); }

  private:
    ConnectionHandle m_db;
    QString m_path;
    uint64_t m_generation = 0;
    StatementCache m_statements;
    std::map<QString, std::shared_ptr<const TableSchema>> m_schemas;
    ReadCache m_read_cache;
};

// A statement borrowed from the connection's cache for one use; reset, cleared and given
// back when it goes out of scope.
class Statement {
  public:
    Statement(Connection& connection, const std::string& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int index, const SqlValue& value);  // 1-based; texts are copied
    // Texts are bound where they are, not copied: the values must outlive the stepping.
    void bind_all(const std::vector<SqlValue>& values, int first = 1);
    // Steps once: true on a row, false when done; errors become EngineError.
    bool step();
    int64_t column_int64(int column) const;
    bool column_is_null(int column) const;
    SqlValue column_value(int column) const;
    sqlite3_stmt* handle() const { return m_statement; }

  private:
    void bind(int index, const SqlValue& value, bool copy_text);
    // A UTF-16 text bound as the UTF-8 the file holds, written into the parameter's buffer.
    int bind_wide(int index, const QString& text);

    Connection& m_connection;
    StatementCache::Loan m_loan;
    sqlite3_stmt* m_statement;
    // Per parameter, the UTF-8 of the UTF-16 text bound last: kept for the statement's life,
    // so that a row of texts costs no allocation and SQLite no conversion of its own.
    std::vector<Utf8Buffer> m_utf8;
};

}  // namespace tobrin::storage
