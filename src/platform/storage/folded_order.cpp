#include "platform/storage/folded_order.h"

#include <sqlite3.h>

#include <algorithm>
#include <deque>
#include <numeric>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/storage/connection.h"
#include "platform/storage/text_collation.h"

namespace tobrin::storage {

namespace {

constexpr uint32_t null_group = 0;

// The rows read: each row's group (its distinct text, or Null), and the distinct texts.
struct GroupedRows {
    std::vector<int64_t> ids;
    std::vector<uint32_t> groups;
    std::deque<std::string> texts;  // group g's text is texts[g - 1]; a deque never moves them
    bool ids_ascending = true;
};

// False on a value that is neither a text nor Null.
bool read_grouped(Statement& rows, GroupedRows& read) {
    sqlite3_stmt* statement = rows.handle();
    std::unordered_map<std::string_view, uint32_t> group_of;
    while (rows.step()) {
        const int64_t id = sqlite3_column_int64(statement, 0);
        if (!read.ids.empty() && id < read.ids.back()) read.ids_ascending = false;
        read.ids.push_back(id);
        const int type = sqlite3_column_type(statement, 1);
        if (type == SQLITE_NULL) {
            read.groups.push_back(null_group);
            continue;
        }
        if (type != SQLITE_TEXT) return false;
        const std::string_view text(
            reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)),
            sqlite3_column_bytes(statement, 1));
        auto found = group_of.find(text);
        if (found == group_of.end()) {
            read.texts.emplace_back(text);
            found = group_of.emplace(read.texts.back(), uint32_t(read.texts.size())).first;
        }
        read.groups.push_back(found->second);
    }
    return true;
}

// Each group's rank in the folded order: equal folded texts share one, Null is rank 0.
std::vector<uint32_t> folded_ranks(const std::deque<std::string>& texts) {
    std::vector<std::string> keys(texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
        fold_utf8(texts[i].data(), static_cast<int>(texts[i].size()), keys[i]);
    std::vector<uint32_t> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
    std::vector<uint32_t> rank(texts.size() + 1, 0);
    uint32_t current = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i == 0 || keys[order[i]] != keys[order[i - 1]]) ++current;
        rank[order[i] + 1] = current;
    }
    return rank;
}

}  // namespace

std::optional<std::vector<int64_t>> ids_in_folded_order(Statement& rows, bool descending) {
    GroupedRows read;
    if (!read_grouped(rows, read)) return std::nullopt;
    // Ties go by row id: the rows are visited in row id order, then placed stably.
    std::vector<uint32_t> visit(read.ids.size());
    std::iota(visit.begin(), visit.end(), 0);
    if (!read.ids_ascending)
        std::sort(visit.begin(), visit.end(),
                  [&](uint32_t a, uint32_t b) { return read.ids[a] < read.ids[b]; });
    const std::vector<uint32_t> rank = folded_ranks(read.texts);
    const uint32_t ranks = rank.empty() ? 1 : *std::max_element(rank.begin(), rank.end()) + 1;
    std::vector<size_t> start(ranks + 1, 0);
    for (uint32_t group : read.groups) ++start[rank[group] + 1];
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::vector<int64_t> ordered(read.ids.size());
    for (uint32_t row : visit) ordered[start[rank[read.groups[row]]]++] = read.ids[row];
    // Descending is the exact reverse: the tie-breaker follows the key's direction.
    if (descending) std::reverse(ordered.begin(), ordered.end());
    return ordered;
}

}  // namespace tobrin::storage
