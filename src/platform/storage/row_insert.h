#pragma once
// Rows added in bulk without record sets: one prepared INSERT of chosen fields, kept for the
// inserter's life, each value converted as a record set's update converts it. Run inside
// the caller's Transaction: a row per commit would be a thousand times slower.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/storage/field_info.h"
#include "platform/storage/sql_value.h"
#include "platform/storage/value_conversion.h"

namespace tobrin {

class Database;
namespace storage {
class Connection;
class Statement;
struct TableSchema;
}  // namespace storage

class RowInsert {
  public:
    // 3078 for an unknown table, 3070 for an unknown field (names compared without regard to
    // letter case). A counter among the fields takes the value given, and the table's
    // counter continues after the largest one stored.
    RowInsert(Database& db, const QString& table, const QStringList& fields,
              storage::SizeCheck size_check = storage::SizeCheck::Enforce);
    ~RowInsert();
    RowInsert(const RowInsert&) = delete;
    RowInsert& operator=(const RowInsert&) = delete;

    // Field `index` of the list given, as the table describes it.
    const FieldInfo& field(int index) const;

    // Converts every value for its field (convert_for_field), then adds the row. A value a
    // field refuses, or a row the table refuses (3022 for a counter already taken), throws
    // its EngineError and adds nothing.
    void insert(const std::vector<Value>& values);
    // Adds the row from values already in their stored form (as to_storage gives them), bound
    // as they are: for a caller that converts each value itself, once.
    void insert_stored(const std::vector<storage::SqlValue>& values);

    // The row id the last row added got (its counter, in a table that has one).
    int64_t last_row_id() const { return m_last_row_id; }

  private:
    std::shared_ptr<storage::Connection> m_connection;
    std::shared_ptr<const storage::TableSchema> m_table;
    std::vector<int> m_fields;  // table field index per value
    storage::SizeCheck m_size_check;
    std::unique_ptr<storage::Statement> m_statement;
    std::vector<storage::SqlValue> m_stored;
    int64_t m_last_row_id = 0;
};

}  // namespace tobrin
