#pragma once
// Bulk passes over a table without record sets. RowScan reads chosen fields of every row in
// row id order as SQLite holds them, with no row id list and no record values: the search
// marking looks at a million bodies this way. FieldWriter writes one field of rows chosen by
// row id without reading them first.
#include <QString>
#include <QStringList>
#include <memory>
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

class RowScan {
  public:
    // 3078 for an unknown table, 3070 for an unknown field (names compared without regard
    // to letter case).
    RowScan(Database& db, const QString& table, const QStringList& fields);
    ~RowScan();
    RowScan(const RowScan&) = delete;
    RowScan& operator=(const RowScan&) = delete;

    // Moves to the next row (the first at the start); false after the last.
    bool next();
    int64_t row_id() const;
    // Field `index` of the list given, as described by the table.
    const FieldInfo& field(int index) const;
    // The field of the current row as stored; a text's bytes stay valid until next().
    storage::StoredColumn stored(int index) const;
    // The same as the field's value.
    Value value(int index) const;

  private:
    std::shared_ptr<storage::Connection> m_connection;
    std::shared_ptr<const storage::TableSchema> m_table;
    std::vector<int> m_fields;  // table field index per column after the row id
    std::unique_ptr<storage::Statement> m_statement;
};

class FieldWriter {
  public:
    // 3078 for an unknown table, 3070 for an unknown field.
    FieldWriter(Database& db, const QString& table, const QString& field);

    // Assigns as a record set's set_value and update would (the same conversions and
    // errors); record sets opened on the database read the new value. False when no row
    // has that id.
    bool write(int64_t row_id, const Value& value);

  private:
    std::shared_ptr<storage::Connection> m_connection;
    std::shared_ptr<const storage::TableSchema> m_table;
    int m_field = 0;
    std::string m_sql;
};

}  // namespace tobrin
