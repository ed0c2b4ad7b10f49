#include "platform/storage/row_scan.h"

#include <sqlite3.h>

#include <QStringDecoder>
#include <algorithm>
#include <optional>

#include "platform/engine_error.h"
#include "platform/storage/connection.h"
#include "platform/storage/database.h"
#include "platform/storage/dynaset.h"
#include "platform/storage/row_positions.h"
#include "platform/storage/schema.h"
#include "platform/storage/sql_compiler.h"
#include "platform/storage/transaction.h"
#include "platform/value_text.h"

namespace tobrin {

using storage::Connection;
using storage::RowPositions;
using storage::Statement;
using storage::StoredColumn;

namespace {

// Ids read per statement when rows are read by id: enough to make a statement's own cost
// small beside its rows', few enough that a chunk's texts stay small.
constexpr int chunk_rows = 256;

// A list of rows is walked rather than looked up when it holds at least one row in this many
// of its stretch of row ids.
constexpr int64_t dense_stretch = 4;

// Rows deleted one by one between two reports of the count.
constexpr int64_t deleted_per_report = 1024;

constexpr size_t no_text = size_t(-1);

}  // namespace

// Rows read by id a chunk at a time and handed out in the list's order: SQLite reads a
// chunk in its own order, so the chunk's rows are kept until their turn.
struct RowScan::Listed {
    Listed(RowPositions list, const std::string& select) : ids(std::move(list)) {
        // One statement text for every chunk: a short chunk repeats its last id.
        sql = select + " WHERE rowid IN (?1";
        for (int i = 2; i <= chunk_rows; ++i) sql += ", ?" + std::to_string(i);
        sql += ')';
    }

