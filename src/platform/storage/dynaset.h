#pragma once
// A dynaset: the row ids that passed its criteria, in its order. Its criteria and order
// are checked when it is opened or requeried; the ids are read when it is first used
// (as the old engine filled its dynasets), and from then on they stay as they were read.
// Fields are read by row id when a row becomes current. Rows added through it are
// appended at the end until the next requery; deleted rows are skipped.
// A set of a whole table in row id order knows its size and ends without its ids: they
// are read only when a position other than the first or the last is needed, so the
// first or last of a million messages is shown without reading a million ids.
#include <QStringList>
#include <variant>

#include "platform/storage/read_cache.h"
#include "platform/storage/recordset_base.h"
#include "platform/storage/row_positions.h"
#include "platform/storage/sql_compiler.h"
#include "platform/storage/sql_value.h"

namespace tobrin::storage {

// The query of a dynaset's row ids under its criteria, without an order; `also_select`, when
// given, is a second column after the row id.
CompiledSql dynaset_query(const TableSchema& table, const QStringList& criteria,
                          const std::string& also_select = {});
// The key under which the read cache keeps the ids of such a query in row id order.
std::string row_id_order_key(const std::string& sql, bool descending);

class Dynaset : public RecordsetBase {
  public:
    // criteria: filter texts that all must hold; order: a sort text ("" = table order).
    Dynaset(std::shared_ptr<Connection> connection, std::shared_ptr<const TableSchema> table,
            QStringList criteria, QString order);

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

    QString filter() const override { return m_filter; }
    void set_filter(const QString& criteria) override;
    QString sort() const override { return m_sort; }
    void set_sort(const QString& order) override;
    std::unique_ptr<Recordset> open_recordset() const override;
    void requery() override;
    bool find_first(const QString& criteria) override;
    bool find_next(const QString& criteria) override;
    bool find_last(const QString& criteria) override;
    bool find_previous(const QString& criteria) override;
    bool no_match() const override;

    void add_new() override;
    void delete_current() override;

    void set_index(const QString& index_name) override;
    void seek(const QString& comparison, const Value& key) override;

    // The rows from the first to the last as move_next visits them, for a reader that reads
    // them in bulk without moving the set: while the set is a span, the span and its
    // direction (its ids are not read); otherwise the ids, rows deleted through the set
    // marked. Rows deleted by others since are for the reader to pass over.
    struct RowsInOrder {
        std::shared_ptr<Connection> connection;
        std::shared_ptr<const TableSchema> table;
        std::optional<RowIdSpan> span;  // the table's rows up to span->last, in row id order
        bool descending = false;        // the span's direction
        RowPositions ids;               // without a span
    };
    RowsInOrder rows_in_order() const;

    // Bytes held for the row ids (for the benchmarks).
    size_t key_memory_bytes() const {
        read_ids();
        return ids().memory_bytes();
    }

  protected:
    std::optional<int64_t> current_row() const override;
    void row_added(int64_t row_id) override;
    void current_deleted() override;

  private:
    // What the set holds of its rows. Unread: nothing yet, they are read when the set is
    // first used. TableSpan: the set is the whole table in row id order, known by its size
    // and ends without its ids. IdList: the ids themselves.
    struct Unread {};
    struct TableSpan {
        RowIdSpan span;
    };
    struct IdList {
        RowPositions rows;
    };

    // Compiles the criteria and order (errors surface here, at opening and requery) and
    // forgets the rows; ensure_loaded reads them when the set is first used.
    void prepare_query();
    void ensure_loaded() const;
    void ready() const;  // the connection checked and the rows loaded
    // The ids themselves, for everything but the size and the two ends: a span becomes the
    // rows it covered when it was taken (up to its last id), rows deleted since left out.
    void read_ids() const;
    // The ids a query gives, in this set's order; shared with another set that read the
    // same query while the file has not changed since.
    std::shared_ptr<std::vector<int64_t>> query_ids(const std::string& sql,
                                                    const std::vector<SqlValue>& parameters) const;
    // The ids of the query read and put in this set's order.
    std::vector<int64_t> read_in_order(const std::string& sql,
                                       const std::vector<SqlValue>& parameters) const;
    // The span while the set is one; null otherwise.
    const RowIdSpan* span() const;
    // The ids; only once read_ids has run.
    RowPositions& ids() const { return std::get<IdList>(m_rows).rows; }
    // The first or last row id of the span in this order.
    int64_t span_end(const RowIdSpan& span, bool last) const;

    // Makes the first existing row from index on (in the direction step) current; rows
    // found deleted on the way are marked. Past either end sets eof or bof.
    void land(int64_t index, int step);
    void set_past_end(int step);
    bool find(const QString& criteria, int64_t from, int step);

    QStringList m_criteria;
    QString m_order;
    QString m_filter;
    QString m_sort;
    std::string m_sql;
    std::vector<SqlValue> m_parameters;
    std::optional<bool> m_by_row_id;  // row id order (descending?), sorted after reading
    // An order by one text field: its ids and texts read without ORDER BY (m_folded_sql) and
    // put in order by ids_in_folded_order; m_sql stays the same order in SQL.
    std::optional<FoldedTextOrder> m_folded;
    std::string m_folded_sql;
    mutable std::variant<Unread, TableSpan, IdList> m_rows;
    // The cursor: an index into the rows (the position in a span), or before the first
    // (bof) or past the last (eof); both with no rows.
    mutable int64_t m_index = -1;
    mutable bool m_bof = true;
    mutable bool m_eof = true;
    bool m_no_match = false;
};

}  // namespace tobrin::storage
