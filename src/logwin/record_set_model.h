#pragma once
// The data sheet's table over the displayed set: one row per record in the set's order,
// one column per field. Rows are read from the record set only when the view asks for
// them, a block at a time, and kept in a small cache that evicts the block used least
// recently; the row count is the set's own, exact count. Reading moves the record set's
// cursor and puts it back, so the navigation control's current record stays where it is.
#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <vector>

#include "platform/storage/field_info.h"

namespace tobrin {

class Recordset;

class RecordSetModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    static constexpr int block_rows = 64;
    static constexpr int default_cache_blocks = 8;

    // fields: the columns in order; each column's caption is its field's name.
    explicit RecordSetModel(QStringList fields, QObject* parent = nullptr,
                            int cache_blocks = default_cache_blocks);

    // The record set shown (null for none); the model is reset. The caller keeps it alive
    // until it gives another one.
    void set_recordset(Recordset* recordset);
    Recordset* recordset() const { return m_recordset; }
    // The set's rows may have changed (a record edited elsewhere, a row added or deleted):
    // cached rows are dropped and the view redraws; a changed count resets the model.
    void refresh();

    const QStringList& fields() const { return m_fields; }
    // A locked column takes no edits.
    void set_column_locked(int column, bool locked);
    bool is_column_locked(int column) const;

    // The bookmark (row id) of the record at row; -1 when there is none.
    int64_t bookmark_at(int row) const;

    // Rows read from the record set so far, and rows the cache holds now (at most
    // cache_capacity()).
    int64_t rows_read() const { return m_rows_read; }
    int cached_rows() const;
    int cache_capacity() const { return m_cache_blocks * block_rows; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Writes the text into the record with Edit and Update; a long text is a body, stored
    // with CR LF line ends. Text equal to the value writes nothing. A value the engine
    // refuses leaves the record as it was and is reported through write_refused.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

  signals:
    // The record at row was changed through the model.
    void row_written(int row);
    // text was refused for field of the record at row: the engine's number and description.
    void write_refused(int row, const QString& field, const QString& text, int number,
                       const QString& description);

  private:
    struct Block {
        int first = 0;                  // row of the block's first record
        std::vector<QStringList> rows;  // display texts by row, then column
        uint64_t used = 0;              // last use, for eviction
    };

    enum class ReadResult {
        Complete,
        Unavailable,  // the set cannot be moved now: an edit pending, its record deleted
        Shifted,      // rows vanished under the model: positions no longer match
    };

    const Block* block_for(int row) const;
    ReadResult read_block(int first, Block& block) const;
    int count_rows() const;

    QStringList m_fields;
    int m_cache_blocks;
    Recordset* m_recordset = nullptr;
    int m_row_count = 0;
    QVector<bool> m_locked;
    mutable std::vector<Block> m_cache;
    mutable uint64_t m_clock = 0;
    mutable int64_t m_rows_read = 0;
};

// A field's value as a cell shows it: dates in the general date form, yes/no as
// True/False, Null as "". Long text is shown on one line and cut (full in the editor).
QString cell_text(const Value& value, bool long_text);

}  // namespace tobrin
