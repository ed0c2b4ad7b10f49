/*
 * Keeps a contentless FTS5 index of a table's text fields up to date from plain SQL triggers.
 * create() lays down every object in one transaction, starting in the Building state with nothing
 * indexed. build_step() then indexes rows in row id order and moves the state table's built mark
 * forward, until the mark becomes all_rows. Meanwhile, and after that, the triggers queue each
 * insert, change and delete. catch_up_step() deletes the old values from the index and writes the
 * current ones. state() reads which objects exist, the stored version and the built mark.
 */
#include "platform/storage/fulltext_index.h"

#include <limits>

#include "platform/storage/bigram_tokenizer.h"
#include "platform/storage/connection.h"
#include "platform/storage/database.h"
#include "platform/storage/schema.h"
#include "platform/storage/transaction.h"

namespace tobrin {

using storage::Connection;
using storage::quote_identifier;
using storage::SqlValue;
using storage::Statement;

namespace {

// Raised whenever what the index stores or how it folds changes: an older index is rebuilt.
constexpr int64_t index_version = 1;
// The built mark once every row is indexed: it is above any row id, so each queued row counts as
// within the build's reach.
constexpr int64_t all_rows = std::numeric_limits<int64_t>::max();

// Rows the in-memory part of the index gathers before it writes them out: a build then
// writes few, large pieces instead of merging many small ones.
constexpr int64_t index_memory_bytes = 64 << 20;

// The suffixes of everything the index adds to the file, after the table's name.
constexpr const char* fulltext_suffix = "_索引";
constexpr const char* queue_suffix = "_索引待ち";
constexpr const char* queue_index_suffix = "_索引待ち_ID";
constexpr const char* state_suffix = "_索引状態";
constexpr const char* insert_trigger_suffix = "_索引_追加";
constexpr const char* update_trigger_suffix = "_索引_更新";
constexpr const char* delete_trigger_suffix = "_索引_削除";
constexpr const char* flag_index_suffix = "_索引_印";

// state() counts these eight objects. Every other suffix begins with fulltext_suffix, so a prefix
// or substring test on that one suffix finds them all.
constexpr const char* all_suffixes[] = {
    fulltext_suffix,       queue_suffix,          queue_index_suffix,    state_suffix,
    insert_trigger_suffix, update_trigger_suffix, delete_trigger_suffix, flag_index_suffix};

// The FTS5 query of a phrase: the text between double quotes, inner ones doubled.
QString phrase_query(const QString& folded) {
    QString quoted = folded;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Reads column 0 of every row until the statement is done.
std::vector<int64_t> read_ids(Statement& statement) {
    std::vector<int64_t> ids;
    while (statement.step()) ids.push_back(statement.column_int64(0));
    return ids;
}

}  // namespace

// A substring test rather than an equality test, so the FTS5 table's own tables, which carry
// further suffixes, match as well.
bool is_fulltext_index_table(const QString& name) {
    // The FTS5 table, its own tables (_data, _idx, …), the queue and the state.
    return name.contains(QString::fromUtf8(fulltext_suffix));
}

FulltextIndex::FulltextIndex(Database& db, FulltextLayout layout)
    : m_db(db), m_layout(std::move(layout)) {}

std::string FulltextIndex::name(const char* suffix) const {
    return quote_identifier(m_layout.table + QString::fromUtf8(suffix));
}

// With none of the eight objects the state is Absent, and with some but not all it is Broken (for
// instance, a tool dropped the triggers). Only when all are present are the state row's version
// and built mark read.
IndexState FulltextIndex::state() const {
    Connection& c = *m_db.shared_connection();
    int found = 0;
    for (const char* suffix : all_suffixes) {
        Statement exists(c, "SELECT count(*) FROM sqlite_master WHERE name = ?1");
        exists.bind(1, m_layout.table + QString::fromUtf8(suffix));
        exists.step();
        found += exists.column_int64(0) > 0 ? 1 : 0;
    }
    if (found == 0) return IndexState::Absent;
    if (found < int(std::size(all_suffixes))) return IndexState::Broken;
    Statement read(c, "SELECT \"版\", \"作成済み\" FROM " + name(state_suffix));
    // A missing state row or a different version also counts as Broken.
    if (!read.step() || read.column_int64(0) != index_version) return IndexState::Broken;
    return read.column_int64(1) == all_rows ? IndexState::Ready : IndexState::Building;
}

// For the fields a and b, columns becomes ", a, b" (substr(2) drops the leading ", "), old_values
// becomes ", old.a, old.b", and changed becomes " OR old.a IS NOT new.a OR old.b IS NOT new.b".
void FulltextIndex::create() {
    Connection& c = *m_db.shared_connection();
    const std::string table = quote_identifier(m_layout.table);
    std::string columns, old_values, changed;
    for (const QString& field : m_layout.fields) {
        const std::string f = quote_identifier(field);
        columns += ", " + f;
        old_values += ", old." + f;
        changed += " OR old." + f + " IS NOT new." + f;
    }
    const std::string queue = name(queue_suffix);
    Transaction transaction(m_db, OnExit::Rollback);
    // content='' keeps no copy of the text. Removing a row from such an index needs the exact
    // values it was given, which is why the queue stores the old values.
    c.exec("CREATE VIRTUAL TABLE " + name(fulltext_suffix) + " USING fts5(" + columns.substr(2) +
           ", content='', columnsize=0, detail=full, tokenize='" + storage::bigram_tokenizer +
           "')");
    // FTS5's special insert form, with the table's own name as the column, sets a configuration
    // option rather than adding a row.
    c.exec("INSERT INTO " + name(fulltext_suffix) + "(" + name(fulltext_suffix) +
           ", rank) VALUES('hashsize', " + std::to_string(index_memory_bytes) + ")");
    // "旧" = 1: the row held the values that follow, which the index has to forget.
    c.exec("CREATE TABLE " + queue + " (\"ID\" INTEGER, \"旧\" INTEGER NOT NULL DEFAULT 0" +
           columns + ")");
    // catch_up_step's range scans and deletes by ID use this index.
    c.exec("CREATE INDEX " + name(queue_index_suffix) + " ON " + queue + " (\"ID\")");
    c.exec("CREATE TABLE " + name(state_suffix) +
           " (\"版\" INTEGER NOT NULL, \"作成済み\" INTEGER NOT NULL)");
    // Version index_version, built mark 0: no row is indexed yet.
    c.exec("INSERT INTO " + name(state_suffix) + " VALUES (" + std::to_string(index_version) +
           ", 0)");
    c.exec("CREATE TRIGGER " + name(insert_trigger_suffix) + " AFTER INSERT ON " + table +
           " BEGIN INSERT INTO " + queue + " (\"ID\") VALUES (new.rowid); END");
    // A change that leaves the indexed values as they were (a row stored whole after only
    // its flag changed) queues nothing.
    c.exec("CREATE TRIGGER " + name(update_trigger_suffix) + " AFTER UPDATE ON " + table +
           " WHEN old.rowid IS NOT new.rowid" + changed + " BEGIN INSERT INTO " + queue +
           " (\"ID\", \"旧\"" + columns + ") VALUES (old.rowid, 1" + old_values +
           "); INSERT INTO " + queue + " (\"ID\") VALUES (new.rowid); END");
    // Deleting a row queues only its old values; index_row later finds no row and adds nothing.
    c.exec("CREATE TRIGGER " + name(delete_trigger_suffix) + " AFTER DELETE ON " + table +
           " BEGIN INSERT INTO " + queue + " (\"ID\", \"旧\"" + columns + ") VALUES (old.rowid, 1" +
           old_values + "); END");
    const std::string flag = quote_identifier(m_layout.flag_field);
    // This is a partial index over just the set rows. flagged_rows names it with INDEXED BY, so a
    // query that cannot use it fails instead of scanning the table.
    c.exec("CREATE INDEX " + name(flag_index_suffix) + " ON " + table + " (" + flag + ") WHERE " +
           flag + " IS NOT 0");
    transaction.commit();
    c.forget_schema();
}

// Every drop uses IF EXISTS, so a Broken index with parts missing can still be removed completely.
void FulltextIndex::remove() {
    Connection& c = *m_db.shared_connection();
    Transaction transaction(m_db, OnExit::Rollback);
    for (const char* trigger :
         {insert_trigger_suffix, update_trigger_suffix, delete_trigger_suffix})
        c.exec("DROP TRIGGER IF EXISTS " + name(trigger));
    for (const char* index : {queue_index_suffix, flag_index_suffix})
        c.exec("DROP INDEX IF EXISTS " + name(index));
    for (const char* table : {fulltext_suffix, queue_suffix, state_suffix})
        c.exec("DROP TABLE IF EXISTS " + name(table));
    transaction.commit();
    c.forget_schema();
}

// Returns 0 when the state row is missing.
int64_t FulltextIndex::indexed_up_to() const {
    Statement read(*m_db.shared_connection(), "SELECT \"作成済み\" FROM " + name(state_suffix));
    return read.step() ? read.column_int64(0) : 0;
}

void FulltextIndex::set_indexed_up_to(int64_t row) {
    Statement write(*m_db.shared_connection(),
                    "UPDATE " + name(state_suffix) + " SET \"作成済み\" = ?1");
    write.bind(1, row);
    write.step();
}

// last_row is 0 for an empty table.
IndexProgress FulltextIndex::progress() const {
    Statement last(*m_db.shared_connection(),
                   "SELECT ifnull(max(rowid), 0) FROM " + quote_identifier(m_layout.table));
    last.step();
    return {indexed_up_to(), last.column_int64(0)};
}

// Writes the row's current values under its row id. A row that no longer exists selects nothing,
// so nothing is written.
void FulltextIndex::index_row(int64_t row) {
    std::string columns;
    for (const QString& field : m_layout.fields) columns += ", " + quote_identifier(field);
    Statement insert(*m_db.shared_connection(), "INSERT INTO " + name(fulltext_suffix) + " (rowid" +
                                                    columns + ") SELECT rowid" + columns +
                                                    " FROM " + quote_identifier(m_layout.table) +
                                                    " WHERE rowid = ?1");
    insert.bind(1, row);
    insert.step();
}

// The mark is read again inside the transaction because another connection may have finished the
// build in between. For row ids 1..2500 and rows = 1000, the calls give to = 1000, 2000 and 2500.
// The next call finds no row after 2500, sets all_rows and returns false.
bool FulltextIndex::build_step(int64_t rows) {
    Connection& c = *m_db.shared_connection();
    const std::string table = quote_identifier(m_layout.table);
    // Looked at before the transaction: an idle upkeep takes no write lock.
    if (indexed_up_to() == all_rows) return false;
    Transaction transaction(m_db, OnExit::Rollback);
    const int64_t from = indexed_up_to();
    if (from == all_rows) return false;
    Statement end(c, "SELECT max(rowid) FROM (SELECT rowid FROM " + table +
                         " WHERE rowid > ?1 ORDER BY rowid LIMIT ?2)");
    end.bind(1, from);
    end.bind(2, rows);
    end.step();
    if (end.column_is_null(0)) {
        set_indexed_up_to(all_rows);
        transaction.commit();
        return false;
    }
    const int64_t to = end.column_int64(0);
    // The rows are indexed as they stand now: what the queue says of them is past.
    Statement forget(c,
                     "DELETE FROM " + name(queue_suffix) + " WHERE \"ID\" > ?1 AND \"ID\" <= ?2");
    forget.bind(1, from);
    forget.bind(2, to);
    forget.step();
    std::string columns;
    for (const QString& field : m_layout.fields) columns += ", " + quote_identifier(field);
    Statement insert(c, "INSERT INTO " + name(fulltext_suffix) + " (rowid" + columns +
                            ") SELECT rowid" + columns + " FROM " + table +
                            " WHERE rowid > ?1 AND rowid <= ?2");
    insert.bind(1, from);
    insert.bind(2, to);
    insert.step();
    set_indexed_up_to(to);
    transaction.commit();
    return true;
}

// For queued IDs 3, 3, 7 and 9 with rows = 2, the distinct first two are 3 and 7, so to = 7 and
// row 9 waits for the next call.
bool FulltextIndex::catch_up_step(int64_t rows) {
    Connection& c = *m_db.shared_connection();
    const std::string queue = name(queue_suffix);
    {
        // Looked at before the transaction: an idle upkeep takes no write lock.
        Statement any(c, "SELECT EXISTS (SELECT 1 FROM " + queue + ")");
        any.step();
        if (any.column_int64(0) == 0) return false;
    }
    Transaction transaction(m_db, OnExit::Rollback);
    Statement end(c, "SELECT max(\"ID\") FROM (SELECT DISTINCT \"ID\" FROM " + queue +
                         " ORDER BY \"ID\" LIMIT ?1)");
    end.bind(1, rows);
    end.step();
    // Possible only if another connection emptied the queue after the check. The transaction rolls
    // back on exit.
    if (end.column_is_null(0)) return false;
    const int64_t to = end.column_int64(0);
    const int64_t built = indexed_up_to();

    // Per row, only its first queued change counts: the values it names are those the index
    // holds; rows past the build's reach are indexed when the build gets there.
    struct Forget {
        int64_t row;
        std::vector<SqlValue> values;
    };
    std::vector<Forget> forget;
    std::vector<int64_t> reindex;
    {
        std::string columns;
        for (const QString& field : m_layout.fields) columns += ", " + quote_identifier(field);
        Statement changes(c, "SELECT \"ID\", \"旧\"" + columns + " FROM " + queue +
                                 " WHERE \"ID\" <= ?1 ORDER BY \"ID\", rowid");
        changes.bind(1, to);
        while (changes.step()) {
            const int64_t row = changes.column_int64(0);
            // Changes are ordered by ID and then by insertion, so a repeated ID is always next to
            // its first entry. Rows above built are skipped; the build will index them as they are
            // then.
            if (row > built || (!reindex.empty() && reindex.back() == row)) continue;
            reindex.push_back(row);
            // If the first entry is an insert, the index holds nothing for that row, so there is
            // nothing to delete; the row is only written again.
            if (changes.column_int64(1) == 0) continue;
            Forget old{row, {}};
            for (int k = 0; k < int(m_layout.fields.size()); ++k)
                old.values.push_back(changes.column_value(2 + k));
            forget.push_back(std::move(old));
        }
    }
    std::string placeholders;
    for (int k = 0; k < int(m_layout.fields.size()); ++k)
        placeholders += ", ?" + std::to_string(k + 2);
    std::string columns;
    for (const QString& field : m_layout.fields) columns += ", " + quote_identifier(field);
    for (const Forget& old : forget) {
        // FTS5's 'delete' command for a contentless table: the row id and the old values, which
        // are bound from ?2 on. With two fields the placeholders are ", ?2, ?3".
        Statement remove(c, "INSERT INTO " + name(fulltext_suffix) + " (" + name(fulltext_suffix) +
                                ", rowid" + columns + ") VALUES ('delete', ?1" + placeholders +
                                ")");
        remove.bind(1, old.row);
        remove.bind_all(old.values, 2);
        remove.step();
    }
    // Runs after every delete so that a row's fresh values are never removed again. A row deleted
    // since then selects nothing and stays out.
    for (int64_t row : reindex) index_row(row);
    // Also drops the entries above built that were skipped, since the build covers those rows.
    Statement done(c, "DELETE FROM " + queue + " WHERE \"ID\" <= ?1");
    done.bind(1, to);
    done.step();
    transaction.commit();
    return true;
}

std::vector<int64_t> FulltextIndex::queued_rows() const {
    Statement rows(*m_db.shared_connection(),
                   "SELECT DISTINCT \"ID\" FROM " + name(queue_suffix) + " ORDER BY \"ID\"");
    return read_ids(rows);
}

// A text of fewer than two units returns no rows without running a query.
std::vector<int64_t> FulltextIndex::rows_with(const QString& field, const QString& folded) const {
    if (folded.size() < 2) return {};
    // The column filter limits the match to the one field, and the phrase query matches the units
    // in order.
    Statement rows(*m_db.shared_connection(), "SELECT rowid FROM " + name(fulltext_suffix) +
                                                  " WHERE " + quote_identifier(field) +
                                                  " MATCH ?1 ORDER BY rowid");
    rows.bind(1, phrase_query(folded));
    return read_ids(rows);
}

std::vector<int64_t> FulltextIndex::flagged_rows() const {
    const std::string flag = quote_identifier(m_layout.flag_field);
    Statement rows(*m_db.shared_connection(),
                   "SELECT rowid FROM " + quote_identifier(m_layout.table) + " INDEXED BY " +
                       name(flag_index_suffix) + " WHERE " + flag + " IS NOT 0 ORDER BY rowid");
    return read_ids(rows);
}

// Sums the page sizes from SQLite's dbstat table for every table and index whose name starts with
// the table's name plus fulltext_suffix. Triggers take no pages. substr is used rather than LIKE
// so that an underscore in the name is not read as a wildcard.
int64_t FulltextIndex::size_bytes() const {
    // Every table and index the index adds is named after the table and the same suffix.
    Statement size(*m_db.shared_connection(),
                   "SELECT ifnull(sum(pgsize), 0) FROM dbstat "
                   "WHERE substr(name, 1, length(?1)) = ?1");
    size.bind(1, m_layout.table + QString::fromUtf8(fulltext_suffix));
    size.step();
    return size.column_int64(0);
}

}  // namespace tobrin
