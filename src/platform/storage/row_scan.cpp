#include "platform/storage/row_scan.h"

#include <sqlite3.h>

#include "platform/storage/connection.h"
#include "platform/storage/database.h"
#include "platform/storage/schema.h"
#include "platform/storage/sql_compiler.h"

namespace tobrin {

using storage::Connection;
using storage::Statement;

RowScan::RowScan(Database& db, const QString& table, const QStringList& fields)
    : m_connection(db.shared_connection()), m_table(m_connection->schema(table)) {
    // The table is stored in row id order: SQLite walks it once, in that order.
    std::string sql = "SELECT rowid";
    for (const QString& name : fields) {
        const int index = storage::require_field(*m_table, name);
        m_fields.push_back(index);
        sql += ", " + m_table->quoted_fields[static_cast<size_t>(index)];
    }
    sql += " FROM " + m_table->quoted + " ORDER BY rowid";
    m_statement = std::make_unique<Statement>(*m_connection, sql);
}

RowScan::~RowScan() = default;

bool RowScan::next() { return m_statement->step(); }

int64_t RowScan::row_id() const { return m_statement->column_int64(0); }

const FieldInfo& RowScan::field(int index) const {
    return m_table->fields[static_cast<size_t>(m_fields[static_cast<size_t>(index)])];
}

storage::StoredColumn RowScan::stored(int index) const {
    return storage::stored_column(m_statement->handle(), index + 1);
}

Value RowScan::value(int index) const { return storage::read_stored(stored(index), field(index)); }

FieldWriter::FieldWriter(Database& db, const QString& table, const QString& field)
    : m_connection(db.shared_connection()), m_table(m_connection->schema(table)) {
    m_field = storage::require_field(*m_table, field);
    m_sql = "UPDATE " + m_table->quoted + " SET " +
            m_table->quoted_fields[static_cast<size_t>(m_field)] + " = ?1 WHERE rowid = ?2";
}

bool FieldWriter::write(int64_t row_id, const Value& value) {
    const FieldInfo& info = m_table->fields[static_cast<size_t>(m_field)];
    const storage::SqlValue stored =
        storage::to_storage(storage::convert_for_field(value, info), info);
    Statement statement(*m_connection, m_sql);
    statement.bind(1, stored);
    statement.bind(2, row_id);
    statement.step();
    m_connection->bump_generation();
    return sqlite3_changes(m_connection->db()) > 0;
}

}  // namespace tobrin
