#include "platform/storage/key_lookup.h"

#include <sqlite3.h>

#include "platform/engine_error.h"
#include "platform/storage/connection.h"
#include "platform/storage/database.h"
#include "platform/storage/schema.h"
#include "platform/storage/sql_compiler.h"

namespace tobrin {

using storage::Statement;
using storage::StoredColumn;

KeyLookup::KeyLookup(Database& db, const QString& table, const QString& key_field,
                     const QStringList& fields)
    : m_connection(db.shared_connection()), m_table(m_connection->schema(table)) {
    m_key = storage::require_field(*m_table, key_field);
    std::string select;
    for (const QString& name : fields) {
        const int index = storage::require_field(*m_table, name);
        m_fields.push_back(index);
        if (!select.empty()) select += ", ";
        select += m_table->quoted_fields[static_cast<size_t>(index)];
    }
    if (select.empty()) select = "NULL";
    m_sql = "SELECT " + select + " FROM " + m_table->quoted + " WHERE " +
            m_table->quoted_fields[static_cast<size_t>(m_key)] + " = ?1";
}

KeyLookup::~KeyLookup() = default;

namespace {
// A text key in the UTF-8 SQLite compares (dates come as UTF-16 texts); other keys as they are.
storage::SqlValue as_utf8(storage::SqlValue key) {
    if (const auto* wide = std::get_if<QString>(&key)) return wide->toStdString();
    return key;
}
}  // namespace

void KeyLookup::find(const Value& key) {
    finish();  // the last key's rows are let go even when this key cannot be converted
    find_stored(as_utf8(storage::seek_key(key, m_table->fields[static_cast<size_t>(m_key)])));
}

void KeyLookup::find_stored(const storage::SqlValue& stored_key) {
    finish();
    const FieldInfo& info = m_table->fields[static_cast<size_t>(m_key)];
    if (info.type == FieldType::Date && outside_stored_dates(stored_key)) return;
    if (!m_statement) m_statement = std::make_unique<Statement>(*m_connection, m_sql);
    m_statement->bind(1, stored_key);
    m_stepping = true;
}

bool KeyLookup::next() {
    if (!m_stepping) return false;
    if (m_statement->step()) return true;
    finish();
    return false;
}

void KeyLookup::finish() {
    if (!m_stepping) return;
    m_stepping = false;
    sqlite3_reset(m_statement->handle());
}

StoredColumn KeyLookup::stored(int index) const {
    return storage::stored_column(m_statement->handle(), index);
}

const FieldInfo& KeyLookup::key_field() const {
    return m_table->fields[static_cast<size_t>(m_key)];
}

const FieldInfo& KeyLookup::field(int index) const {
    return m_table->fields[static_cast<size_t>(m_fields[static_cast<size_t>(index)])];
}

// Dates are stored as "YYYY-MM-DD HH:MM:SS" texts and compared byte by byte, as the texts'
// order is the engine's: a key below the lowest or above the highest has no equal. Only
// inside a transaction, where no other program can write, are the ends kept between calls.
bool KeyLookup::outside_stored_dates(const storage::SqlValue& key) {
    const auto* text = std::get_if<std::string>(&key);
    if (!text || sqlite3_get_autocommit(m_connection->db()) != 0) {
        m_bounds.reset();
        return false;
    }
    if (!m_bounds || m_bounds->generation != m_connection->generation()) read_bounds();
    const DateBounds& b = *m_bounds;
    if (!b.any) return true;
    return *text < b.lowest || (b.highest && *text > *b.highest);
}

void KeyLookup::read_bounds() {
    const std::string& t = m_table->quoted;
    const std::string& k = m_table->quoted_fields[static_cast<size_t>(m_key)];
    DateBounds b;
    b.generation = m_connection->generation();
    // Numbers sort before texts and blobs after them; each end is one step into the index.
    Statement lowest(*m_connection, "SELECT min(" + k + ") FROM " + t + " WHERE " + k + " >= ''");
    if (lowest.step()) {
        const storage::SqlValue v = lowest.column_value(0);
        if (const auto* text = std::get_if<std::string>(&v);
            text && sqlite3_column_type(lowest.handle(), 0) == SQLITE_TEXT) {
            b.any = true;
            b.lowest = *text;
        }
    }
    if (b.any) {
        Statement highest(*m_connection, "SELECT max(" + k + ") FROM " + t);
        if (highest.step() && sqlite3_column_type(highest.handle(), 0) == SQLITE_TEXT)
            b.highest = std::get<std::string>(highest.column_value(0));
    }
    m_bounds = std::move(b);
}

void KeyLookup::added(const Value& key) {
    if (!m_bounds) return;
    try {
        added_stored(as_utf8(storage::seek_key(key, m_table->fields[static_cast<size_t>(m_key)])));
    } catch (const EngineError&) {
        m_bounds.reset();
    }
}

void KeyLookup::added_stored(const storage::SqlValue& stored_key) {
    if (!m_bounds) return;
    const uint64_t now = m_connection->generation();
    // Only the one write of that row may have come between; anything else is read again.
    const auto* text = std::get_if<std::string>(&stored_key);
    if (!text || m_bounds->generation + 1 != now ||
        sqlite3_get_autocommit(m_connection->db()) != 0) {
        m_bounds.reset();
        return;
    }
    DateBounds& b = *m_bounds;
    if (!b.any) {
        b.any = true;
        b.lowest = *text;
        b.highest = *text;
    } else {
        if (*text < b.lowest) b.lowest = *text;
        if (b.highest && *text > *b.highest) b.highest = *text;
    }
    b.generation = now;
}

}  // namespace tobrin
