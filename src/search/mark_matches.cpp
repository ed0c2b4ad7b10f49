#include "search/mark_matches.h"

#include <algorithm>

#include "db/log_index.h"
#include "db/log_schema.h"
#include "platform/progress.h"
#include "platform/storage/database.h"
#include "platform/storage/row_scan.h"
#include "platform/storage/transaction.h"
#include "search/term_matcher.h"
#include "search/word_candidates.h"

namespace tobrin {

namespace {

constexpr int sqlite_integer = 1;  // SQLite's type code of an integer column

}  // namespace

MarkResult mark_matches(Database& db, Progress& progress, const std::vector<SearchTerm>& terms,
                        bool and_mode, bool or_mode, bool case_sensitive) {
    MarkResult result;
    const TermMatcher matcher(terms, and_mode, or_mode, case_sensitive);
    Transaction transaction(db, OnExit::Commit);
    // Through the index only the candidates are read: every other message's verdict is
    // false, which changes Flg only where it is set.
    const std::optional<std::vector<int64_t>> candidates =
        word_candidates(db, terms, and_mode, or_mode, case_sensitive);
    // The verdicts that change Flg are written after the pass, so the pass never reads a
    // row that was written while it ran.
    std::vector<int64_t> set_true, set_false;
    auto marked = std::make_shared<std::vector<int64_t>>();
    {
        const int flg_column = static_cast<int>(matcher.fields().size());
        const QStringList fields = matcher.fields() + QStringList{log_schema::field_flag()};
        RowScan scan = candidates ? RowScan(db, log_schema::log_table(), fields, *candidates)
                                  : RowScan(db, log_schema::log_table(), fields);
        bool has_row = scan.next();
        while (has_row) {
            const bool verdict = matcher.verdict(scan);
            const storage::StoredColumn flg = scan.stored(flg_column);
            // Written unless it already holds the verdict as a yes/no field stores it.
            if (flg.type != sqlite_integer || flg.whole != (verdict ? 1 : 0))
                (verdict ? set_true : set_false).push_back(scan.row_id());
            if (verdict) marked->push_back(scan.row_id());
            ++result.examined;
            has_row = scan.next();
            // The position of the next message, -1 after the last, as a record set's
            // AbsolutePosition reads after MoveNext (the candidates have no such position).
            if (!candidates || !has_row)
                progress.dsp_ProgressBar(has_row ? result.examined : -1, 0);
            if (progress.stop_flag()) {
                progress.clear_stop_flag();
                result.stopped = has_row;
                break;
            }
        }
    }
    if (candidates && !result.stopped) {
        for (int64_t id : FulltextIndex(db, log_index_layout()).flagged_rows())
            if (!std::binary_search(marked->begin(), marked->end(), id) &&
                !std::binary_search(set_false.begin(), set_false.end(), id))
                set_false.push_back(id);
        std::sort(set_false.begin(), set_false.end());
    }
    FieldWriter writer(db, log_schema::log_table(), log_schema::field_flag());
    for (int64_t id : set_true) result.written += writer.write(id, true) ? 1 : 0;
    for (int64_t id : set_false) result.written += writer.write(id, false) ? 1 : 0;
    transaction.commit();
    if (!result.stopped) result.marked_ids = std::move(marked);
    return result;
}

}  // namespace tobrin
