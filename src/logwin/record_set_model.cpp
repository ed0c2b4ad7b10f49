#include "logwin/record_set_model.h"

#include <algorithm>
#include <climits>

#include "logwin/body_line_ends.h"
#include "platform/engine_error.h"
#include "platform/storage/recordset.h"
#include "platform/value_text.h"

namespace tobrin {

namespace {

// Characters of a long text shown in its cell; the editor gets all of it.
constexpr int long_text_shown = 256;

// Remembers where a record set stands and puts it back when it goes out of scope. A set
// with an edit pending, or whose current record was deleted, cannot be moved without
// losing that state: usable() is then false and nothing may move it.
class CursorKeeper {
  public:
    explicit CursorKeeper(Recordset& recordset) : m_recordset(recordset) {
        if (recordset.edit_mode() != EditMode::None) return;
        m_position = recordset.absolute_position();
        if (m_position < 0) {
            m_bof = recordset.bof();
            m_eof = recordset.eof();
            if (!m_bof && !m_eof) return;
        }
        m_usable = true;
    }
    ~CursorKeeper() {
        if (!m_usable) return;
        try {
            if (m_position >= 0)
                m_recordset.set_absolute_position(m_position);
            else if (m_recordset.record_count() == 0)
                return;
            else if (m_bof && !m_eof) {
                m_recordset.move_first();
                m_recordset.move_previous();
            } else if (m_eof && !m_bof) {
                m_recordset.move_last();
                m_recordset.move_next();
            }
        } catch (const EngineError&) {
            // A set that cannot be moved back has lost its records; its owner sees that.
        }
    }
    CursorKeeper(const CursorKeeper&) = delete;
    CursorKeeper& operator=(const CursorKeeper&) = delete;

    bool usable() const { return m_usable; }

  private:
    Recordset& m_recordset;
    int64_t m_position = -1;
    bool m_bof = false;
    bool m_eof = false;
    bool m_usable = false;
};

bool is_long_text(const Recordset& recordset, const QString& field) {
    try {
        return recordset.field(field).type == FieldType::Memo;
    } catch (const EngineError&) {
        return false;
    }
}

}  // namespace

QString cell_text(const Value& value, bool long_text) {
    QString text = value_text(value);
    if (!long_text) return text;
    if (text.size() > long_text_shown) text.truncate(long_text_shown);
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QChar(u'\r'), QChar(u' '));
    text.replace(QChar(u'\n'), QChar(u' '));
    return text;
}

RecordSetModel::RecordSetModel(QStringList fields, QObject* parent, int cache_blocks)
    : QAbstractTableModel(parent),
      m_fields(std::move(fields)),
      m_cache_blocks(std::max(1, cache_blocks)),
      m_locked(m_fields.size(), false) {
    // Blocks are replaced in place, so pointers to them stay valid while data() runs.
    m_cache.reserve(m_cache_blocks);
}

void RecordSetModel::set_recordset(Recordset* recordset) {
    beginResetModel();
    m_recordset = recordset;
    m_cache.clear();
    m_row_count = count_rows();
    endResetModel();
}

int RecordSetModel::count_rows() const {
    if (!m_recordset) return 0;
    try {
        return static_cast<int>(std::min<int64_t>(m_recordset->record_count(), INT_MAX));
    } catch (const EngineError&) {
        return 0;
    }
}

void RecordSetModel::refresh() {
    if (!m_recordset) return;
    const int count = count_rows();
    if (count != m_row_count) {
        beginResetModel();
        m_cache.clear();
        m_row_count = count;
        endResetModel();
        return;
    }
    m_cache.clear();
    if (m_row_count > 0)
        emit dataChanged(index(0, 0), index(m_row_count - 1, columnCount() - 1),
                         {Qt::DisplayRole, Qt::EditRole});
}

void RecordSetModel::set_column_locked(int column, bool locked) {
    if (column >= 0 && column < m_locked.size()) m_locked[column] = locked;
}

bool RecordSetModel::is_column_locked(int column) const {
    return column >= 0 && column < m_locked.size() && m_locked[column];
}

int RecordSetModel::cached_rows() const {
    int rows = 0;
    for (const Block& block : m_cache) rows += static_cast<int>(block.rows.size());
    return rows;
}

int64_t RecordSetModel::bookmark_at(int row) const {
    if (!m_recordset || row < 0 || row >= m_row_count) return -1;
    try {
        CursorKeeper keeper(*m_recordset);
        if (!keeper.usable()) return -1;
        m_recordset->set_absolute_position(row);
        return m_recordset->bookmark();
    } catch (const EngineError&) {
        return -1;
    }
}

int RecordSetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_row_count;
}

int RecordSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_fields.size());
}

