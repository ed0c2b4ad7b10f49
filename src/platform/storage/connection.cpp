/*
 * Wraps one SQLite handle together with the caches that belong to it: prepared statements lent out
 * through statements(), and table schemas keyed by case-folded name. A Statement borrows a
 * prepared statement for its lifetime, binds, steps and reads columns, then resets it and hands it
 * back. Every use goes through db(), so anything done after close throws object_closed.
 */
#include "platform/storage/connection.h"

#include <sqlite3.h>

#include "platform/storage/schema.h"
#include "platform/storage/sqlite_error.h"

namespace tobrin::storage {

Connection::Connection(ConnectionHandle db, QString path)
    : m_db(std::move(db)), m_path(std::move(path)) {}

Connection::~Connection() { close(); }

sqlite3* Connection::db() const {
    if (!m_db)
        throw EngineError(error_number::object_closed,
                          QStringLiteral("データベースは既に閉じられています。"));
    return m_db.get();
}

void Connection::close() {
    if (!m_db) return;
    // Statements and schemas belong to this handle, so they are let go before the handle itself.
    m_statements.clear();
    m_schemas.clear();
    // Work left in an open transaction is not committed by closing.
    if (sqlite3_get_autocommit(m_db.get()) == 0)
        sqlite3_exec(m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    m_db.reset();
    ++m_generation;
}

void Connection::exec(const std::string& sql) {
    sqlite3* handle = db();
    const int rc = sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throw sqlite_error(handle, rc);
}

FileState Connection::file_state() {
    Statement statement(*this, "PRAGMA data_version");
    statement.step();
    return {m_generation, statement.column_int64(0)};
}

std::shared_ptr<const TableSchema> Connection::schema(const QString& table) {
    // Called first so that a closed connection throws before the cache is consulted.
    db();
    // Case folding lets "Log" and "LOG" share one cache entry.
    const QString key = table.toCaseFolded();
    if (auto found = m_schemas.find(key); found != m_schemas.end()) return found->second;
    std::shared_ptr<const TableSchema> schema = read_table_schema(*this, table);
    // A missing table is not cached, so a table created later is still found by a later call.
    if (!schema)
        throw EngineError(error_number::table_not_found,
                          QStringLiteral("テーブル '%1' が見つかりません。").arg(table));
    m_schemas.emplace(key, schema);
    return schema;
}

Statement::Statement(Connection& connection, const std::string& sql)
    : m_connection(connection),
      m_loan(connection.statements().lend(connection.db(), sql)),
      m_statement(m_loan.get()) {}

Statement::~Statement() {
    // Resetting and clearing bindings leaves the statement as a fresh prepare would, so the next
    // borrower of the same SQL sees no old row or value.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
    m_connection.statements().give_back(m_loan);
}

// SQLite copies the text here, so the caller's string may end before step.
void Statement::bind(int index, const SqlValue& value) { bind(index, value, true); }

void Statement::bind(int index, const SqlValue& value, bool copy_text) {
    int rc = SQLITE_OK;
    if (const auto* whole = std::get_if<int64_t>(&value))
        rc = sqlite3_bind_int64(m_statement, index, *whole);
    else if (const auto* real = std::get_if<double>(&value))
        rc = sqlite3_bind_double(m_statement, index, *real);
    else if (const auto* text = std::get_if<std::string>(&value))
        rc = sqlite3_bind_text(m_statement, index, text->data(), static_cast<int>(text->size()),
                               copy_text ? SQLITE_TRANSIENT : SQLITE_STATIC);
    else if (const auto* wide = std::get_if<QString>(&value))
        rc = bind_wide(index, *wide);
    else
        rc = sqlite3_bind_null(m_statement, index);
    check(m_connection.db(), rc);
}

int Statement::bind_wide(int index, const QString& text) {
    if (index < 1) return sqlite3_bind_null(m_statement, index);  // SQLite's own range error
    // There is one buffer per parameter: binding index 3 first grows m_utf8 to three slots, and a
    // later bind to index 1 does not overwrite the text bound at 3.
    if (m_utf8.size() < size_t(index)) m_utf8.resize(size_t(index));
    // The buffer outlives every step of this statement's bindings.
    const QByteArrayView utf8 = m_utf8[size_t(index) - 1].encode(text);
    return sqlite3_bind_text(m_statement, index, utf8.data(), static_cast<int>(utf8.size()),
                             SQLITE_STATIC);
}

void Statement::bind_all(const std::vector<SqlValue>& values, int first) {
    // copy_text is false here, so SQLite keeps pointers into values, which must stay alive until
    // the statement's steps are over.
    for (size_t i = 0; i < values.size(); ++i) bind(first + static_cast<int>(i), values[i], false);
}

bool Statement::step() {
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The error code is kept on the statement; resetting first would lose it.
    EngineError error = sqlite_error(m_connection.db(), rc);
    sqlite3_reset(m_statement);
    throw error;
}

int64_t Statement::column_int64(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

bool Statement::column_is_null(int column) const {
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

SqlValue Statement::column_value(int column) const {
    switch (sqlite3_column_type(m_statement, column)) {
        case SQLITE_INTEGER:
            return sqlite3_column_int64(m_statement, column);
        case SQLITE_FLOAT:
            return sqlite3_column_double(m_statement, column);
        case SQLITE_NULL:
            return std::monostate();
        // Text and any other type come back as text. The length is read after column_text so that
        // it counts the converted bytes, and a null pointer becomes an empty string.
        default: {
            const auto* text =
                reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
            return std::string(text ? text : "", sqlite3_column_bytes(m_statement, column));
        }
    }
}

}  // namespace tobrin::storage
