/*
 * Implements the record set behaviour that dynasets and table record sets share, on top of an
 * SQLite connection. The constructor prepares the SQL for one table. load_row and cache_row keep
 * the current row, keyed by row id and the connection's generation counter, and current_value
 * converts each field only when it is asked for. add_new and edit fill an edit buffer, set_value
 * marks the fields it assigns, and update runs insert_row or update_row. Each write bumps the
 * generation and then calls the subclass hooks row_added, row_updated or current_deleted. Most
 * members call connection() first, so a closed set or database fails before any work.
 */
#include "platform/storage/recordset_base.h"

#include <sqlite3.h>

#include "platform/engine_error.h"
#include "platform/storage/connection.h"
#include "platform/storage/schema.h"
#include "platform/storage/sqlite_error.h"
#include "platform/storage/value_conversion.h"

namespace tobrin::storage {

// Sorts the fields into three groups: memo fields get their own query by row id, the row id field
// is not selected, and every other field goes into the row select list. For example, with id (the
// row id), name and notes (memo), m_row_fields is {1} and m_long_sql[2] holds the notes query.
RecordsetBase::RecordsetBase(std::shared_ptr<Connection> connection,
                             std::shared_ptr<const TableSchema> table)
    : m_connection(std::move(connection)), m_table(std::move(table)) {
    const auto& fields = m_table->fields;
    m_long_sql.resize(fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        const std::string& quoted = m_table->quoted_fields[i];
        if (fields[i].type == FieldType::Memo) {
            m_long_sql[i] = "SELECT " + quoted + " FROM " + m_table->quoted + " WHERE rowid = ?1";
            continue;
        }
        // The row id field's value is taken from the row id passed to cache_row, not read from a
        // column.
        if (static_cast<int>(i) == m_table->rowid_field) continue;  // the row id itself
        if (!m_row_select_list.empty()) m_row_select_list += ", ";
        m_row_select_list += quoted;
        m_row_fields.push_back(static_cast<int>(i));
    }
    // Keeps the statement valid when every field is either the row id or a memo; m_row_fields is
    // then empty, so the NULL column is never read.
    if (m_row_select_list.empty()) m_row_select_list = "NULL";
    m_select_row_sql =
        "SELECT " + m_row_select_list + " FROM " + m_table->quoted + " WHERE rowid = ?1";
}

Connection& RecordsetBase::connection() const {
    if (m_closed)
        throw EngineError(error_number::object_closed,
                          QStringLiteral("レコードセットは既に閉じられています。"));
    // Called only for the error it raises.
    m_connection->db();  // 3420 when the database was closed
    return *m_connection;
}

const std::vector<FieldInfo>& RecordsetBase::fields() const { return m_table->fields; }

int RecordsetBase::field_index(const QString& name) const {
    const int index = m_table->find_field(name);
    if (index < 0) throw no_such_field(name);
    return index;
}

const FieldInfo& RecordsetBase::field(const QString& name) const {
    return m_table->fields[field_index(name)];
}

bool RecordsetBase::load_row(int64_t row_id) const {
    Connection& c = connection();
    // A write through this connection bumps its generation, so a cached row goes stale after any
    // insert, update or delete, including those made by other record sets on the same connection.
    if (m_row_cached && m_row_id == row_id && m_row_generation == c.generation()) return true;
    // Cleared before querying, so a missing row or a failing step never leaves an earlier row
    // marked as cached.
    m_row_cached = false;
    Statement statement(c, m_select_row_sql);
    statement.bind(1, row_id);
    if (!statement.step()) return false;
    cache_row(row_id, statement.handle(), 0);
    return true;
}

void RecordsetBase::cache_row(int64_t row_id, sqlite3_stmt* statement, int first_column) const {
    const auto& fields = m_table->fields;
    // Values converted for the previous row are dropped; the others were never set.
    m_row.resize(fields.size());
    for (size_t i = 0; i < m_row_has.size(); ++i)
        if (m_row_has[i]) m_row[i] = Value();
    m_row_has.assign(fields.size(), false);
    m_stored.assign(fields.size(), StoredColumn());
    // Texts are copied into one buffer kept from row to row; their pointers are set once
    // the buffer no longer grows.
    m_texts.clear();
    m_text_offsets.assign(fields.size(), 0);
    // first_column lets a position query pass a statement whose leading columns come before the
    // row select list.
    int column = first_column;
    for (const int field : m_row_fields) {
        StoredColumn stored = stored_column(statement, column++);
        if (stored.text) {
            m_text_offsets[field] = m_texts.size();
            m_texts.append(stored.text, stored.bytes);
        }
        m_stored[field] = stored;
    }
    for (const int field : m_row_fields)
        if (m_stored[field].text) m_stored[field].text = m_texts.data() + m_text_offsets[field];
    if (m_table->rowid_field >= 0) {
        StoredColumn& id = m_stored[m_table->rowid_field];
        id.type = SQLITE_INTEGER;
        id.whole = row_id;
    }
    m_row_id = row_id;
    // Recorded so that load_row can tell whether a write has happened since this row was read.
    m_row_generation = connection().generation();
    m_row_cached = true;
}

const Value& RecordsetBase::current_value(int index) const {
    const std::optional<int64_t> row = current_row();
    // Covers both no position and a row deleted since the position was taken; both raise 3021.
    if (!row || !load_row(*row)) throw EngineError(error_number::no_current_record);
    if (!m_row_has[index]) {
        // Ordinary fields convert from the stored column, while a memo field is queried now by the
        // current row id.
        if (m_long_sql[index].empty()) {
            m_row[index] = read_stored(m_stored[index], m_table->fields[index]);
        } else {
            Statement statement(connection(), m_long_sql[index]);
            statement.bind(1, *row);
            // The row can vanish between load_row and this query.
            if (!statement.step()) throw EngineError(error_number::no_current_record);
            m_row[index] = read_column(statement.handle(), 0, m_table->fields[index]);
        }
        m_row_has[index] = true;
    }
    return m_row[index];
}

// Forces every field, memo fields included, into m_row, and returns the whole vector.
const std::vector<Value>& RecordsetBase::current_values() const {
    for (size_t i = 0; i < m_table->fields.size(); ++i) current_value(static_cast<int>(i));
    return m_row;
}

Value RecordsetBase::value(const QString& field) const {
    const int index = field_index(field);
    // While an edit is pending, values come from the buffer, so after add_new the defaults and the
    // new counter are visible.
    if (m_mode != EditMode::None) {
        connection();
        return m_buffer[index];
    }
    return current_value(index);
}

void RecordsetBase::set_value(const QString& field, const Value& value) {
    connection();
    const int index = field_index(field);
    if (m_mode == EditMode::None) throw EngineError(error_number::update_without_edit);
    const FieldInfo& info = m_table->fields[index];
    // Counter fields are refused in AddNew mode too; their value is the one add_new put in the
    // buffer.
    if (info.counter)
        throw EngineError(error_number::field_not_updatable,
                          QStringLiteral("フィールド '%1' は自動で番号が付くため更新できません。")
                              .arg(info.name));
    m_buffer[index] = convert_for_field(value, info);
    m_dirty[index] = true;
}

// The cached value is reused only inside an open transaction and at the same generation. Otherwise
// it is read again: for example, with max(rowid) 41 and a sequence of 50 on an AUTOINCREMENT
// table, the result is 51.
int64_t RecordsetBase::next_counter_value() {
    Connection& c = connection();
    if (m_next_counter && m_next_counter_generation == c.generation() &&
        sqlite3_get_autocommit(c.db()) == 0)
        return *m_next_counter;
    int64_t next = 0;
    {
        Statement statement(c, "SELECT max(rowid) FROM " + m_table->quoted);
        if (statement.step()) next = statement.column_int64(0);
    }
    if (m_table->autoincrement) {
        // AUTOINCREMENT never reuses a number, even of rows deleted since.
        Statement statement(c, "SELECT seq FROM sqlite_sequence WHERE name = ?1");
        statement.bind(1, m_table->name.toStdString());
        if (statement.step()) next = std::max(next, statement.column_int64(0));
    }
    return next + 1;
}

void RecordsetBase::add_new() {
    connection();
    // Any pending add_new or edit is dropped without an error.
    discard_edit();
    m_buffer = m_table->defaults;
    // The defaults are not marked as assigned, so the INSERT leaves those columns to SQLite's
    // schema defaults.
    m_dirty.assign(m_buffer.size(), false);
    // The counter is known before update, as callers read a new row's number then.
    if (m_table->rowid_field >= 0)
        m_buffer[m_table->rowid_field] = Value(qint64(next_counter_value()));
    m_mode = EditMode::AddNew;
}

void RecordsetBase::edit() {
    // current_values raises 3021 before any state changes, so current_row below is known to hold a
    // row.
    m_buffer = current_values();
    m_dirty.assign(m_buffer.size(), false);
    m_edit_row = *current_row();
    m_mode = EditMode::Edit;
}

// A field an INSERT names: the counter, and every field assigned (SQLite applies the
// schema's default to the others).
bool RecordsetBase::inserted(size_t field) const {
    return static_cast<int>(field) == m_table->rowid_field || m_dirty[field];
}

// The INSERT for the fields assigned so far, built once per combination.
const std::string& RecordsetBase::insert_sql() {
    // Keyed by which fields are assigned. With fields id (counter), a and b and only b assigned,
    // the statement is INSERT … (id, b) VALUES (?, ?).
    const auto found = m_insert_sql.find(m_dirty);
    if (found != m_insert_sql.end()) return found->second;
    std::string columns, marks;
    for (size_t i = 0; i < m_dirty.size(); ++i) {
        if (!inserted(i)) continue;
        if (!columns.empty()) {
            columns += ", ";
            marks += ", ";
        }
        columns += m_table->quoted_fields[i];
        marks += '?';
    }
    // DEFAULT VALUES is used when the table has no row id field and nothing was assigned.
    std::string sql = columns.empty() ? "INSERT INTO " + m_table->quoted + " DEFAULT VALUES"
                                      : "INSERT INTO " + m_table->quoted + " (" + columns +
                                            ") VALUES (" + marks + ")";
    // The returned reference stays valid because entries in a std::map do not move.
    return m_insert_sql.emplace(m_dirty, std::move(sql)).first->second;
}

void RecordsetBase::insert_row() {
    Connection& c = connection();
    Statement statement(c, insert_sql());
    const auto& fields = m_table->fields;
    std::vector<SqlValue> values;
    values.reserve(fields.size());
    for (size_t i = 0; i < fields.size(); ++i)
        if (inserted(i)) values.push_back(to_storage(m_buffer[i], fields[i]));
    statement.bind_all(values);
    statement.step();
    const int64_t row_id = sqlite3_last_insert_rowid(c.db());
    // The write invalidates cached rows for every record set that shares this connection.
    c.bump_generation();
    // Inside a transaction this connection now holds the write lock, so the counter that
    // follows is known without reading it again.
    if (m_table->rowid_field >= 0 && sqlite3_get_autocommit(c.db()) == 0) {
        m_next_counter = row_id + 1;
        m_next_counter_generation = c.generation();
    } else {
        m_next_counter.reset();
    }
    m_last_modified = row_id;
    m_mode = EditMode::None;
    row_added(row_id);
}

void RecordsetBase::update_row() {
    Connection& c = connection();
    std::string assignments;
    std::vector<SqlValue> values;
    const auto& fields = m_table->fields;
    for (size_t i = 0; i < fields.size(); ++i) {
        // Only assigned fields are written. An edit with no assignments runs no statement, but
        // still sets last_modified and calls row_updated.
        if (!m_dirty[i]) continue;
        if (!assignments.empty()) assignments += ", ";
        assignments += m_table->quoted_fields[i] + " = ?";
        values.push_back(to_storage(m_buffer[i], fields[i]));
    }
    if (!assignments.empty()) {
        Statement statement(
            c, "UPDATE " + m_table->quoted + " SET " + assignments + " WHERE rowid = ?");
        statement.bind_all(values);
        // The row id is the placeholder after all the assigned values.
        statement.bind(static_cast<int>(values.size()) + 1, m_edit_row);
        statement.step();
        c.bump_generation();
        // Zero changes means the row was deleted after edit began; the edit mode is set to None
        // before the error is raised.
        if (sqlite3_changes(c.db()) == 0) {
            m_mode = EditMode::None;
            throw EngineError(error_number::no_current_record,
                              QStringLiteral("レコードは既に削除されています。"));
        }
    }
    m_last_modified = m_edit_row;
    m_mode = EditMode::None;
    row_updated(m_edit_row);
}

void RecordsetBase::update() {
    connection();
    if (m_mode == EditMode::None) throw EngineError(error_number::update_without_edit);
    if (m_mode == EditMode::AddNew)
        insert_row();
    else
        update_row();
}

void RecordsetBase::cancel_update() { discard_edit(); }

void RecordsetBase::discard_edit() {
    m_mode = EditMode::None;
    m_buffer.clear();
    m_dirty.clear();
}

void RecordsetBase::delete_current() {
    Connection& c = connection();
    // A pending edit is dropped even when the delete then fails for lack of a current record.
    discard_edit();
    const std::optional<int64_t> row = current_row();
    if (!row) throw EngineError(error_number::no_current_record);
    Statement statement(c, "DELETE FROM " + m_table->quoted + " WHERE rowid = ?1");
    statement.bind(1, *row);
    statement.step();
    c.bump_generation();
    current_deleted();
}

Bookmark RecordsetBase::last_modified() const {
    connection();
    // This raises 3021 until this set has inserted or updated a row.
    if (!m_last_modified) throw EngineError(error_number::no_current_record);
    return *m_last_modified;
}

void RecordsetBase::close() {
    discard_edit();
    // Only this set is marked closed; the shared connection stays open for others, and later calls
    // through connection() raise.
    m_closed = true;
    m_row_cached = false;
    m_next_counter.reset();
}

}  // namespace tobrin::storage
