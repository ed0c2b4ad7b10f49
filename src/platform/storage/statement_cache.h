#pragma once
// The prepared statements of one connection, kept for reuse up to a bound: when a new one
// comes and the cache is full, the least recently used statement that is not in use is
// finalised. A statement in use is never finalised; a second user of the same text while
// the first still steps gets a statement of its own.
#include <cstddef>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/storage/sqlite_handles.h"

namespace tobrin::storage {

// Statements kept per connection. Log creation uses about twenty and the Log window about
// as many, plus a few per criteria text; the bound keeps a long session's one-off queries
// (searches, finds) from piling up.
inline constexpr std::size_t statement_cache_capacity = 64;

class StatementCache {
    struct Entry {
        std::string sql;
        StatementHandle statement;
        bool lent = false;
        bool dropped = false;  // cleared while lent: finalised when given back
    };
    using Slot = std::list<Entry>::iterator;

  public:
    // A statement lent out: the cache's own, or a private one the loan finalises.
    class Loan {
      public:
        sqlite3_stmt* get() const { return m_statement; }

      private:
        friend class StatementCache;
        sqlite3_stmt* m_statement = nullptr;
        std::optional<Slot> m_slot;
        StatementHandle m_own;
    };

    explicit StatementCache(std::size_t capacity = statement_cache_capacity)
        : m_capacity(capacity) {}
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // The statement for sql, prepared on db when the cache does not hold it; EngineError
    // when SQLite refuses the text.
    Loan lend(sqlite3* db, const std::string& sql);
    // The caller has reset the statement.
    void give_back(Loan& loan) noexcept;
    // Finalises every statement not in use; those in use are finalised when given back.
    void clear() noexcept;

    std::size_t size() const { return m_order.size(); }
    std::size_t capacity() const { return m_capacity; }

  private:
    // Finalises the least recently used statement not in use while the cache is full;
    // false when every statement held is in use.
    bool make_room();
    void erase(Slot slot);

    std::size_t m_capacity;
    std::list<Entry> m_order;                            // most recently lent first
    std::unordered_map<std::string_view, Slot> m_index;  // keys point into m_order
};

}  // namespace tobrin::storage
