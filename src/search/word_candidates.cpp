#include "search/word_candidates.h"

#include <algorithm>
#include <iterator>

#include "db/log_index.h"
#include "platform/text_compare.h"

namespace tobrin {

namespace {

// Queued rows beyond which checking them all costs about what reading every message does.
constexpr size_t queued_rows_limit = 200'000;

std::vector<int64_t> merged(const std::vector<int64_t>& a, const std::vector<int64_t>& b,
                            bool intersection) {
    std::vector<int64_t> out;
    if (intersection)
        std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    else
        std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

// The index's name of the field a term searches, or "" when the index does not hold it.
QString indexed_field(const FulltextLayout& layout, const QString& field) {
    for (const QString& indexed : layout.fields)
        if (text_equal(indexed, field)) return indexed;
    return QString();
}

}  // namespace

std::optional<std::vector<int64_t>> word_candidates(Database& db,
                                                    const std::vector<SearchTerm>& terms,
                                                    bool and_mode, bool or_mode,
                                                    bool case_sensitive) {
    if (and_mode == or_mode) return std::nullopt;
    const FulltextLayout layout = log_index_layout();
    const FulltextIndex index(db, layout);
    if (index.state() != IndexState::Ready) return std::nullopt;

    const CompareMode mode = case_sensitive ? CompareMode::Binary : CompareMode::Text;
    std::optional<std::vector<int64_t>> found;
    for (const SearchTerm& term : terms) {
        if (term.value.isEmpty()) continue;  // matching skips it too
        const QString field = indexed_field(layout, term.field);
        const QString core = field.isEmpty() ? QString() : folded_core(term.value, mode);
        if (core.size() < 2) {
            if (or_mode) return std::nullopt;
            continue;  // checked on the candidates the other words give
        }
        std::vector<int64_t> rows = index.rows_with(field, core);
        found = found ? merged(*found, rows, and_mode) : std::move(rows);
        if (and_mode && found->empty()) break;
    }
    if (!found) return std::nullopt;
    // Rows changed since the index last caught up may hold the words now.
    const std::vector<int64_t> queued = index.queued_rows();
    if (queued.size() > queued_rows_limit) return std::nullopt;
    return merged(*found, queued, false);
}

}  // namespace tobrin
