#pragma once
// Bulk passes over a table without record sets. RowScan reads chosen fields of rows as SQLite
// holds them, with no record values: every row in row id order (the search marking looks at
// a million bodies this way), the rows of an id list, or a dynaset's rows in its order (the
// result list). FieldWriter writes one field of rows chosen by row id without reading them
// first; delete_rows deletes a dynaset's rows without reading them.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "platform/storage/field_info.h"
#include "platform/storage/sql_value.h"
#include "platform/storage/value_conversion.h"

namespace tobrin {

class Database;
class Recordset;
namespace storage {
class Connection;
class Statement;
class RowPositions;
struct TableSchema;
}  // namespace storage

// Whether the caller writes rows a scan has handed out while the scan goes on. SQLite leaves
// open what a running statement sees of writes made meanwhile on its own connection, so such
// a scan reads its rows a chunk at a time, each chunk's statement done before its rows are
// handed out.
enum class ScanWrites { None, HandedRows };

// The order in which a scan over a dynaset hands out its rows.
enum class ScanOrder {
    Set,  // the set's own order
    // Row id order, the order the file keeps them in, whatever the set's order: each page is
    // read once, where a set in another order (dates, say) would read a page per row.
    // position() tells where each row stands in the set, for callers that place them.
    RowId,
};

class RowScan {
  public:
    // Every row of the table in row id order. 3078 for an unknown table, 3070 for an
    // unknown field (names compared without regard to letter case).
    RowScan(Database& db, const QString& table, const QStringList& fields);
    // The rows with these ids in the list's order; an id with no row is passed over.
    RowScan(Database& db, const QString& table, const QStringList& fields,
            std::vector<int64_t> ids);
    // A dynaset's rows from its first to its last, in its order, as move_next would visit
    // them now (rows deleted since it was read are passed over); the set itself does not
    // move. 3251 for a table-type record set.
    RowScan(const Recordset& set, const QStringList& fields, ScanWrites writes = ScanWrites::None,
            ScanOrder order = ScanOrder::Set);
    ~RowScan();
    RowScan(const RowScan&) = delete;
    RowScan& operator=(const RowScan&) = delete;

    // Moves to the next row (the first at the start); false after the last.
    bool next();
    int64_t row_id() const;
    // The current row's 0-based place among the rows handed out in the set's order.
    int64_t position() const;
    // Field `index` of the list given, as described by the table.
    const FieldInfo& field(int index) const;
    // The field of the current row as stored; a text's bytes stay valid until next().
    storage::StoredColumn stored(int index) const;
    // The same as the field's value.
    Value value(int index) const;
    // Appends the field's value in its text form, as value_text(value(index)) gives it; a
    // stored text is decoded straight into out, without a text of its own per field.
    void append_text(QString& out, int index) const;

  private:
    struct Listed;

    // The select list of the fields (3070 for an unknown one), the row id first.
    void select(const QStringList& fields);
    // Steps one statement: the select list followed by `rest` (conditions and order).
    void step_over(const std::string& rest, const std::vector<storage::SqlValue>& parameters);
    // Reads the next chunk of listed rows; false when the list is done.
    bool read_chunk();
    // Whether the walking statement's row is the list's next (the ids before it passed).
    bool at_wanted_row();
    // The live ids sorted, their places in the list kept in m_positions.
    storage::RowPositions in_row_id_order(const storage::RowPositions& ids);

    std::shared_ptr<storage::Connection> m_connection;
    std::shared_ptr<const storage::TableSchema> m_table;
    std::vector<int> m_fields;  // table field index per column after the row id
    std::string m_select;       // the row id and the fields, from the table
    std::unique_ptr<storage::Statement> m_statement;  // stepped: the current row is its row
    std::unique_ptr<Listed> m_listed;                 // or rows read by id, a chunk at a time
    int64_t m_handed = 0;                             // rows handed out so far
    // A list walked by the statement in row id order: its ids, the one reached.
    std::unique_ptr<storage::RowPositions> m_wanted;
    int64_t m_wanted_at = 0;
    // In row id order over a list: per id of the sorted list, its place in the set.
    std::vector<int64_t> m_positions;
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

// Deletes a dynaset's rows, those move_next would visit now, without reading them; the set
// does not move (it finds them deleted when it visits them). A set that is its whole table
// empties the table in one statement, as SQLite clears a table without visiting its rows;
// the rows of other sets go one by one in row id order, `deleted` told the count so far
// every few hundred rows. Runs in the caller's transaction, or in one of its own that
// deletes all or nothing. Returns the number of rows deleted. 3251 for a table-type set.
int64_t delete_rows(const Recordset& set, const std::function<void(int64_t)>& deleted = {});

}  // namespace tobrin
