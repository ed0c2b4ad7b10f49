#pragma once
// A log database file opened shared and writable: tables, indexes, record sets
// (transactions are Transaction objects). Every failure is an EngineError.
#include <memory>
#include <vector>

#include "platform/storage/field_info.h"

struct sqlite3;

namespace tobrin {

class Recordset;
struct MonthCount;
namespace storage {
class Connection;
}

enum class RecordsetType { Table = 1, Dynaset = 2 };

class Database {
  public:
    // Opens an existing file without writing to it, so that a file the caller then refuses
    // keeps every byte. 3024 when it does not exist, 3049 when it is not a database (or is
    // empty, or is an old-format file), 3260 when locked. A statement waits up to
    // busy_timeout_ms for another program's lock before 3260.
    static std::unique_ptr<Database> open(const QString& path, int busy_timeout_ms = 5000);
    // The same, on a connection that refuses every write (a reader beside the window's own).
    static std::unique_ptr<Database> open_read_only(const QString& path);
    // Puts a file kept with a write-ahead log back on the rollback journal, so that the
    // closed database is one file. This rewrites the file's header: call it only once the
    // file is known to be ours. Another program holding the file leaves it as it is.
    void use_rollback_journal();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const;
    QStringList table_names() const;
    // Fields in table order; 3078 for an unknown table.
    std::vector<FieldInfo> fields(const QString& table) const;
    // The integer primary key counts as an index named after its field.
    std::vector<IndexInfo> indexes(const QString& table) const;
    // A primary index on the integer primary key already exists and changes nothing; any
    // other primary or unique index is a UNIQUE INDEX. 3284 when the name is taken, 3022
    // when existing rows break a unique index.
    void create_index(const QString& table, const IndexInfo& index);

    // Creates `table` of these fields (each declared as its type and size give it, required
    // ones NOT NULL) with the primary key `key`, its rows kept in key order, unless a table of
    // that name exists, which is left as it is.
    void create_table_if_missing(const QString& table, const std::vector<FieldInfo>& fields,
                                 const QStringList& key);

    // A record set over a table (names compared without regard to letter case).
    std::unique_ptr<Recordset> open_recordset(const QString& table,
                                              RecordsetType type = RecordsetType::Dynaset);

    // Hands the engine the row ids (ascending) that pass `criteria` on `table` as the file
    // stands now, found by the caller's own pass over the table: a dynaset opened with
    // exactly these criteria in row id order takes them instead of reading the table again.
    // They serve while a record set holds them and the file is unchanged.
    void share_row_ids(const QString& table, const QStringList& criteria,
                       const std::shared_ptr<std::vector<int64_t>>& ids);

    // SQLite's quick check: every page of the file can be read and is well formed. It reads
    // the whole file, so it is for writing into a file that is not the open archive.
    bool is_sound() const;

    // Whether a Transaction is open. Without one every update commits on its own.
    bool in_transaction() const;

    // How long a statement waits for another program's lock before 3260 (as opened with).
    int busy_timeout_ms() const;
    void set_busy_timeout_ms(int ms);

    // Changes whenever the file changes: a write through this database, or a commit of
    // another connection. Equal stamps mean the same contents.
    struct ChangeStamp {
        uint64_t own_writes = 0;
        int64_t data_version = 0;
        bool operator==(const ChangeStamp&) const = default;
    };
    ChangeStamp change_stamp() const;

    // Stops the statement running on this database from another thread: it fails with an
    // EngineError soon after. Safe to call from any thread while the database is open.
    void interrupt();

    void close();
    sqlite3* handle() const;  // for the engine's own record sets

  private:
    friend class Transaction;
    friend class Savepoint;
    friend class RowScan;
    friend class FieldWriter;
    friend class RowInsert;
    friend class KeyLookup;
    friend class FulltextIndex;
    friend std::vector<MonthCount> count_by_month(Database&, const QString&, const QString&,
                                                  const QString&);
    const std::shared_ptr<storage::Connection>& shared_connection() const;

    struct State;
    explicit Database(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

// CompactDatabase: writes a compacted copy of source to destination (which must not exist)
// and checks it; a copy that cannot be completed or fails the check is removed again.
void compact_database(const QString& source, const QString& destination);

struct RepairReport {
    bool damaged = false;        // the integrity check failed
    int64_t rows_recovered = 0;  // rows salvaged into the fresh copy (when damaged)
    QStringList problems;        // what the repair did and lost, for the user
    QStringList findings;        // the integrity check's own lines
};

// RepairDatabase: checks source; when it is damaged, every row that can still be read goes
// into destination, an existing database holding the schema to keep (a copy of the
// template), whose own rows are replaced; destination is then compacted and checked.
// Source is never written. Nothing is written when source is sound. 3049 when source is
// not a database at all or cannot be salvaged; destination may then hold part of the rows.
RepairReport repair_database(const QString& source, const QString& destination);

}  // namespace tobrin
