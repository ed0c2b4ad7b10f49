#pragma once
// What dynasets and table record sets share: fields by name, the current row read by
// row id and kept until the position or the data changes, and the edit buffer of
// add_new / edit with update, cancel_update and delete_current.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/recordset.h"
#include "platform/storage/value_conversion.h"

struct sqlite3_stmt;

namespace tobrin::storage {

class Connection;
struct TableSchema;

class RecordsetBase : public Recordset {
  public:
    RecordsetBase(std::shared_ptr<Connection> connection, std::shared_ptr<const TableSchema> table);

    const std::vector<FieldInfo>& fields() const override;
    const FieldInfo& field(const QString& name) const override;
    Value value(const QString& field) const override;
    void set_value(const QString& field, const Value& value) override;

    void add_new() override;
    void edit() override;
    void update() override;
    void cancel_update() override;
    void delete_current() override;
    EditMode edit_mode() const override { return m_mode; }
    Bookmark last_modified() const override;
    void close() override;

  protected:
    // The connection; EngineError 3420 once this record set or its database is closed.
    Connection& connection() const;
    const TableSchema& table() const { return *m_table; }
    const std::shared_ptr<Connection>& shared_connection() const { return m_connection; }
    const std::shared_ptr<const TableSchema>& shared_table() const { return m_table; }

    // The row id under the cursor when there is a current record (not yet known to be
    // deleted); nothing otherwise.
    virtual std::optional<int64_t> current_row() const = 0;
    virtual void row_added(int64_t row_id) = 0;
    virtual void current_deleted() = 0;
    virtual void row_updated(int64_t) {}

    // Reads the row into the cache; false when the row no longer exists. Long texts are
    // left out until asked for: a duplicate test or a walk over the rows never converts
    // the bodies it does not look at.
    bool load_row(int64_t row_id) const;
    // The fields load_row reads, as an SQL select list, for position queries that read the
    // row they land on in the same step (cache_row then takes it from the statement).
    const std::string& row_select_list() const { return m_row_select_list; }
    void cache_row(int64_t row_id, sqlite3_stmt* statement, int first_column) const;
    // The current row's values, long texts included; 3021 with no current record.
    const std::vector<Value>& current_values() const;
    // Drops a pending add_new or edit (moving, requery and closing do).
    void discard_edit();
    int field_index(const QString& name) const;  // 3265 when unknown

  private:
    int64_t next_counter_value();
    void insert_row();
    void update_row();
    bool inserted(size_t field) const;
    const std::string& insert_sql();
    // The current row's value of one field, read now when it is a long text not yet read.
    const Value& current_value(int index) const;

    std::shared_ptr<Connection> m_connection;
    std::shared_ptr<const TableSchema> m_table;
    bool m_closed = false;
    std::string m_row_select_list;
    std::string m_select_row_sql;
    std::vector<int> m_row_fields;        // the fields load_row reads, in select order
    std::vector<std::string> m_long_sql;  // per field: the query of a long text, else ""
    std::map<std::vector<bool>, std::string> m_insert_sql;  // by the fields assigned

    // The current row as read, each field converted to its Value when first asked for:
    // a duplicate test looks at four fields of a row and converts only those.
    mutable std::vector<Value> m_row;
    mutable std::vector<bool> m_row_has;         // per field: converted into m_row
    mutable std::vector<StoredColumn> m_stored;  // per field as read (texts point into m_texts)
    mutable std::string m_texts;                 // the texts read, back to back
    mutable std::vector<size_t> m_text_offsets;
    mutable int64_t m_row_id = 0;
    mutable uint64_t m_row_generation = 0;
    mutable bool m_row_cached = false;

    // The next counter value while this record set's own inserts are the last writes of
    // an open transaction (no other writer can come between); otherwise it is read.
    std::optional<int64_t> m_next_counter;
    uint64_t m_next_counter_generation = 0;

    EditMode m_mode = EditMode::None;
    std::vector<Value> m_buffer;
    std::vector<bool> m_dirty;
    int64_t m_edit_row = 0;
    std::optional<int64_t> m_last_modified;
};

}  // namespace tobrin::storage
