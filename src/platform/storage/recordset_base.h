#pragma once
// What dynasets and table record sets share: fields by name, the current row read by
// row id and kept until the position or the data changes, and the edit buffer of
// add_new / edit with update, cancel_update and delete_current.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/recordset.h"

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

    // Reads the row into the cache; false when the row no longer exists.
    bool load_row(int64_t row_id) const;
    // The current row's values; 3021 with no current record.
    const std::vector<Value>& current_values() const;
    // Drops a pending add_new or edit (moving, requery and closing do).
    void discard_edit();
    int field_index(const QString& name) const;  // 3265 when unknown

  private:
    int64_t next_counter_value();
    void insert_row();
    void update_row();

    std::shared_ptr<Connection> m_connection;
    std::shared_ptr<const TableSchema> m_table;
    bool m_closed = false;
    std::string m_select_row_sql;

    mutable std::vector<Value> m_row;
    mutable int64_t m_row_id = 0;
    mutable uint64_t m_row_generation = 0;
    mutable bool m_row_cached = false;

    EditMode m_mode = EditMode::None;
    std::vector<Value> m_buffer;
    std::vector<bool> m_dirty;
    int64_t m_edit_row = 0;
    std::optional<int64_t> m_last_modified;
};

}  // namespace tobrin::storage
