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

    bool keyed() const { return m_key_field >= 0; }
    std::string select_list() const;
    std::string order(bool descending) const;
    // Runs a one-row position query; nothing when it finds no row.
    std::optional<Position> fetch(const std::string& where, const std::vector<SqlValue>& parameters,
                                  bool descending, int64_t offset = 0) const;
    std::optional<Position> first() const;
    std::optional<Position> last() const;
    std::optional<Position> after(const Position& from) const;
    std::optional<Position> before(const Position& from) const;
    int64_t rank(const Position& at) const;
    std::optional<Position> position_of(int64_t row_id) const;
    // Makes the position current; nothing sets eof (step > 0) or bof (step < 0).
    void go(const std::optional<Position>& position, int step);

    bool m_index_set = false;
    int m_key_field = -1;  // -1: row id order
    bool m_bof = true;
    bool m_eof = true;
    bool m_on_row = false;
    Position m_position;
    bool m_current_deleted = false;
    bool m_no_match = false;
    mutable int64_t m_count = -1;
    mutable uint64_t m_count_generation = 0;
};

}  // namespace tobrin::storage
