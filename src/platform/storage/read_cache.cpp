/*
 * Keeps the last id set read by each query text and the last row id span of each table. Each is
 * tagged with the FileState it was read in and is returned only for an equal state. Id sets are
 * held only weakly, so a cached set lasts only while some dynaset still owns it.
 */
#include "platform/storage/read_cache.h"

namespace tobrin::storage {

// Returns an empty pointer for an unknown query, a different state or parameters, or a set already
// released.
std::shared_ptr<std::vector<int64_t>> ReadCache::ids(const std::string& sql,
                                                     const std::vector<SqlValue>& parameters,
                                                     const FileState& state) const {
    const auto found = m_ids.find(sql);
    if (found == m_ids.end() || found->second.state != state ||
        found->second.parameters != parameters)
        return {};
    return found->second.ids.lock();
}

void ReadCache::keep_ids(const std::string& sql, const std::vector<SqlValue>& parameters,
                         const FileState& state, const std::shared_ptr<std::vector<int64_t>>& ids) {
    // Entries whose sets are all gone hold nothing; they are dropped as new ones come.
    std::erase_if(m_ids, [](const auto& entry) { return entry.second.ids.expired(); });
    // One entry per query text: a new read replaces the last one, whatever its parameters.
    m_ids[sql] = IdsEntry{parameters, state, ids};
}

std::optional<RowIdSpan> ReadCache::span(const std::string& table, const FileState& state) const {
    const auto found = m_spans.find(table);
    if (found == m_spans.end() || found->second.state != state) return std::nullopt;
    return found->second.span;
}

// Spans are small and are kept by value, replacing the table's earlier span.
void ReadCache::keep_span(const std::string& table, const FileState& state, const RowIdSpan& span) {
    m_spans[table] = SpanEntry{state, span};
}

}  // namespace tobrin::storage
