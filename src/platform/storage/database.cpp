/*
 * Implements Database as a front over one shared Connection held in State: each method reaches the
 * connection through m_state and turns its request into SQL run there. Table layouts come from the
 * connection's schema cache. Methods that change the file's structure bump the connection's
 * generation, and creating a table also drops the cached schemas, so record sets and cached reads
 * notice the change. Record sets receive the shared_ptr to the connection, so they can outlive the
 * Database; close only closes the connection, after which its db() raises EngineError 3420.
 */
#include "platform/storage/database.h"

#include <sqlite3.h>

#include "platform/engine_error.h"
#include "platform/storage/connection.h"
#include "platform/storage/database_file.h"
#include "platform/storage/dynaset.h"
#include "platform/storage/schema.h"
#include "platform/storage/sql_compiler.h"
#include "platform/storage/sqlite_error.h"
#include "platform/storage/table_recordset.h"

namespace tobrin {

using storage::Connection;
using storage::Statement;

// Kept behind a pointer so the header needs no storage types; busy_timeout_ms mirrors the last
// value given to SQLite, which is never read back from the connection.
struct Database::State {
    std::shared_ptr<Connection> connection;
    int busy_timeout_ms = 0;
};

Database::Database(std::unique_ptr<State> state) : m_state(std::move(state)) {}

// Closing here means record sets that still share the connection find it closed rather than
// keeping the file open.
Database::~Database() { close(); }

std::unique_ptr<Database> Database::open(const QString& path, int busy_timeout_ms) {
    auto state = std::make_unique<State>();
    // open_database_file checks the file and reads its schema before the Connection takes the
    // handle, so any failure throws before a Database exists.
    state->connection =
        std::make_shared<Connection>(storage::open_database_file(path, busy_timeout_ms), path);
    state->busy_timeout_ms = busy_timeout_ms;
    return std::unique_ptr<Database>(new Database(std::move(state)));
}

std::unique_ptr<Database> Database::open_read_only(const QString& path) {
    auto state = std::make_unique<State>();
    state->connection = std::make_shared<Connection>(
        storage::open_database_file(path, storage::default_busy_timeout_ms,
                                    storage::FileAccess::ReadOnly),
        path);
    return std::unique_ptr<Database>(new Database(std::move(state)));
}

Database::ChangeStamp Database::change_stamp() const {
    const storage::FileState state = m_state->connection->file_state();
    return {state.generation, state.data_version};
}

// db() throws once the connection is closed, so interrupting a closed database raises instead of
// touching a released handle.
void Database::interrupt() { sqlite3_interrupt(m_state->connection->db()); }

void Database::use_rollback_journal() {
    try {
        m_state->connection->exec("PRAGMA journal_mode=DELETE");
    } catch (const EngineError&) {
        // Another program has the file open in its own mode; the next opening tries again.
    }
}

const QString& Database::path() const { return m_state->connection->path(); }

QStringList Database::table_names() const {
    return storage::read_table_names(*m_state->connection);
}

std::vector<FieldInfo> Database::fields(const QString& table) const {
    // schema throws 3078 for an unknown table; the field list is returned as a copy of the cached
    // schema's.
    return m_state->connection->schema(table)->fields;
}

std::vector<IndexInfo> Database::indexes(const QString& table) const {
    Connection& c = *m_state->connection;
    return storage::read_indexes(c, *c.schema(table));
}

void Database::create_index(const QString& table, const IndexInfo& index) {
    Connection& c = *m_state->connection;
    const auto schema = c.schema(table);
    // Runs after the schema lookup, so an unknown table reports 3078 before a missing name or
    // field list is reported.
    if (index.fields.isEmpty() || index.name.trimmed().isEmpty())
        throw EngineError(error_number::invalid_argument,
                          QStringLiteral("インデックスの名前とフィールドを指定してください。"));
    std::string columns;
    for (const QString& field : index.fields) {
        // Each field is resolved against the schema, so the SQL uses the schema's own quoted
        // spelling, not the caller's.
        const int at = storage::require_field(*schema, field);
        if (!columns.empty()) columns += ", ";
        columns += schema->quoted_fields[at];
    }
    // The integer primary key is the table's primary index already.
    if (index.primary && index.fields.size() == 1 &&
        schema->find_field(index.fields.first()) == schema->rowid_field)
        return;
    // The name is checked against this table's indexes first, then against every index in the file
    // below.
    for (const IndexInfo& existing : storage::read_indexes(c, *schema))
        if (existing.name.compare(index.name, Qt::CaseInsensitive) == 0)
            throw EngineError(error_number::index_exists,
                              QStringLiteral("インデックス '%1' は既にあります。").arg(index.name));
    {
        // Index names are shared by all tables of a file.
        Statement statement(c,
                            "SELECT count(*) FROM sqlite_master WHERE type = 'index' "
                            "AND lower(name) = lower(?1)");
        // This bind copies the text, which matters because the temporary std::string is gone
        // before step runs.
        statement.bind(1, index.name.toStdString());
        statement.step();
        // count(*) always yields exactly one row, so a single step is enough before reading column
        // 0.
        if (statement.column_int64(0) > 0)
            throw EngineError(error_number::index_exists,
                              QStringLiteral("インデックス '%1' は既にあります。").arg(index.name));
    }
    // A primary index on anything other than the integer key becomes a UNIQUE index; rows that
    // already break it make the CREATE fail inside exec.
    const bool unique = index.primary || index.unique;
    c.exec(std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX " +
           storage::quote_identifier(index.name) + " ON " + schema->quoted + " (" + columns + ")");
    // Lets record sets and the read cache see that the file changed.
    c.bump_generation();
}

void Database::create_table_if_missing(const QString& table, const std::vector<FieldInfo>& fields,
                                       const QStringList& key) {
    Connection& c = *m_state->connection;
    // A table of that name in any letter case is left untouched, whatever its fields are.
    if (storage::read_table_names(c).contains(table, Qt::CaseInsensitive)) return;
    std::string columns;
    for (const FieldInfo& field : fields) {
        columns += storage::quote_identifier(field.name) + ' ' +
                   storage::declared_type(field).toStdString();
        if (field.required) columns += " NOT NULL";
        // The trailing separator is always followed by the PRIMARY KEY clause, so it never needs
        // trimming.
        columns += ", ";
    }
    std::string key_columns;
    for (const QString& name : key) {
        if (!key_columns.empty()) key_columns += ", ";
        key_columns += storage::quote_identifier(name);
    }
    c.exec("CREATE TABLE " + storage::quote_identifier(table) + " (" + columns + "PRIMARY KEY (" +
           key_columns + ")) WITHOUT ROWID");
    // The new table is then read from the file the next time its schema is asked for.
    c.forget_schema();
    c.bump_generation();
}

std::unique_ptr<Recordset> Database::open_recordset(const QString& table, RecordsetType type) {
    const std::shared_ptr<Connection>& c = m_state->connection;
    auto schema = c->schema(table);
    // Both kinds of record set address rows by rowid, so a WITHOUT ROWID table, such as one made
    // by create_table_if_missing, is refused.
    if (!schema->has_rowid)
        throw EngineError(
            error_number::operation_not_supported,
            QStringLiteral("テーブル '%1' はレコードセットとして開けません。").arg(schema->name));
    if (type == RecordsetType::Table) return std::make_unique<storage::TableRecordset>(c, schema);
    return std::make_unique<storage::Dynaset>(c, schema, QStringList(), QString());
}

void Database::share_row_ids(const QString& table, const QStringList& criteria,
                             const std::shared_ptr<std::vector<int64_t>>& ids) {
    Connection& c = *m_state->connection;
    // Builds exactly the SQL a Dynaset with these criteria compiles and keys it as ascending row
    // id order, so such a dynaset finds these ids in the read cache while the file state matches.
    const storage::CompiledSql query = storage::dynaset_query(*c.schema(table), criteria);
    c.read_cache().keep_ids(storage::row_id_order_key(query.sql, false), query.parameters,
                            c.file_state(), ids);
}

bool Database::is_sound() const {
    try {
        Statement check(*m_state->connection, "PRAGMA quick_check(1)");
        // quick_check(1) reports at most one line, and that line is "ok" when the file is sound;
        // no row, another text, or any EngineError all count as unsound.
        const auto* first = check.step() ? sqlite3_column_text(check.handle(), 0) : nullptr;
        return first && qstrcmp(reinterpret_cast<const char*>(first), "ok") == 0;
    } catch (const EngineError&) {
        return false;
    }
}

bool Database::in_transaction() const {
    // SQLite may end a transaction by itself after some errors; ask it, not a flag.
    return sqlite3_get_autocommit(m_state->connection->db()) == 0;
}

int Database::busy_timeout_ms() const { return m_state->busy_timeout_ms; }

void Database::set_busy_timeout_ms(int ms) {
    // Applied to SQLite first, so a closed connection throws before the stored value changes.
    sqlite3_busy_timeout(m_state->connection->db(), ms);
    m_state->busy_timeout_ms = ms;
}

void Database::close() {
    // Also reached from the destructor, so it can run after an explicit close.
    if (m_state && m_state->connection) m_state->connection->close();
}

sqlite3* Database::handle() const { return m_state->connection->db(); }

const std::shared_ptr<Connection>& Database::shared_connection() const {
    return m_state->connection;
}

}  // namespace tobrin