    RowPositions ids;
    std::string sql;
    int64_t next_index = 0;                         // the list index the next chunk starts at
    std::vector<int64_t> chunk;                     // the chunk's live ids in list order
    std::vector<int64_t> chunk_indexes;             // and their indexes in the list
    size_t handed = 0;                              // ids of the chunk handed out or passed over
    std::vector<std::pair<int64_t, size_t>> by_id;  // (id, row read), sorted
    std::vector<StoredColumn> columns;              // the rows read, their columns in turn
    std::vector<size_t> text_offsets;               // per column: its text in texts, or no_text
    std::string texts;                              // the chunk's texts back to back
    size_t current = 0;                             // the row read that is current
};

RowScan::RowScan(Database& db, const QString& table, const QStringList& fields)
    : m_connection(db.shared_connection()), m_table(m_connection->schema(table)) {
    select(fields);
    // The table is stored in row id order: SQLite walks it once, in that order.
    step_over(" ORDER BY rowid", {});
}

RowScan::RowScan(Database& db, const QString& table, const QStringList& fields,
                 std::vector<int64_t> ids)
    : m_connection(db.shared_connection()), m_table(m_connection->schema(table)) {
    select(fields);
    m_listed = std::make_unique<Listed>(
        RowPositions(std::make_shared<std::vector<int64_t>>(std::move(ids))), m_select);
}

namespace {

storage::Dynaset::RowsInOrder dynaset_rows(const Recordset& set) {
    const auto* dynaset = dynamic_cast<const storage::Dynaset*>(&set);
    if (!dynaset)
        throw EngineError(error_number::operation_not_supported,
                          QStringLiteral("テーブル型のレコードセットは一括して読めません。"));
    return dynaset->rows_in_order();
}

}  // namespace

RowScan::RowScan(const Recordset& set, const QStringList& fields, ScanWrites writes,
                 ScanOrder order) {
    storage::Dynaset::RowsInOrder rows = dynaset_rows(set);
    m_connection = std::move(rows.connection);
    m_table = std::move(rows.table);
    select(fields);
    if (order == ScanOrder::RowId && rows.span) {
        // The span ascending: a row's place is its turn, counted from the far end when the
        // set runs the other way (its ids read first, so that the count is exact).
        if (rows.descending) {
            auto ids = std::make_shared<std::vector<int64_t>>();
            Statement statement(*m_connection, "SELECT rowid FROM " + m_table->quoted +
                                                   " WHERE rowid <= ?1 ORDER BY rowid DESC");
            statement.bind(1, rows.span->last);
            while (statement.step()) ids->push_back(statement.column_int64(0));
            rows.ids = RowPositions(std::move(ids));
            rows.span.reset();
        }
    }
    if (!rows.span && order == ScanOrder::RowId) {
        RowPositions sorted = in_row_id_order(rows.ids);
        const int64_t count = sorted.size();
        // Rows that fill a good part of their stretch of the table are read by walking the
        // stretch, the rows between them passed over: cheaper than looking each one up.
        if (writes == ScanWrites::None && count > 0 &&
            (sorted.id(count - 1) - sorted.id(0)) / dense_stretch < count) {
            step_over(" WHERE rowid >= ?1 AND rowid <= ?2 ORDER BY rowid",
                      {sorted.id(0), sorted.id(count - 1)});
            m_wanted = std::make_unique<RowPositions>(std::move(sorted));
        } else {
            m_listed = std::make_unique<Listed>(std::move(sorted), m_select);
        }
    } else if (!rows.span) {
        m_listed = std::make_unique<Listed>(std::move(rows.ids), m_select);
    } else if (rows.span->count == 0) {
        m_listed = std::make_unique<Listed>(RowPositions(), m_select);
    } else if (writes == ScanWrites::HandedRows) {
        // The span's ids, so that its rows are read by id a chunk at a time.
        auto ids = std::make_shared<std::vector<int64_t>>();
        ids->reserve(static_cast<size_t>(rows.span->count));
        Statement statement(*m_connection,
                            "SELECT rowid FROM " + m_table->quoted +
                                (rows.descending ? " WHERE rowid <= ?1 ORDER BY rowid DESC"
                                                 : " WHERE rowid <= ?1 ORDER BY rowid"));
        statement.bind(1, rows.span->last);
        while (statement.step()) ids->push_back(statement.column_int64(0));
        m_listed = std::make_unique<Listed>(RowPositions(std::move(ids)), m_select);
    } else {
        // The ids the set would read for its span are the rows up to its last id as they
        // stand now: one statement walks them in the set's order.
        step_over(rows.descending ? " WHERE rowid <= ?1 ORDER BY rowid DESC"
                                  : " WHERE rowid <= ?1 ORDER BY rowid",
                  {rows.span->last});
    }
}

RowScan::~RowScan() = default;

RowPositions RowScan::in_row_id_order(const RowPositions& ids) {
    std::vector<std::pair<int64_t, int64_t>> by_id;  // (id, place in the set)
    by_id.reserve(static_cast<size_t>(ids.live_count()));
    for (int64_t index = ids.next_live(0), place = 0; index < ids.size();
         index = ids.next_live(index + 1), ++place)
        by_id.emplace_back(ids.id(index), place);
    auto sorted = std::make_shared<std::vector<int64_t>>();
    sorted->reserve(by_id.size());
    m_positions.reserve(by_id.size());
    if (by_id.empty()) return RowPositions(std::move(sorted));
    const auto [low, high] = std::minmax_element(by_id.begin(), by_id.end());
    const uint64_t stretch = uint64_t(high->first) - uint64_t(low->first) + 1;
    if (stretch / dense_stretch < by_id.size()) {
        // Ids close together (a table's): each place put at its id, read back in id order.
        std::vector<int64_t> place_at(stretch, -1);
        for (const auto& [id, place] : by_id) place_at[uint64_t(id) - uint64_t(low->first)] = place;
        for (uint64_t at = 0; at < stretch; ++at)
            if (place_at[at] >= 0) {
                sorted->push_back(low->first + int64_t(at));
                m_positions.push_back(place_at[at]);
            }
    } else {
        std::sort(by_id.begin(), by_id.end());
        for (const auto& [id, place] : by_id) {
            sorted->push_back(id);
            m_positions.push_back(place);
        }
    }
    return RowPositions(std::move(sorted));
}

void RowScan::select(const QStringList& fields) {
    m_select = "SELECT rowid";
    for (const QString& name : fields) {
        const int index = storage::require_field(*m_table, name);
        m_fields.push_back(index);
        m_select += ", " + m_table->quoted_fields[static_cast<size_t>(index)];
    }
    m_select += " FROM " + m_table->quoted;
}

void RowScan::step_over(const std::string& rest, const std::vector<storage::SqlValue>& parameters) {
    m_statement = std::make_unique<Statement>(*m_connection, m_select + rest);
    for (size_t i = 0; i < parameters.size(); ++i)
        m_statement->bind(static_cast<int>(i) + 1, parameters[i]);
}

bool RowScan::read_chunk() {
    Listed& l = *m_listed;
    l.chunk.clear();
    l.chunk_indexes.clear();
    l.handed = 0;
    l.by_id.clear();
    l.columns.clear();
    l.text_offsets.clear();
    l.texts.clear();
    int64_t index = l.ids.next_live(l.next_index);
    while (index < l.ids.size() && l.chunk.size() < size_t(chunk_rows)) {
        l.chunk.push_back(l.ids.id(index));
        l.chunk_indexes.push_back(index);
        index = l.ids.next_live(index + 1);
    }
    l.next_index = index;
    if (l.chunk.empty()) return false;

    Statement statement(*m_connection, l.sql);
    for (int i = 0; i < chunk_rows; ++i)
        statement.bind(i + 1, l.chunk[std::min(size_t(i), l.chunk.size() - 1)]);
    const int columns = static_cast<int>(m_fields.size());
    while (statement.step()) {
        l.by_id.emplace_back(statement.column_int64(0), l.by_id.size());
        for (int c = 0; c < columns; ++c) {
            const StoredColumn stored = storage::stored_column(statement.handle(), c + 1);
            l.text_offsets.push_back(stored.text ? l.texts.size() : no_text);
            if (stored.text) l.texts.append(stored.text, size_t(stored.bytes));
            l.columns.push_back(stored);
        }
    }
    // The texts' places are known once the buffer no longer grows.
    for (size_t i = 0; i < l.columns.size(); ++i)
        if (l.text_offsets[i] != no_text) l.columns[i].text = l.texts.data() + l.text_offsets[i];
    std::sort(l.by_id.begin(), l.by_id.end());
    return true;
}

bool RowScan::next() {
    if (m_statement) {
        while (m_statement->step()) {
            if (m_wanted && !at_wanted_row()) continue;
            ++m_handed;
            return true;
        }
        return false;
    }
    Listed& l = *m_listed;
    for (;;) {
        while (l.handed < l.chunk.size()) {
            const int64_t id = l.chunk[l.handed++];
            const auto found =
                std::lower_bound(l.by_id.begin(), l.by_id.end(), std::make_pair(id, size_t(0)));
            // An id without a row: deleted by another record set or program since.
            if (found == l.by_id.end() || found->first != id) continue;
            l.current = found->second;
            ++m_handed;
            return true;
        }
        if (!read_chunk()) return false;
    }
}

bool RowScan::at_wanted_row() {
    const int64_t id = m_statement->column_int64(0);
    while (m_wanted_at < m_wanted->size() && m_wanted->id(m_wanted_at) < id) ++m_wanted_at;
    return m_wanted_at < m_wanted->size() && m_wanted->id(m_wanted_at) == id;
}

int64_t RowScan::position() const {
    if (m_positions.empty()) return m_handed - 1;
    if (m_wanted) return m_positions[static_cast<size_t>(m_wanted_at)];
    return m_positions[static_cast<size_t>(m_listed->chunk_indexes[m_listed->handed - 1])];
}

int64_t RowScan::row_id() const {
    if (m_statement) return m_statement->column_int64(0);
    return m_listed->chunk[m_listed->handed - 1];
}

const FieldInfo& RowScan::field(int index) const {
    return m_table->fields[static_cast<size_t>(m_fields[static_cast<size_t>(index)])];
}

StoredColumn RowScan::stored(int index) const {
    if (m_statement) return storage::stored_column(m_statement->handle(), index + 1);
    return m_listed->columns[m_listed->current * m_fields.size() + static_cast<size_t>(index)];
}

Value RowScan::value(int index) const { return storage::read_stored(stored(index), field(index)); }

void RowScan::append_text(QString& out, int index) const {
    const StoredColumn column = stored(index);
    const FieldType type = field(index).type;
    if (column.type != SQLITE_TEXT || (type != FieldType::Text && type != FieldType::Memo)) {
        out += value_text(value(index));
        return;
    }
    // As QString::fromUtf8 decodes (a leading byte-order mark dropped); a text with a broken
    // sequence, which the two replace differently, or with a replacement character of its
    // own takes the common way.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const qsizetype at = out.size();
    out.resize(at + column.bytes);  // never more UTF-16 units than UTF-8 bytes
    const QChar* end =
        decoder.appendToBuffer(out.data() + at, QByteArrayView(column.text, column.bytes));
    out.truncate(end - out.constData());
    if (QStringView(out).sliced(at).contains(QChar::ReplacementCharacter)) {
        out.truncate(at);
        out += value_text(value(index));
    }
}

FieldWriter::FieldWriter(Database& db, const QString& table, const QString& field)
    : m_connection(db.shared_connection()), m_table(m_connection->schema(table)) {
    m_field = storage::require_field(*m_table, field);
    m_sql = "UPDATE " + m_table->quoted + " SET " +
            m_table->quoted_fields[static_cast<size_t>(m_field)] + " = ?1 WHERE rowid = ?2";
}

bool FieldWriter::write(int64_t row_id, const Value& value) {
    const FieldInfo& info = m_table->fields[static_cast<size_t>(m_field)];
    const storage::SqlValue stored =
        storage::to_storage(storage::convert_for_field(value, info), info);
    Statement statement(*m_connection, m_sql);
    statement.bind(1, stored);
    statement.bind(2, row_id);
    statement.step();
    m_connection->bump_generation();
    return sqlite3_changes(m_connection->db()) > 0;
}

int64_t delete_rows(const Recordset& set, const std::function<void(int64_t)>& deleted) {
    storage::Dynaset::RowsInOrder rows = dynaset_rows(set);
    Connection& c = *rows.connection;
    const std::string& table = rows.table->quoted;
    std::optional<Transaction> own;
    if (sqlite3_get_autocommit(c.db()) != 0) own.emplace(rows.connection, OnExit::Rollback);
    int64_t count = 0;
    if (rows.span) {
        if (rows.span->count > 0) {
            // The write lock is held: no row comes in between. With none beyond the span's
            // last id the span is the whole table.
            int64_t last = 0;
            {
                Statement statement(c, "SELECT max(rowid) FROM " + table);
                if (statement.step()) last = statement.column_int64(0);
            }
            const bool whole = last <= rows.span->last;
            Statement statement(
                c, whole ? "DELETE FROM " + table : "DELETE FROM " + table + " WHERE rowid <= ?1");
            if (!whole) statement.bind(1, rows.span->last);
            statement.step();
            c.bump_generation();
            count = sqlite3_changes64(c.db());
        }
    } else {
        // In row id order SQLite walks the table once instead of seeking all over it.
        std::vector<int64_t> ids;
        ids.reserve(static_cast<size_t>(rows.ids.live_count()));
        for (int64_t i = rows.ids.next_live(0); i < rows.ids.size(); i = rows.ids.next_live(i + 1))
            ids.push_back(rows.ids.id(i));
        std::sort(ids.begin(), ids.end());
        const std::string sql = "DELETE FROM " + table + " WHERE rowid = ?1";
        for (size_t i = 0; i < ids.size(); ++i) {
            Statement statement(c, sql);
            statement.bind(1, ids[i]);
            statement.step();
            c.bump_generation();
            count += sqlite3_changes64(c.db());
            if (deleted && (i + 1) % deleted_per_report == 0) deleted(count);
        }
    }
    if (own) own->commit();
    if (deleted) deleted(count);
    return count;
}

}  // namespace tobrin
