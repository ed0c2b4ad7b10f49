#pragma once
// A table-type record set: every row of a table, in row id order or, with an index set,
// in that index's key order. Positions walk the index with (key, row id) keyset queries
// that seek in the index, so nothing is loaded ahead and a seek costs one lookup.
#include "platform/storage/recordset_base.h"
#include "platform/storage/sql_value.h"

namespace tobrin::storage {

class TableRecordset : public RecordsetBase {
  public:
    TableRecordset(std::shared_ptr<Connection> connection,
                   std::shared_ptr<const TableSchema> table);

    bool eof() const override;
    bool bof() const override;
    void move_first() override;
    void move_last() override;
    void move_next() override;
    void move_previous() override;
    void move(int64_t rows, std::optional<Bookmark> start) override;
    int64_t absolute_position() const override;
    void set_absolute_position(int64_t position) override;
    int64_t record_count() const override;
    Bookmark bookmark() const override;
    void set_bookmark(Bookmark bookmark) override;

    QString filter() const override;
    void set_filter(const QString& criteria) override;
    QString sort() const override;
    void set_sort(const QString& order) override;
    std::unique_ptr<Recordset> open_recordset() const override;
    void requery() override;
    bool find_first(const QString& criteria) override;
    bool find_next(const QString& criteria) override;
    bool find_last(const QString& criteria) override;
    bool find_previous(const QString& criteria) override;
    bool no_match() const override;

    // "" (or the integer primary key's index) walks in row id order.
    void set_index(const QString& index_name) override;
    void seek(const QString& comparison, const Value& key) override;

  protected:
    std::optional<int64_t> current_row() const override;
    void row_added(int64_t) override {}
    void current_deleted() override { m_current_deleted = true; }
    void row_updated(int64_t row_id) override;

  private:
    struct Position {
        int64_t row_id = 0;
        SqlValue key;  // the index key of the row (unused in row id order)
    };

    // The position queries of the current index, built when it is set. Each reads the row
    // it lands on with its position, so the row that becomes current costs no second query.
    struct Queries {
        std::string first, last, at_offset;
        std::string after, after_null, after_nulls_end;
        std::string before, before_null, before_nulls_end;
        std::string count_before, count_before_null, count_nulls;
        std::string at_row;
        std::string seek[5];  // =, >=, >, <=, <
    };

    bool keyed() const { return m_key_field >= 0; }
    void build_queries();
    // Runs a one-row position query; nothing when it finds no row.
    std::optional<Position> fetch(const std::string& sql,
                                  const std::vector<SqlValue>& parameters) const;
    int64_t count(const std::string& sql, const std::vector<SqlValue>& parameters) const;
    std::optional<Position> first() const;
    std::optional<Position> last() const;
    std::optional<Position> after(const Position& from) const;
    std::optional<Position> before(const Position& from) const;
    int64_t rank(const Position& at) const;
    std::optional<Position> position_of(int64_t row_id) const;
    // Makes the position current; with none, the record set is past the end (step > 0) or
    // before the start (step < 0), and at the other end too when the table is empty.
    void go(const std::optional<Position>& position, int step);
    bool past_end() const;
    bool before_start() const;
    bool table_empty() const;

    bool m_index_set = false;
    int m_key_field = -1;  // -1: row id order
    Queries m_queries;
    int m_off_row_step = 1;  // with no current row: +1 past the end, -1 before the start
    bool m_on_row = false;
    Position m_position;
    bool m_current_deleted = false;
    bool m_no_match = false;
    mutable int64_t m_count = -1;
    mutable uint64_t m_count_generation = 0;
};

}  // namespace tobrin::storage
