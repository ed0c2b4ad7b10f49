/*
 * Walks every row of one table as a table-type record set, holding the current row as a (row id,
 * key) pair and finding each neighbour with a one-row SQL query rather than an open cursor.
 * build_queries writes all queries for the chosen order: row id alone, or one index key field with
 * the row id breaking ties. Movement methods obtain a position through first, last, after, before
 * or position_of, each of which runs fetch, and hand the result to go, which records either the
 * row or the side the record set fell off. Rank and offset queries serve long moves and absolute
 * positions. record_count is cached against the connection's generation.
 */
#include "platform/storage/table_recordset.h"

#include "platform/engine_error.h"
#include "platform/storage/connection.h"
#include "platform/storage/schema.h"
#include "platform/storage/sqlite_error.h"
#include "platform/storage/value_conversion.h"

namespace tobrin::storage {

namespace {

// Shared by the filter, sort, find, requery and open_recordset overrides below, which this kind of
// record set rejects outright.
EngineError not_on_table() {
    return EngineError(error_number::operation_not_supported,
                       QStringLiteral("テーブル型のレコードセットではこの操作はできません。"));
}

// Steps of a move that are walked one by one; longer moves count their way instead.
constexpr int64_t walk_limit = 32;

}  // namespace

// Queries must exist before go(first(), 1) runs m_queries.first; m_key_field starts at -1, so the
// initial order is row id. An empty table leaves the record set off row with m_off_row_step at +1.
TableRecordset::TableRecordset(std::shared_ptr<Connection> connection,
                               std::shared_ptr<const TableSchema> table)
    : RecordsetBase(std::move(connection), std::move(table)) {
    build_queries();
    go(first(), 1);
}

void TableRecordset::build_queries() {
    const std::string& t = table().quoted;
    // k is rowid in row id order, and the seek queries below use k in both orders, so a seek with
    // no keyed index compares row ids.
    const std::string k = keyed() ? table().quoted_fields[m_key_field] : std::string("rowid");
    // Column 0 is the row id and column 1 the key (NULL when unkeyed); fetch reads these two and
    // passes the row's own fields from column 2 on.
    const std::string select = "SELECT rowid, " + (keyed() ? k : std::string("NULL")) + ", " +
                               row_select_list() + " FROM " + t;
    // Every position query sorts by key, then row id, in one direction, so rows with equal keys
    // are totally ordered and LIMIT 1 picks exactly the neighbour.
    const auto position = [&](const std::string& where, bool descending) {
        const char* direction = descending ? " DESC" : " ASC";
        std::string sql = select;
        if (!where.empty()) sql += " WHERE " + where;
        sql += " ORDER BY ";
        if (keyed()) sql += k + direction + ", ";
        return sql + "rowid" + direction + " LIMIT 1";
    };
    // Callers always pass a non-empty condition, since the WHERE is written unconditionally.
    const auto count = [&](const std::string& where) {
        return "SELECT count(*) FROM " + t + " WHERE " + where;
    };
    Queries& q = m_queries;
    q.first = position({}, false);
    q.last = position({}, true);
    // The offset counts rows in the same order as first, so OFFSET 0 is the first row and OFFSET n
    // the row whose rank is n.
    q.at_offset = q.first + " OFFSET ?1";
    // Looks a row up by row id whatever the order. It serves bookmarks and refreshes the key of a
    // row that already exists.
    q.at_row = select + " WHERE rowid = ?1";
    // Rows with a Null key come first in an index; the comparison of row values leaves them
    // out, so they are walked by row id on their own.
    if (keyed()) {
        // ?1 is the key and ?2 the row id, compared as a row value, so equal keys continue by row
        // id.
        q.after = position("(" + k + ", rowid) > (?1, ?2)", false);
        q.after_null = position(k + " IS NULL AND rowid > ?1", false);
        // Reached when the Null block is used up: the first non-null row follows it.
        q.after_nulls_end = position(k + " IS NOT NULL", false);
        // A Null-keyed row never satisfies this comparison, so from the first non-null row it
        // finds nothing and before() falls back to before_nulls_end.
        q.before = position("(" + k + ", rowid) < (?1, ?2)", true);
        q.before_null = position(k + " IS NULL AND rowid < ?1", true);
        q.before_nulls_end = position(k + " IS NULL", true);
        // Together with count_nulls this gives the rank of a non-null position, because every
        // Null-keyed row sorts ahead of it.
        q.count_before = count("(" + k + ", rowid) < (?1, ?2)");
        q.count_before_null = count(k + " IS NULL AND rowid < ?1");
        q.count_nulls = count(k + " IS NULL");
    } else {
        q.after = position("rowid > ?1", false);
        q.before = position("rowid < ?1", true);
        q.count_before = count("rowid < ?1");
    }
    // Seeking backwards finds the last row in index order that satisfies the comparison.
    const char* operators[] = {" = ?1", " >= ?1", " > ?1", " <= ?1", " < ?1"};
    // Operators 0 to 2 sort ascending and 3 to 4 descending, in the order seek() searches.
    // Example: seek("<", 10) runs k < 10 ORDER BY k DESC, rowid DESC LIMIT 1, the greatest key
    // below 10. A Null key never satisfies these comparisons, so a seek never lands on a
    // Null-keyed row.
    for (int i = 0; i < 5; ++i) q.seek[i] = position(k + operators[i], i >= 3);
}

// Parameters bind in order to ?1 and ?2, and only the first result row is read. In row id order
// the key stays default, because column 1 is NULL.
std::optional<TableRecordset::Position> TableRecordset::fetch(
    const std::string& sql, const std::vector<SqlValue>& parameters) const {
    Statement statement(connection(), sql);
    statement.bind_all(parameters);
    if (!statement.step()) return std::nullopt;
    Position position;
    position.row_id = statement.column_int64(0);
    if (keyed()) position.key = statement.column_value(1);
    cache_row(position.row_id, statement.handle(), 2);
    return position;
}

// The result of step() is not tested: count(*) always yields exactly one row.
int64_t TableRecordset::count(const std::string& sql,
                              const std::vector<SqlValue>& parameters) const {
    Statement statement(connection(), sql);
    statement.bind_all(parameters);
    statement.step();
    return statement.column_int64(0);
}

std::optional<TableRecordset::Position> TableRecordset::first() const {
    return fetch(m_queries.first, {});
}

std::optional<TableRecordset::Position> TableRecordset::last() const {
    return fetch(m_queries.last, {});
}

// In keyed order the Null block comes first. From a Null key the walk stays in that block by row
// id and, once it runs out, moves to the first non-null row. Example: keys Null (rowid 3), Null
// (5), 'A' (2): after (Null, 5) finds nothing in after_null, then after_nulls_end gives 'A' at row
// id 2.
std::optional<TableRecordset::Position> TableRecordset::after(const Position& from) const {
    if (!keyed()) return fetch(m_queries.after, {from.row_id});
    if (is_null(from.key)) {
        if (auto next = fetch(m_queries.after_null, {from.row_id})) return next;
        return fetch(m_queries.after_nulls_end, {});
    }
    return fetch(m_queries.after, {from.key, from.row_id});
}

// From a Null key only the rest of the Null block lies behind. From a non-null key with no earlier
// non-null row, the previous row is the last of the Null block, the one with the highest row id.
std::optional<TableRecordset::Position> TableRecordset::before(const Position& from) const {
    if (!keyed()) return fetch(m_queries.before, {from.row_id});
    if (is_null(from.key)) return fetch(m_queries.before_null, {from.row_id});
    if (auto previous = fetch(m_queries.before, {from.key, from.row_id})) return previous;
    return fetch(m_queries.before_nulls_end, {});
}

// Zero-based place in the current order, counted as the rows ahead of the position. Example: three
// Null keys plus two non-null rows before ('C', 9) gives 3 + 2 = 5. A deleted position still ranks
// where it would sit.
int64_t TableRecordset::rank(const Position& at) const {
    if (!keyed()) return count(m_queries.count_before, {at.row_id});
    if (is_null(at.key)) return count(m_queries.count_before_null, {at.row_id});
    return count(m_queries.count_nulls, {}) + count(m_queries.count_before, {at.key, at.row_id});
}

std::optional<TableRecordset::Position> TableRecordset::position_of(int64_t row_id) const {
    return fetch(m_queries.at_row, {row_id});
}

// Any landing is on a live row or on none, so the deleted flag always clears. When off row,
// m_position keeps the last row, but callers read it only while m_on_row holds.
void TableRecordset::go(const std::optional<Position>& position, int step) {
    m_current_deleted = false;
    m_on_row = position.has_value();
    if (position) {
        m_position = *position;
        return;
    }
    // Whether the other end is reached too (an empty table) is asked only when needed: a
    // seek that finds nothing costs one query, not two.
    m_off_row_step = step > 0 ? 1 : -1;
}

// Runs a query each time; past_end and before_start call it only when off row toward the other
// side.
bool TableRecordset::table_empty() const { return !first(); }

// Off row with step -1 counts as past the end only when the table has no rows, so an empty table
// reports both eof and bof.
bool TableRecordset::past_end() const {
    if (m_on_row) return false;
    return m_off_row_step > 0 || table_empty();
}

bool TableRecordset::before_start() const {
    if (m_on_row) return false;
    return m_off_row_step < 0 || table_empty();
}

std::optional<int64_t> TableRecordset::current_row() const {
    if (!m_on_row || m_current_deleted) return std::nullopt;
    return m_position.row_id;
}

// connection() is called for its effect alone, its result unused; most public methods here open
// the same way.
bool TableRecordset::eof() const {
    connection();
    return past_end();
}

bool TableRecordset::bof() const {
    connection();
    return before_start();
}

// On an empty table the throw comes before go, so the previous position is kept.
void TableRecordset::move_first() {
    discard_edit();
    const auto position = first();
    if (!position) throw EngineError(error_number::no_current_record);
    go(position, 1);
}

void TableRecordset::move_last() {
    discard_edit();
    const auto position = last();
    if (!position) throw EngineError(error_number::no_current_record);
    go(position, -1);
}

// From before the start the next row is the first row. From a deleted current row, after() uses
// its stored key and row id and reaches the row that followed it.
void TableRecordset::move_next() {
    connection();
    discard_edit();
    if (past_end()) throw EngineError(error_number::no_current_record);
    go(m_on_row ? after(m_position) : first(), 1);
}

void TableRecordset::move_previous() {
    connection();
    discard_edit();
    if (before_start()) throw EngineError(error_number::no_current_record);
    go(m_on_row ? before(m_position) : last(), -1);
}

// rows counts from the bookmarked row when start is given, else from the current row, and may be
// negative.
void TableRecordset::move(int64_t rows, std::optional<Bookmark> start) {
    connection();
    discard_edit();
    Position base;
    bool base_exists = true;
    if (start) {
        const auto position = position_of(*start);
        if (!position) throw EngineError(error_number::invalid_bookmark);
        base = *position;
    } else {
        if (!m_on_row) throw EngineError(error_number::no_current_record);
        base = m_position;
        // The base is gone if this record set deleted it or if its row id no longer exists in the
        // table, which position_of reveals by returning nothing.
        base_exists = !m_current_deleted && position_of(base.row_id).has_value();
    }
    // Zero rows re-reads the base row; a base that no longer exists leaves nothing to stay on.
    if (rows == 0) {
        if (!base_exists) throw EngineError(error_number::no_current_record);
        go(base, 1);
        return;
    }
    // Short moves step neighbour by neighbour, which also works from a deleted base. Running off
    // an end stops early and leaves the record set off row on that side. Example: rows = -3 from
    // the second row succeeds once and fails the second time, so go marks before the start.
    if (rows > -walk_limit && rows < walk_limit) {
        std::optional<Position> at = base;
        for (int64_t i = 0; at && i < (rows > 0 ? rows : -rows); ++i)
            at = rows > 0 ? after(*at) : before(*at);
        go(at, rows > 0 ? 1 : -1);
        return;
    }
    // From a deleted row, one step forward reaches the row that followed it.
    int64_t target = rank(base) - (base_exists || rows < 0 ? 0 : 1);
    // Saturating keeps the sum in range, and the checks below then put the record set off row on
    // the matching side.
    if (__builtin_add_overflow(target, rows, &target)) target = rows > 0 ? INT64_MAX : INT64_MIN;
    if (target < 0) {
        go(std::nullopt, -1);
    } else if (target >= record_count()) {
        go(std::nullopt, 1);
    } else {
        // If the offset finds no row, for instance after a change the cached count missed, go
        // marks past the end.
        go(fetch(m_queries.at_offset, {target}), 1);
    }
}

// Returns -1 with no current row or a deleted one. Otherwise returns the zero-based rank, on the
// same scale set_absolute_position accepts.
int64_t TableRecordset::absolute_position() const {
    connection();
    if (!current_row()) return -1;
    return rank(m_position);
}

// Valid positions run from 0 to record_count() - 1; any other value throws before the position
// changes.
void TableRecordset::set_absolute_position(int64_t position) {
    connection();
    discard_edit();
    if (position < 0 || position >= record_count())
        throw EngineError(error_number::invalid_argument);
    go(fetch(m_queries.at_offset, {position}), 1);
}

// m_count of -1 means never read. The count is reread whenever the connection's generation differs
// from the one it was read under, a generation that Transaction::end and Savepoint::rollback bump.
int64_t TableRecordset::record_count() const {
    Connection& c = connection();
    if (m_count < 0 || m_count_generation != c.generation()) {
        Statement statement(c, "SELECT count(*) FROM " + table().quoted);
        statement.step();
        m_count = statement.column_int64(0);
        m_count_generation = c.generation();
    }
    return m_count;
}

// A bookmark is the row id itself, so it stays usable after set_index changes the order.
Bookmark TableRecordset::bookmark() const {
    connection();
    const std::optional<int64_t> row = current_row();
    if (!row) throw EngineError(error_number::no_current_record);
    return *row;
}

// position_of looks the row up by row id, so this works in any order. The fetched key becomes the
// one later after and before calls start from.
void TableRecordset::set_bookmark(Bookmark bookmark) {
    connection();
    discard_edit();
    const auto position = position_of(bookmark);
    if (!position) throw EngineError(error_number::invalid_bookmark);
    go(position, 1);
}

void TableRecordset::row_updated(int64_t row_id) {
    // An edited key moves the row within the index; the position follows it.
    if (m_on_row && row_id == m_position.row_id)
        if (const auto position = position_of(row_id)) m_position = *position;
}

QString TableRecordset::filter() const { throw not_on_table(); }
void TableRecordset::set_filter(const QString&) { throw not_on_table(); }
QString TableRecordset::sort() const { throw not_on_table(); }
void TableRecordset::set_sort(const QString&) { throw not_on_table(); }
std::unique_ptr<Recordset> TableRecordset::open_recordset() const { throw not_on_table(); }
void TableRecordset::requery() { throw not_on_table(); }
bool TableRecordset::find_first(const QString&) { throw not_on_table(); }
bool TableRecordset::find_next(const QString&) { throw not_on_table(); }
bool TableRecordset::find_last(const QString&) { throw not_on_table(); }
bool TableRecordset::find_previous(const QString&) { throw not_on_table(); }

// Only seek sets this and only set_index clears it; other moves leave it as it was.
bool TableRecordset::no_match() const {
    connection();
    return m_no_match;
}

// Names match case-insensitively after trimming, and only single-field indexes are accepted. An
// index on the row id field maps to row id order, as an empty name does. Any non-empty name still
// sets m_index_set, so seek is allowed and compares row ids.
void TableRecordset::set_index(const QString& index_name) {
    Connection& c = connection();
    discard_edit();
    const QString name = index_name.trimmed();
    int key_field = -1;
    if (!name.isEmpty()) {
        const std::vector<IndexInfo> indexes = read_indexes(c, table());
        const IndexInfo* found = nullptr;
        for (const IndexInfo& index : indexes)
            if (index.name.compare(name, Qt::CaseInsensitive) == 0) {
                found = &index;
                break;
            }
        if (!found)
            throw EngineError(
                error_number::no_such_item,
                QStringLiteral("インデックス '%1' はこのテーブルにありません。").arg(index_name));
        if (found->fields.size() != 1)
            throw EngineError(error_number::operation_not_supported,
                              QStringLiteral("複数のフィールドのインデックス '%1' は使えません。")
                                  .arg(index_name));
        key_field = table().find_field(found->fields.first());
        if (key_field == table().rowid_field) key_field = -1;
    }
    // These fields change only after every check has passed, so a failing call keeps the old order
    // and queries.
    m_key_field = key_field;
    m_index_set = !name.isEmpty();
    // The queries must be rebuilt before go(first(), 1) reads the new order.
    build_queries();
    m_no_match = false;
    go(first(), 1);
}

// The key is turned into its stored form by seek_key, using the key field's info, or a Long named
// rowid in row id order. The comparison text is then mapped by index onto the five queries
// build_queries wrote. Example: ">=" gives which = 1 and runs seek[1], ascending from the key.
void TableRecordset::seek(const QString& comparison, const Value& key) {
    connection();
    discard_edit();
    if (!m_index_set)
        throw EngineError(error_number::operation_not_supported,
                          QStringLiteral("インデックスが設定されていないため、シークできません。"));
    FieldInfo key_info;
    if (keyed()) {
        key_info = table().fields[m_key_field];
    } else {
        key_info.name = QStringLiteral("rowid");
        key_info.type = FieldType::Long;
    }
    const SqlValue stored_key = seek_key(key, key_info);
    static const char* const operators[] = {"=", ">=", ">", "<=", "<"};
    const QString op = comparison.trimmed();
    int which = 0;
    while (which < 5 && op != QLatin1String(operators[which])) ++which;
    if (which == 5)
        throw EngineError(error_number::invalid_argument,
                          QStringLiteral("シークの比較 '%1' は使えません。").arg(comparison));
    const auto position = fetch(m_queries.seek[which], {stored_key});
    // A failed seek leaves the record set past the end, because step is +1 even for < and <=.
    m_no_match = !position;
    go(position, 1);
}

}  // namespace tobrin::storage
