#pragma once
// One transaction on a database, ended when the object goes out of scope by the policy
// chosen when it began: bulk work commits what it did before a stop or a failure, work
// that must be whole rolls back. Transactions do not nest: beginning one while another is
// open on the same database is 3251.
#include <memory>

namespace tobrin {

class Database;
namespace storage {
class Connection;
}

enum class OnExit { Commit, Rollback };

class Transaction {
  public:
    // Begins at once and takes the write lock, so a busy file is 3260 here and not in the
    // middle of the work.
    Transaction(Database& db, OnExit on_exit);
    Transaction(std::shared_ptr<storage::Connection> connection, OnExit on_exit);
    // Applies the policy when the transaction is still open; never throws. A commit that
    // fails here is rolled back, so the file is never left locked.
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Ends the transaction now, whatever the policy. 3034 when it has already ended. A
    // commit the engine refuses (3260 when another program reads the file past the busy
    // timeout) is rolled back before its error is thrown: nothing of the work is kept.
    void commit();
    void rollback();

    bool active() const { return m_active; }
    bool committed() const { return m_committed; }

  private:
    void end(bool commit);

    std::shared_ptr<storage::Connection> m_connection;
    OnExit m_on_exit;
    bool m_active = false;
    bool m_committed = false;
};

// A part of the open transaction that is kept or dropped whole (SQLite's savepoint), for bulk
// work that commits several pieces at once yet must never keep half of one. Leaving the scope
// without release() drops the part; the destructor never throws. 3034 when no transaction is
// open.
class Savepoint {
  public:
    explicit Savepoint(Database& db);
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

    // The part stays in the transaction.
    void release();
    // The part's work is undone; the transaction goes on.
    void rollback();

  private:
    std::shared_ptr<storage::Connection> m_connection;
    bool m_active = false;
};

}  // namespace tobrin
