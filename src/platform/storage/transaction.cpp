#include "platform/storage/transaction.h"

#include <sqlite3.h>

#include "platform/engine_error.h"
#include "platform/storage/connection.h"
#include "platform/storage/database.h"

namespace tobrin {

Transaction::Transaction(Database& db, OnExit on_exit)
    : Transaction(db.shared_connection(), on_exit) {}

Transaction::Transaction(std::shared_ptr<storage::Connection> connection, OnExit on_exit)
    : m_connection(std::move(connection)), m_on_exit(on_exit) {
    // 3420 when the database is closed. SQLite may end a transaction by itself after some
    // errors; it is asked, not a flag.
    if (sqlite3_get_autocommit(m_connection->db()) == 0)
        throw EngineError(error_number::operation_not_supported,
                          QStringLiteral("トランザクションは入れ子にできません。"));
    m_connection->exec("BEGIN IMMEDIATE");
    m_active = true;
}

Transaction::~Transaction() {
    if (!m_active) return;
    try {
        end(m_on_exit == OnExit::Commit);
    } catch (...) {
        // end() has rolled back what it could not commit; a destructor reports nothing.
    }
}

void Transaction::commit() { end(true); }

void Transaction::rollback() { end(false); }

void Transaction::end(bool commit) {
    if (!m_active)
        throw EngineError(error_number::commit_without_begin,
                          QStringLiteral("トランザクションは既に終わっています。"));
    m_active = false;
    storage::Connection& c = *m_connection;
    if (!c.is_open()) {
        if (commit) c.db();  // 3420: closing the database rolled the work back
        return;
    }
    c.bump_generation();
    if (sqlite3_get_autocommit(c.db()) != 0) {
        // The engine rolled back by itself after an error (a full disk, for one).
        if (commit)
            throw EngineError(error_number::commit_without_begin,
                              QStringLiteral("トランザクションは取り消されています。"));
        return;
    }
    if (!commit) {
        c.exec("ROLLBACK");
        return;
    }
    try {
        c.exec("COMMIT");
        m_committed = true;
    } catch (const EngineError&) {
        // A refused commit keeps the transaction open and the file locked.
        if (sqlite3_get_autocommit(c.db()) == 0)
            sqlite3_exec(c.db(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

namespace {
bool transaction_open(storage::Connection& c) {
    return c.is_open() && sqlite3_get_autocommit(c.db()) == 0;
}
}  // namespace

Savepoint::Savepoint(Database& db) : m_connection(db.shared_connection()) {
    if (!transaction_open(*m_connection))
        throw EngineError(error_number::commit_without_begin,
                          QStringLiteral("トランザクションが始まっていません。"));
    m_connection->exec("SAVEPOINT part");
    m_active = true;
}

Savepoint::~Savepoint() {
    if (!m_active) return;
    try {
        rollback();
    } catch (...) {
        // The transaction's own end rolls back what is left.
    }
}

void Savepoint::release() {
    if (!m_active) return;
    m_active = false;
    // The engine may have rolled the whole transaction back by itself after an error.
    if (transaction_open(*m_connection)) m_connection->exec("RELEASE part");
}

void Savepoint::rollback() {
    if (!m_active) return;
    m_active = false;
    storage::Connection& c = *m_connection;
    if (!transaction_open(c)) return;
    c.bump_generation();
    c.exec("ROLLBACK TO part");
    c.exec("RELEASE part");
}

}  // namespace tobrin
