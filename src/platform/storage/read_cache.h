#pragma once
// What a dynaset read last, lent to another dynaset that asks for the same while the file
// has not changed: the displayed set and the copy that counts it read a million ids once.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/sql_value.h"

namespace tobrin::storage {

// The file as a connection sees it: its own writes change `generation`, commits of other
// connections change SQLite's data_version.
struct FileState {
    uint64_t generation = 0;
    int64_t data_version = 0;
    bool operator==(const FileState&) const = default;
};

// The ends and size of a table's rows in row id order, taken without reading every id.
struct RowIdSpan {
    int64_t count = 0;
    int64_t first = 0;  // the smallest row id (when count > 0)
    int64_t last = 0;   // the largest
};

class ReadCache {
  public:
    // The ids last read by this query, when they were read in this state and are still
    // held by a set.
    std::shared_ptr<std::vector<int64_t>> ids(const std::string& sql,
                                              const std::vector<SqlValue>& parameters,
                                              const FileState& state) const;
    void keep_ids(const std::string& sql, const std::vector<SqlValue>& parameters,
                  const FileState& state, const std::shared_ptr<std::vector<int64_t>>& ids);

    std::optional<RowIdSpan> span(const std::string& table, const FileState& state) const;
    void keep_span(const std::string& table, const FileState& state, const RowIdSpan& span);

  private:
    struct IdsEntry {
        std::vector<SqlValue> parameters;
        FileState state;
        std::weak_ptr<std::vector<int64_t>> ids;
    };
    struct SpanEntry {
        FileState state;
        RowIdSpan span;
    };
    // By query text and by table: the displayed set and the board list are read in turns.
    std::map<std::string, IdsEntry> m_ids;
    std::map<std::string, SpanEntry> m_spans;
};

}  // namespace tobrin::storage
