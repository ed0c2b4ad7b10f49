/*
 * Finds the IDs a search selects without writing anything. AND/OR searches with terms are judged
 * row by row by TermMatcher, and the scan reads only the index candidates when word_candidates can
 * name them. Equal searches, and searches with no terms, are left to the engine's filter. When a
 * sort is given, the engine's filtered and sorted set sets the order, and the word matches are
 * kept in that order.
 */
#include "search/matching_ids.h"

#include <algorithm>

#include "db/log_schema.h"
#include "platform/storage/database.h"
#include "platform/storage/recordset.h"
#include "platform/storage/row_scan.h"
#include "search/search_filter.h"
#include "search/term_matcher.h"
#include "search/word_candidates.h"

namespace tobrin {

namespace {

// The IDs (in ID order) whose words pass, limited to the board when given.
std::vector<int64_t> word_matches(Database& db, const SearchConditions& conditions,
                                  const std::vector<SearchTerm>& terms,
                                  std::optional<int64_t> board_id) {
    const bool and_mode = conditions.mode == SearchMode::And;
    const bool or_mode = conditions.mode == SearchMode::Or;
    const TermMatcher matcher(terms, and_mode, or_mode, conditions.case_sensitive);
    // The board field is appended after the matcher's fields, so its column is their count.
    const int bbs_column = static_cast<int>(matcher.fields().size());
    const QStringList fields = matcher.fields() + QStringList{log_schema::field_board()};
    // The index, when it can tell, names the only messages that need reading.
    std::optional<std::vector<int64_t>> candidates =
        word_candidates(db, terms, and_mode, or_mode, conditions.case_sensitive);
    RowScan scan = candidates ? RowScan(db, log_schema::log_table(), fields, std::move(*candidates))
                              : RowScan(db, log_schema::log_table(), fields);
    std::vector<int64_t> ids;
    while (scan.next()) {
        if (board_id) {
            const Value bbs = scan.value(bbs_column);
            // A null board never equals a given board ID.
            if (bbs.isNull() || bbs.toLongLong() != *board_id) continue;
        }
        if (matcher.verdict(scan)) ids.push_back(scan.row_id());
    }
    return ids;
}

}  // namespace

std::vector<int64_t> matching_ids(Database& db, const SearchConditions& conditions,
                                  std::optional<int64_t> board_id, const QString& sort) {
    const std::vector<SearchTerm> terms = search_terms(conditions);
    // Equal mode and term-less searches skip the word pass and rely on the filter alone.
    const bool by_words = conditions.mode != SearchMode::Equal && !terms.empty();
    std::vector<int64_t> words;
    if (by_words) {
        words = word_matches(db, conditions, terms, board_id);
        // Without a sort, the scan's ID order is the answer and no engine set is opened.
        if (sort.isEmpty()) return words;
    }
    // The engine filters and orders the rest; the word matches are then kept in its order.
    const std::unique_ptr<Recordset> log_rs = db.open_recordset(log_schema::log_table());
    // The words were already judged, so that filter is built without terms; otherwise the filter
    // carries the equalities.
    const QString filter = by_words ? search_filter(SearchMode::And, {}, board_id)
                                    : search_filter(conditions.mode, terms, board_id);
    log_rs->set_filter(filter);
    log_rs->set_sort(sort);
    const std::unique_ptr<Recordset> shown = log_rs->open_recordset();
    std::vector<int64_t> ids;
    // An empty set returns before move_first is called.
    if (shown->record_count() == 0) return ids;
    for (shown->move_first(); !shown->eof(); shown->move_next()) {
        const int64_t id = shown->bookmark();
        // binary_search needs the words in ascending order, which the ID-order scan gives.
        if (!by_words || std::binary_search(words.begin(), words.end(), id)) ids.push_back(id);
    }
    return ids;
}

}  // namespace tobrin
