#pragma once
// A transaction that rolls back when it is left without commit(): a bulk change made
// together or not at all.
#include "platform/storage/database.h"

namespace tobrin {

class Transaction {
  public:
    explicit Transaction(Database& db) : m_db(db) { m_db.begin_trans(); }
    ~Transaction() {
        if (m_open) {
            try {
                m_db.rollback();
            } catch (...) {  // a destructor never throws; the engine drops the work anyway
            }
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit() {
        m_db.commit_trans();
        m_open = false;
    }

  private:
    Database& m_db;
    bool m_open = true;
};

}  // namespace tobrin