RecordSetModel::ReadResult RecordSetModel::read_block(int first, Block& block) const {
    Recordset& rs = *m_recordset;
    const int last = std::min(first + block_rows, m_row_count);
    std::vector<bool> long_text;
    for (const QString& field : m_fields) long_text.push_back(is_long_text(rs, field));
    try {
        CursorKeeper keeper(rs);
        if (!keeper.usable()) return ReadResult::Unavailable;
        rs.set_absolute_position(first);
        for (int row = first; row < last; ++row) {
            // Rows deleted meanwhile by other record sets shift the positions: stop there.
            if (rs.eof() || rs.absolute_position() != row) break;
            QStringList texts;
            texts.reserve(m_fields.size());
            for (qsizetype column = 0; column < m_fields.size(); ++column) {
                try {
                    texts << cell_text(rs.value(m_fields[column]), long_text[column]);
                } catch (const EngineError&) {
                    texts << QString();  // a field this set does not have
                }
            }
            ++m_rows_read;
            block.rows.push_back(std::move(texts));
            rs.move_next();
        }
    } catch (const EngineError&) {
    }
    return static_cast<int>(block.rows.size()) == last - first ? ReadResult::Complete
                                                               : ReadResult::Shifted;
}

const RecordSetModel::Block* RecordSetModel::block_for(int row) const {
    const int first = row / block_rows * block_rows;
    for (Block& block : m_cache) {
        if (block.first == first) {
            block.used = ++m_clock;
            return &block;
        }
    }
    Block fresh;
    fresh.first = first;
    switch (read_block(first, fresh)) {
        case ReadResult::Complete:
            break;
        case ReadResult::Unavailable:
            // Shown blank until the owner refreshes the model after the edit.
            return nullptr;
        case ReadResult::Shifted:
            // The set lost rows under the model: once control returns, the model takes
            // the new count (a reset, so this cannot repeat for the same count).
            if (count_rows() != m_row_count)
                QMetaObject::invokeMethod(const_cast<RecordSetModel*>(this),
                                          &RecordSetModel::refresh, Qt::QueuedConnection);
            return nullptr;
    }
    fresh.used = ++m_clock;
    if (static_cast<int>(m_cache.size()) < m_cache_blocks) {
        m_cache.push_back(std::move(fresh));
        return &m_cache.back();
    }
    auto oldest = std::min_element(m_cache.begin(), m_cache.end(),
                                   [](const Block& a, const Block& b) { return a.used < b.used; });
    *oldest = std::move(fresh);
    return &*oldest;
}

QVariant RecordSetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !m_recordset || index.row() >= m_row_count) return QVariant();
    const int row = index.row();
    const int column = index.column();
    if (role == Qt::DisplayRole) {
        const Block* block = block_for(row);
        if (!block) return QString();
        return block->rows[row - block->first].value(column);
    }
    if (role == Qt::EditRole) {
        // The editor gets the whole value, long texts included, as the record holds it now.
        try {
            CursorKeeper keeper(*m_recordset);
            if (!keeper.usable()) return QVariant();
            m_recordset->set_absolute_position(row);
            ++m_rows_read;
            return cell_text(m_recordset->value(m_fields[column]), false);
        } catch (const EngineError&) {
            return QVariant();
        }
    }
    return QVariant();
}

QVariant RecordSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return m_fields.value(section);
    return QVariant();
}

Qt::ItemFlags RecordSetModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (m_recordset && !is_column_locked(index.column())) flags |= Qt::ItemIsEditable;
    return flags;
}

bool RecordSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || !m_recordset || index.row() >= m_row_count ||
        is_column_locked(index.column()))
        return false;
    const int row = index.row();
    const QString field = m_fields[index.column()];
    const QString text = value.toString();
    Recordset& rs = *m_recordset;
    bool changed = false;
    bool failed = false;
    EngineError refused(0, QString());
    try {
        CursorKeeper keeper(rs);
        if (!keeper.usable())
            throw EngineError(error_number::no_current_record,
                              QStringLiteral("別の編集が終わっていないため書き込めません。"));
        try {
            rs.set_absolute_position(row);
            const QString stored = cell_text(rs.value(field), false);
            // A long text is a body: the editor gives single line breaks, stored as CR LF.
            const bool body = is_long_text(rs, field);
            const bool unchanged = body ? shown_body(text) == shown_body(stored) : text == stored;
            if (!unchanged) {
                rs.edit();
                rs.set_value(field, body ? stored_body(text) : text);
                rs.update();
                changed = true;
            }
        } catch (const EngineError&) {
            // Nothing half-written stays in the set's edit buffer.
            try {
                if (rs.edit_mode() != EditMode::None) rs.cancel_update();
            } catch (const EngineError&) {
            }
            throw;
        }
    } catch (const EngineError& error) {
        failed = true;
        refused = error;
    }
    // Signals only once the set stands where it stood: their receivers may move it.
    if (failed) {
        emit write_refused(row, field, text, refused.number(), refused.description());
        return false;
    }
    if (changed) {
        const int first = row / block_rows * block_rows;
        std::erase_if(m_cache, [first](const Block& block) { return block.first == first; });
        emit dataChanged(this->index(row, 0), this->index(row, columnCount() - 1));
        emit row_written(row);
    }
    return true;
}

}  // namespace tobrin
