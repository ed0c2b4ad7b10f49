/*
 * Builds one INSERT at construction that names the chosen fields, with a numbered parameter for
 * each, and reuses it for every row. insert converts each value with convert_for_field and then
 * to_storage into the reused m_stored buffer and hands the buffer to insert_stored. insert_stored
 * binds, steps, records the new row id and resets the statement so it can run again. Field names
 * are resolved to table indexes once, in the constructor.
 */
#include "platform/storage/row_insert.h"

#include <sqlite3.h>

#include "platform/engine_error.h"
#include "platform/storage/connection.h"
#include "platform/storage/database.h"
#include "platform/storage/schema.h"
#include "platform/storage/sql_compiler.h"

namespace tobrin {

using storage::Statement;

namespace {
EngineError value_count_error() {
    return EngineError(error_number::invalid_argument,
                       QStringLiteral("値の数がフィールドの数と合いません。"));
}
}  // namespace

RowInsert::RowInsert(Database& db, const QString& table, const QStringList& fields,
                     storage::SizeCheck size_check)
    : m_connection(db.shared_connection()),
      m_table(m_connection->schema(table)),
      m_size_check(size_check) {
    std::string columns, parameters;
    for (const QString& name : fields) {
        // Throws for an unknown name before any SQL is built, so a bad field list never prepares a
        // statement.
        const int at = storage::require_field(*m_table, name);
        m_fields.push_back(at);
        if (!columns.empty()) {
            columns += ", ";
            parameters += ", ";
        }
        columns += m_table->quoted_fields[static_cast<size_t>(at)];
        // Parameters count from 1 after each push, so fields "a", "b" give "?1, ?2", matching the
        // binding order of values.
        parameters += '?' + std::to_string(m_fields.size());
    }
    m_statement =
        std::make_unique<Statement>(*m_connection, "INSERT INTO " + m_table->quoted + " (" +
                                                       columns + ") VALUES (" + parameters + ")");
    // Sized once, so each insert overwrites its slots instead of allocating a vector per row.
    m_stored.resize(m_fields.size());
}

RowInsert::~RowInsert() = default;

const FieldInfo& RowInsert::field(int index) const {
    return m_table->fields[static_cast<size_t>(m_fields[static_cast<size_t>(index)])];
}

void RowInsert::insert(const std::vector<Value>& values) {
    // Checked before any conversion, so a wrong count throws with nothing converted or bound.
    if (values.size() != m_fields.size()) throw value_count_error();
    for (size_t i = 0; i < values.size(); ++i) {
        const FieldInfo& info = field(static_cast<int>(i));
        // A conversion that throws leaves the statement untouched, so no row is added.
        m_stored[i] =
            storage::to_storage(storage::convert_for_field(values[i], info, m_size_check), info);
    }
    insert_stored(m_stored);
}

void RowInsert::insert_stored(const std::vector<storage::SqlValue>& values) {
    if (values.size() != m_fields.size()) throw value_count_error();
    m_statement->bind_all(values);
    m_statement->step();
    // Read at once: whatever writes next on the connection moves SQLite's own value.
    m_last_row_id = sqlite3_last_insert_rowid(m_connection->db());
    // Without the reset, the prepared statement could not be stepped again for the next row.
    sqlite3_reset(m_statement->handle());
    m_connection->bump_generation();
}

}  // namespace tobrin
