#pragma once
// A full-text index of chosen text fields of a table, kept in the same file beside it: an
// FTS5 table over the bigram tokenizer, a queue of the rows changed since the index last
// caught up, and a partial index of the rows whose flag field is set.
//
// The table stays writable by any SQLite tool without anything of ours: plain SQL triggers
// put every insert, every change of an indexed field (with the values the index holds) and
// every delete into the queue, whoever writes. The index with its queue is therefore always
// exact: a row the queue does not name holds in the index exactly its stored values, so a
// search takes the index's rows plus the queued ones and checks each. Catching up empties
// the queue into the index; building indexes the rows in row id order, a chunk at a time.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace tobrin {

class Database;

struct FulltextLayout {
    QString table;
    QStringList fields;  // text fields, indexed under these names
    QString flag_field;  // a yes/no field whose set rows are listed through their own index
};

enum class IndexState {
    Absent,    // no index in the file
    Building,  // created, rows still to index: searches cannot use it yet
    Ready,     // every row indexed or queued
    Broken,    // part of it is missing or of another version: to be removed and rebuilt
};

struct IndexProgress {
    int64_t indexed_up_to = 0;  // row id the build has reached
    int64_t last_row = 0;       // the table's greatest row id
};

// Whether a table of the file belongs to a full-text index (of any table): a copy of the
// rows leaves them out, the index being built again from the rows.
bool is_fulltext_index_table(const QString& name);

class FulltextIndex {
  public:
    // Every failure below is an EngineError; the index of a file without FTS5 is Absent,
    // and create() then fails.
    FulltextIndex(Database& db, FulltextLayout layout);

    IndexState state() const;
    // Creates the index (state Building, nothing indexed yet), in one transaction.
    void create();
    // Removes everything the index added to the file.
    void remove();

    // Indexes up to `rows` further rows in one transaction; false once every row is.
    bool build_step(int64_t rows);
    // Takes up to `rows` queued rows into the index in one transaction; false once the queue
    // is empty.
    bool catch_up_step(int64_t rows);
    IndexProgress progress() const;

    // Rows queued since the index last caught up, ascending.
    std::vector<int64_t> queued_rows() const;
    // Rows whose indexed `field` holds the folded text `folded` as the index saw them,
    // ascending: with queued_rows(), every row whose field holds it now (folded has two
    // units or more; one unit gives nothing).
    std::vector<int64_t> rows_with(const QString& field, const QString& folded) const;
    // Rows whose flag field is stored as anything but 0 (a No), ascending.
    std::vector<int64_t> flagged_rows() const;

    // Bytes the index takes in the file.
    int64_t size_bytes() const;

  private:
    std::string name(const char* suffix) const;
    void set_indexed_up_to(int64_t row);
    int64_t indexed_up_to() const;
    void index_row(int64_t row);

    Database& m_db;
    FulltextLayout m_layout;
};

}  // namespace tobrin
