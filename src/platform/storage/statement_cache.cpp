/*
 * Implements the least-recently-used statement cache. m_order holds the entries with the most
 * recently lent first. m_index keys are string_views into each entry's sql, so an entry must leave
 * the map before its node is erased. Each lend is paired with give_back, and clear defers lent
 * entries by marking them dropped.
 */
#include "platform/storage/statement_cache.h"

namespace tobrin::storage {

StatementCache::Loan StatementCache::lend(sqlite3* db, const std::string& sql) {
    Loan loan;
    if (const auto found = m_index.find(sql); found != m_index.end()) {
        const Slot slot = found->second;
        // A hit moves to the front even when it is already lent.
        m_order.splice(m_order.begin(), m_order, slot);
        if (!slot->lent) {
            slot->lent = true;
            loan.m_statement = slot->statement.get();
            loan.m_slot = slot;
            return loan;
        }
        // The same query run again while its statement still steps.
        loan.m_own = prepare_statement(db, sql, false);
        loan.m_statement = loan.m_own.get();
        return loan;
    }
    StatementHandle statement = prepare_statement(db, sql, true);
    // When every cached statement is lent, the new one is handed out uncached.
    if (!make_room()) {
        loan.m_own = std::move(statement);
        loan.m_statement = loan.m_own.get();
        return loan;
    }
    m_order.push_front(Entry{sql, std::move(statement), true, false});
    // The key views the sql inside the list node, which never moves.
    m_index.emplace(m_order.front().sql, m_order.begin());
    loan.m_statement = m_order.front().statement.get();
    loan.m_slot = m_order.begin();
    return loan;
}

void StatementCache::give_back(Loan& loan) noexcept {
    if (!loan.m_slot) {
        loan.m_own.reset();
        return;
    }
    const Slot slot = *loan.m_slot;
    loan.m_slot.reset();
    slot->lent = false;
    // clear has already emptied m_index, so a dropped entry is removed from the list alone.
    if (slot->dropped) m_order.erase(slot);
}

void StatementCache::clear() noexcept {
    m_index.clear();
    for (Slot slot = m_order.begin(); slot != m_order.end();) {
        if (slot->lent) {
            slot->dropped = true;
            ++slot;
        } else {
            slot = m_order.erase(slot);
        }
    }
}

bool StatementCache::make_room() {
    while (m_order.size() >= m_capacity) {
        auto victim = m_order.end();
        // The walk goes from the back, the least recently used end, and stops at the first
        // statement not lent.
        for (auto slot = m_order.end(); slot != m_order.begin();) {
            --slot;
            if (!slot->lent) {
                victim = slot;
                break;
            }
        }
        if (victim == m_order.end()) return false;
        erase(victim);
    }
    return true;
}

void StatementCache::erase(Slot slot) {
    m_index.erase(slot->sql);
    m_order.erase(slot);
}

}  // namespace tobrin::storage
