#include "platform/storage/read_cache.h"

namespace tobrin::storage {

std::shared_ptr<std::vector<int64_t>> ReadCache::ids(const std::string& sql,
                                                     const std::vector<SqlValue>& parameters,
                                                     const FileState& state) const {
    if (state != m_ids_state || sql != m_ids_sql || parameters != m_ids_parameters) return {};
    return m_ids.lock();
}

void ReadCache::keep_ids(const std::string& sql, const std::vector<SqlValue>& parameters,
                         const FileState& state, const std::shared_ptr<std::vector<int64_t>>& ids) {
    m_ids_sql = sql;
    m_ids_parameters = parameters;
    m_ids_state = state;
    m_ids = ids;
}

std::optional<RowIdSpan> ReadCache::span(const std::string& table, const FileState& state) const {
    if (!m_span || state != m_span_state || table != m_span_table) return std::nullopt;
    return m_span;
}

void ReadCache::keep_span(const std::string& table, const FileState& state, const RowIdSpan& span) {
    m_span_table = table;
    m_span_state = state;
    m_span = span;
}

}  // namespace tobrin::storage
