#pragma once
// The rows of a table whose key field equals a key, chosen fields read as SQLite holds them,
// by one statement prepared once: log creation asks for each message's date this way. Inside
// a transaction a date key outside the lowest and highest date stored finds nothing without
// a look into the table (a capture newer than what is stored costs no lookup at all).
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/field_info.h"
#include "platform/storage/value_conversion.h"

namespace tobrin {

class Database;
namespace storage {
class Connection;
class Statement;
struct TableSchema;
}  // namespace storage

class KeyLookup {
  public:
    // 3078 for an unknown table, 3070 for an unknown field (names compared without regard to
    // letter case).
    KeyLookup(Database& db, const QString& table, const QString& key_field,
              const QStringList& fields);
    ~KeyLookup();
    KeyLookup(const KeyLookup&) = delete;
    KeyLookup& operator=(const KeyLookup&) = delete;

    // Starts over at the rows whose key equals `key`, converted as a seek converts it (3077
    // when it cannot be evaluated); they come in no particular order.
    void find(const Value& key);
    // As find, for a key already in its stored form (as seek_key gives it, a text in UTF-8).
    void find_stored(const storage::SqlValue& stored_key);
    // Moves to the next row found (the first after find); false after the last.
    bool next();
    // Lets go of the rows found before the last was reached (a caller that stops at the row
    // it looked for), so that no read stays open while the caller writes.
    void finish();
    // Field `index` of the list given, as stored in the current row; a text's bytes stay
    // valid until next() or find().
    storage::StoredColumn stored(int index) const;
    const FieldInfo& field(int index) const;
    const FieldInfo& key_field() const;
    // A row with this key was just added through the same database: the dates known to be
    // stored follow it without being read again.
    void added(const Value& key);
    void added_stored(const storage::SqlValue& stored_key);

  private:
    // The lowest and highest date text stored, read at the current generation of the file.
    struct DateBounds {
        uint64_t generation = 0;
        bool any = false;  // a date text is stored
        std::string lowest;
        std::optional<std::string> highest;  // none: unknown (values that are not texts sort after)
    };
    bool outside_stored_dates(const storage::SqlValue& key);
    void read_bounds();

    std::shared_ptr<storage::Connection> m_connection;
    std::shared_ptr<const storage::TableSchema> m_table;
    int m_key = 0;
    std::vector<int> m_fields;
    std::string m_sql;
    std::unique_ptr<storage::Statement> m_statement;
    bool m_stepping = false;  // find ran a statement whose rows are not all read
    std::optional<DateBounds> m_bounds;
};

}  // namespace tobrin
