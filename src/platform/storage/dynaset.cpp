/*
 * Implements Dynaset, a record set over the rows of one table that pass its criteria, in its
 * order. prepare_query only compiles criteria and order to SQL; the first use runs ensure_loaded,
 * which holds either the table's count and end ids (whole table in row id order) or the list of
 * matching ids, shared through the connection's read cache keyed by SQL, parameters and file
 * state. Navigation moves m_index over that list, loading each row and marking rows that have gone
 * as deleted. Any operation needing arbitrary positions first calls read_ids to turn a span into a
 * full list. m_index -1 with m_bof, or size() with m_eof, stand for the places before and after
 * the rows.
 */
#include "platform/storage/dynaset.h"

#include <algorithm>
#include <bit>

#include "platform/engine_error.h"
#include "platform/storage/connection.h"
#include "platform/storage/folded_order.h"
#include "platform/storage/schema.h"
#include "platform/storage/sql_compiler.h"
#include "platform/storage/sqlite_error.h"

namespace tobrin::storage {

namespace {

EngineError not_on_dynaset() {
    return EngineError(error_number::operation_not_supported,
                       QStringLiteral("ダイナセットではインデックスとシークは使えません。"));
}

}  // namespace

Dynaset::Dynaset(std::shared_ptr<Connection> connection, std::shared_ptr<const TableSchema> table,
                 QStringList criteria, QString order)
    : RecordsetBase(std::move(connection), std::move(table)),
      m_criteria(std::move(criteria)),
      m_order(std::move(order)) {
    // Only compiles the query; no row or id is read until ensure_loaded.
    prepare_query();
}

CompiledSql dynaset_query(const TableSchema& table, const QStringList& criteria,
                          const std::string& also_select) {
    // rowid is always the first column, so column 0 of every result row is the id; also_select
    // adds a column after it, used for folded text ordering.
    CompiledSql query{
        "SELECT rowid" + (also_select.empty() ? "" : ", " + also_select) + " FROM " + table.quoted,
        {}};
    for (qsizetype i = 0; i < criteria.size(); ++i) {
        CompiledSql compiled = compile_criteria(criteria[i], table);
        // Criteria are compiled one by one and joined with AND, their parameters appended in
        // criterion order: {"a = 1", "b = 2"} gives SELECT rowid FROM t WHERE <a> AND <b>.
        query.sql += i == 0 ? " WHERE " : " AND ";
        query.sql += compiled.sql;
        query.parameters.insert(query.parameters.end(), compiled.parameters.begin(),
                                compiled.parameters.end());
    }
    return query;
}

std::string row_id_order_key(const std::string& sql, bool descending) {
    // The ids are kept sorted: the two directions of one query are two entries.
    return descending ? sql + " -- descending" : sql;
}

void Dynaset::prepare_query() {
    // Called for its check of the connection alone, as in the other methods that ignore its
    // result, before any state changes.
    connection();
    discard_edit();
    const TableSchema& t = table();
    CompiledSql query = dynaset_query(t, m_criteria);
    const std::vector<SortKey> keys = parse_sort(m_order);
    // In row id order SQLite would walk the table itself, reading every message; without
    // an order it reads the ids from the smallest index that holds them, and putting them
    // in order here is much cheaper than reading the table.
    m_by_row_id = row_id_order(keys, t);
    m_folded = folded_text_order(keys, t);
    // For a folded text order, a second query also selects that field so the ids can be put in
    // folded order here; read_in_order uses it only for the set's own query.
    if (m_folded) m_folded_sql = dynaset_query(t, m_criteria, t.quoted_fields[m_folded->field]).sql;
    // Only an order other than row id order is handed to SQLite.
    if (!m_by_row_id) query.sql += " ORDER BY " + compile_order(keys, t);
    m_sql = std::move(query.sql);
    m_parameters = std::move(query.parameters);
    m_no_match = false;
    // Forgetting the rows makes the next use read them again under the new query, which is how
    // requery works.
    m_rows = Unread();
}

namespace {

// Row ids are unique: when they lie close together a bitmap puts them in order in one
// pass, where a comparison sort of a million ids takes several times longer.
void sort_row_ids(std::vector<int64_t>& ids, bool descending) {
    // Returning here on empty input keeps minmax_element from being dereferenced with no elements.
    if (ids.empty()) return;
    const auto [low, high] = std::minmax_element(ids.begin(), ids.end());
    const int64_t first = *low;
    // Computed unsigned so the difference of far-apart ids cannot overflow.
    const uint64_t span = uint64_t(*high) - uint64_t(first) + 1;
    // The bitmap is used when it costs at most about one 64-bit word per id: {12, 10, 11} has span
    // 3, needs one word, and reads back 10, 11, 12; a million ids over a span of 100 million need
    // 1.56 million words, so they are compared and sorted instead.
    if (span / 64 <= ids.size()) {
        std::vector<uint64_t> bits((span + 63) / 64, 0);
        for (int64_t id : ids) {
            const uint64_t at = uint64_t(id) - uint64_t(first);
            bits[at / 64] |= uint64_t(1) << (at % 64);
        }
        size_t n = 0;
        for (size_t word = 0; word < bits.size(); ++word)
            for (uint64_t w = bits[word]; w != 0; w &= w - 1)
                ids[n++] = first + int64_t(word * 64 + std::countr_zero(w));
    } else if (!std::is_sorted(ids.begin(), ids.end())) {
        std::sort(ids.begin(), ids.end());
    }
    if (descending) std::reverse(ids.begin(), ids.end());
}

}  // namespace

std::shared_ptr<std::vector<int64_t>> Dynaset::query_ids(
    const std::string& sql, const std::vector<SqlValue>& parameters) const {
    Connection& c = connection();
    const FileState state = c.file_state();
    // Row id order keys carry the direction because the ids are stored sorted; other orders come
    // from SQL and are keyed by the SQL alone.
    const std::string key = m_by_row_id ? row_id_order_key(sql, *m_by_row_id) : sql;
    // A hit under the same file state returns the shared vector without running the query.
    if (auto shared = c.read_cache().ids(key, parameters, state)) return shared;
    auto ids = std::make_shared<std::vector<int64_t>>(read_in_order(sql, parameters));
    // More than an eighth spare is given back, since the cache may hold the vector long: size 800
    // with capacity 1024 exceeds 900 and shrinks.
    if (ids->capacity() > ids->size() + ids->size() / 8) ids->shrink_to_fit();
    c.read_cache().keep_ids(key, parameters, state, ids);
    return ids;
}

std::vector<int64_t> Dynaset::read_in_order(const std::string& sql,
                                            const std::vector<SqlValue>& parameters) const {
    Connection& c = connection();
    // The folded query serves only the set's own SQL, not read_ids' row id query; when
    // ids_in_folded_order yields nothing, the plain query below runs instead.
    if (m_folded && sql == m_sql) {
        Statement statement(c, m_folded_sql);
        statement.bind_all(parameters);
        if (auto ordered = ids_in_folded_order(statement, m_folded->descending))
            return std::move(*ordered);
    }
    std::vector<int64_t> ids;
    Statement statement(c, sql);
    statement.bind_all(parameters);
    while (statement.step()) ids.push_back(statement.column_int64(0));
    // Only row id order is sorted here; any other order already came from the ORDER BY.
    if (m_by_row_id) sort_row_ids(ids, *m_by_row_id);
    return ids;
}

namespace {

// Count first, then each end by its own LIMIT 1 query; an empty table returns with first and last
// left unset.
RowIdSpan read_span(Connection& c, const std::string& table) {
    RowIdSpan span;
    {
        Statement statement(c, "SELECT count(*) FROM " + table);
        statement.step();
        span.count = statement.column_int64(0);
    }
    if (span.count == 0) return span;
    {
        Statement statement(c, "SELECT rowid FROM " + table + " ORDER BY rowid LIMIT 1");
        if (statement.step()) span.first = statement.column_int64(0);
    }
    Statement statement(c, "SELECT rowid FROM " + table + " ORDER BY rowid DESC LIMIT 1");
    if (statement.step()) span.last = statement.column_int64(0);
    return span;
}

}  // namespace

// The ids are read when the set is first used rather than when it is opened, as the old
// engine filled its dynasets: a base set that only serves to open others never reads them.
void Dynaset::ensure_loaded() const {
    // Rows stay Unread only until first use, or after prepare_query.
    if (!std::holds_alternative<Unread>(m_rows)) return;
    Connection& c = connection();
    int64_t count = 0;
    // No criteria and row id order: the set is the whole table, whose size and ends are
    // known without its ids.
    if (m_criteria.isEmpty() && m_by_row_id) {
        const FileState state = c.file_state();
        // The span is cached per quoted table name and file state, so sets over the same whole
        // table share one reading.
        std::optional<RowIdSpan> taken = c.read_cache().span(table().quoted, state);
        if (!taken) {
            taken = read_span(c, table().quoted);
            c.read_cache().keep_span(table().quoted, state, *taken);
        }
        m_rows = TableSpan{*taken};
        count = taken->count;
    } else {
        RowPositions rows(query_ids(m_sql, m_parameters));
        count = rows.size();
        m_rows = IdList{std::move(rows)};
    }
    // An empty set puts both flags up with index -1; otherwise the position is the first row.
    m_index = count > 0 ? 0 : -1;
    m_bof = m_eof = count == 0;
}

// Turns a span into the full id list, keeping the position; a set that already holds a list is
// left as it is.
void Dynaset::read_ids() const {
    ensure_loaded();
    const RowIdSpan* spanned = span();
    if (!spanned) return;
    const RowIdSpan taken = *spanned;
    // In span mode m_index is only ever -1, 0 or count - 1, so being on the last row is the one
    // case that needs its index moved in the list.
    const bool at_last = taken.count > 0 && m_index == taken.count - 1 && !m_bof && !m_eof;
    // Limited to rowid <= the span's last id, so rows added after the span was taken stay out, and
    // query_ids sorts the ids in the set's direction.
    m_rows = IdList{RowPositions(
        query_ids("SELECT rowid FROM " + table().quoted + " WHERE rowid <= ?1", {taken.last}))};
    const RowPositions& rows = ids();
    if (m_eof)
        m_index = rows.size();
    else if (m_bof)
        m_index = -1;
    else if (at_last)
        m_index = rows.size() - 1;
    // Every row has gone since the span was taken, so the set is now empty.
    if (rows.size() == 0) {
        m_index = -1;
        m_bof = m_eof = true;
    }
}

const RowIdSpan* Dynaset::span() const {
    const auto* spanned = std::get_if<TableSpan>(&m_rows);
    return spanned ? &spanned->span : nullptr;
}

int64_t Dynaset::span_end(const RowIdSpan& span, bool last) const {
    const bool descending = m_by_row_id.value_or(false);
    // Last differs from descending: in descending order the first position is span.last and the
    // last is span.first.
    return last != descending ? span.last : span.first;
}

void Dynaset::ready() const {
    connection();
    ensure_loaded();
}

Dynaset::RowsInOrder Dynaset::rows_in_order() const {
    ready();
    RowsInOrder rows;
    rows.connection = shared_connection();
    rows.table = shared_table();
    if (const RowIdSpan* spanned = span()) {
        rows.span = *spanned;
        rows.descending = m_by_row_id.value_or(false);
    } else {
        rows.ids = ids();
    }
    return rows;
}

void Dynaset::add_new() {
    // Read first, or the new row would be read with the others and appended again.
    ready();
    read_ids();
    RecordsetBase::add_new();
}

void Dynaset::delete_current() {
    // Read first, so that the deleted row keeps its place among the others.
    ready();
    read_ids();
    RecordsetBase::delete_current();
}

std::optional<int64_t> Dynaset::current_row() const {
    ensure_loaded();
    if (m_bof || m_eof || m_index < 0) return std::nullopt;
    // In span mode any index above 0 is the last position: count 5 after move_last gives index 4
    // and span_end picks the last end.
    if (const RowIdSpan* spanned = span()) return span_end(*spanned, m_index > 0);
    const RowPositions& rows = ids();
    // Marked rows keep their index but have no current record.
    if (m_index >= rows.size() || rows.is_deleted(m_index)) return std::nullopt;
    return rows.id(m_index);
}

// add_new and delete_current have read the ids.
void Dynaset::row_added(int64_t row_id) { ids().append(row_id); }

// Marked rather than removed, so the indexes of the other rows stay valid.
void Dynaset::current_deleted() { ids().mark_deleted(m_index); }

void Dynaset::set_past_end(int step) {
    const RowPositions& rows = ids();
    // With no live rows both flags go up, whichever way the move went.
    if (rows.live_count() == 0) {
        m_index = -1;
        m_bof = m_eof = true;
    } else if (step > 0) {
        m_index = rows.size();
        m_eof = true;
        m_bof = false;
    } else {
        m_index = -1;
        m_bof = true;
        m_eof = false;
    }
}

void Dynaset::land(int64_t index, int step) {
    RowPositions& rows = ids();
    // Skips marked rows and marks any row that no longer loads, until a row loads or the index
    // leaves the list.
    while (index >= 0 && index < rows.size()) {
        if (!rows.is_deleted(index)) {
            if (load_row(rows.id(index))) {
                m_index = index;
                m_bof = m_eof = false;
                return;
            }
            // Deleted by another record set or program since the opening.
            rows.mark_deleted(index);
        }
        index = step > 0 ? rows.next_live(index + 1) : rows.previous_live(index - 1);
    }
    set_past_end(step);
}

bool Dynaset::eof() const {
    ready();
    return m_eof;
}

bool Dynaset::bof() const {
    ready();
    return m_bof;
}

void Dynaset::move_first() {
    ready();
    discard_edit();
    if (const RowIdSpan* spanned = span()) {
        // An empty table has no first row to move to.
        if (spanned->count == 0) throw EngineError(error_number::no_current_record);
        if (load_row(span_end(*spanned, false))) {
            m_index = 0;
            m_bof = m_eof = false;
            return;
        }
        read_ids();  // deleted since: the next one in order
    }
    if (ids().live_count() == 0) throw EngineError(error_number::no_current_record);
    land(ids().next_live(0), 1);
}

void Dynaset::move_last() {
    ready();
    discard_edit();
    if (const RowIdSpan* spanned = span()) {
        if (spanned->count == 0) throw EngineError(error_number::no_current_record);
        if (load_row(span_end(*spanned, true))) {
            m_index = spanned->count - 1;
            m_bof = m_eof = false;
            return;
        }
        read_ids();
    }
    const RowPositions& rows = ids();
    if (rows.live_count() == 0) throw EngineError(error_number::no_current_record);
    land(rows.previous_live(rows.size() - 1), -1);
}

void Dynaset::move_next() {
    ready();
    read_ids();
    discard_edit();
    if (m_eof) throw EngineError(error_number::no_current_record);
    // From before the start the next row is the first live one.
    land(ids().next_live(m_bof ? 0 : m_index + 1), 1);
}

void Dynaset::move_previous() {
    ready();
    read_ids();
    discard_edit();
    if (m_bof) throw EngineError(error_number::no_current_record);
    const RowPositions& rows = ids();
    land(rows.previous_live(m_eof ? rows.size() - 1 : m_index - 1), -1);
}

void Dynaset::move(int64_t rows, std::optional<Bookmark> start) {
    ready();
    read_ids();
    discard_edit();
    const RowPositions& positions = ids();
    int64_t base_index;
    if (start) {
        // m_index is passed to find as the place to start looking for the bookmark.
        base_index = positions.find(*start, m_index);
        if (base_index < 0) throw EngineError(error_number::invalid_bookmark);
    } else {
        if (m_bof || m_eof || m_index < 0) throw EngineError(error_number::no_current_record);
        base_index = m_index;
    }
    const bool base_live = !positions.is_deleted(base_index);
    if (!base_live && rows == 0) throw EngineError(error_number::no_current_record);
    // From a deleted row, one step forward reaches the live row that followed it.
    int64_t target = positions.rank(base_index);
    // rank counts live rows, so a deleted base needs one step less to reach the row after it.
    if (!base_live && rows > 0) target -= 1;
    // Saturates on overflow, so a huge move ends past the end instead of wrapping around.
    if (__builtin_add_overflow(target, rows, &target)) target = rows > 0 ? INT64_MAX : INT64_MIN;
    // Moving past either end sets BOF or EOF instead of throwing.
    if (target < 0)
        set_past_end(-1);
    else if (target >= positions.live_count())
        set_past_end(1);
    else
        land(positions.select(target), rows >= 0 ? 1 : -1);
}

int64_t Dynaset::absolute_position() const {
    ready();
    if (!current_row()) return -1;
    // In span mode the index is already the position; in a list, rank counts live rows so marked
    // rows are skipped.
    return span() ? m_index : ids().rank(m_index);
}

void Dynaset::set_absolute_position(int64_t position) {
    ready();
    read_ids();
    discard_edit();
    const int64_t index = ids().select(position);
    if (index < 0) throw EngineError(error_number::invalid_argument);
    land(index, 1);
}

int64_t Dynaset::record_count() const {
    ready();
    const RowIdSpan* spanned = span();
    return spanned ? spanned->count : ids().live_count();
}

Bookmark Dynaset::bookmark() const {
    ready();
    const std::optional<int64_t> row = current_row();
    if (!row) throw EngineError(error_number::no_current_record);
    return *row;
}

void Dynaset::set_bookmark(Bookmark bookmark) {
    ready();
    read_ids();
    discard_edit();
    RowPositions& rows = ids();
    const int64_t index = rows.find(bookmark, m_index);
    if (index < 0) throw EngineError(error_number::invalid_bookmark);
    // A row gone since the list was read is marked, so it is not offered again.
    if (rows.is_deleted(index) || !load_row(bookmark)) {
        rows.mark_deleted(index);
        throw EngineError(error_number::no_current_record,
                          QStringLiteral("レコードは既に削除されています。"));
    }
    m_index = index;
    m_bof = m_eof = false;
}

void Dynaset::set_filter(const QString& criteria) {
    connection();
    // Filter and sort only shape record sets opened from this one; this set's own rows stay as
    // they are.
    m_filter = criteria;
}

void Dynaset::set_sort(const QString& order) {
    connection();
    m_sort = order;
}

std::unique_ptr<Recordset> Dynaset::open_recordset() const {
    connection();
    QStringList criteria = m_criteria;
    // The filter becomes one more criterion, while a sort replaces the order entirely.
    if (!m_filter.trimmed().isEmpty()) criteria << m_filter;
    const QString order = m_sort.trimmed().isEmpty() ? m_order : m_sort;
    return std::make_unique<Dynaset>(shared_connection(), shared_table(), criteria, order);
}

void Dynaset::requery() { prepare_query(); }

bool Dynaset::find(const QString& criteria, int64_t from, int step) {
    Connection& c = connection();
    read_ids();
    discard_edit();
    const CompiledSql compiled = compile_criteria(criteria, table());
    std::vector<int64_t> matches;
    {
        // No ORDER BY: it could make SQLite give up an index that serves the criteria.
        Statement statement(c, "SELECT rowid FROM " + table().quoted + " WHERE " + compiled.sql);
        statement.bind_all(compiled.parameters);
        while (statement.step()) matches.push_back(statement.column_int64(0));
    }
    // Sorted for binary_search; the walk below follows the set's own order, so the first match in
    // that order wins.
    std::sort(matches.begin(), matches.end());
    RowPositions& rows = ids();
    int64_t i = step > 0 ? rows.next_live(from) : rows.previous_live(from);
    while (!matches.empty() && i >= 0 && i < rows.size()) {
        const int64_t id = rows.id(i);
        if (std::binary_search(matches.begin(), matches.end(), id)) {
            if (load_row(id)) {
                m_index = i;
                m_bof = m_eof = false;
                m_no_match = false;
                return true;
            }
            rows.mark_deleted(i);
        }
        i = step > 0 ? rows.next_live(i + 1) : rows.previous_live(i - 1);
    }
    // No match leaves the current record where it was.
    m_no_match = true;
    return false;
}

bool Dynaset::find_first(const QString& criteria) {
    ready();
    read_ids();
    return find(criteria, 0, 1);
}

bool Dynaset::find_last(const QString& criteria) {
    ready();
    read_ids();
    // Searches backward from the last index.
    return find(criteria, ids().size() - 1, -1);
}

bool Dynaset::find_next(const QString& criteria) {
    ready();
    read_ids();
    // From EOF the search starts at size() and so finds nothing.
    return find(criteria, m_bof ? 0 : (m_eof ? ids().size() : m_index + 1), 1);
}

bool Dynaset::find_previous(const QString& criteria) {
    ready();
    read_ids();
    return find(criteria, m_eof ? ids().size() - 1 : (m_bof ? -1 : m_index - 1), -1);
}

bool Dynaset::no_match() const {
    connection();
    return m_no_match;
}

// Index selection and seeking belong to table record sets and always fail on a dynaset.
void Dynaset::set_index(const QString&) { throw not_on_dynaset(); }

void Dynaset::seek(const QString&, const Value&) { throw not_on_dynaset(); }

}  // namespace tobrin::storage
