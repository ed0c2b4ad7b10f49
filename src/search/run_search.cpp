/*
 * Runs a search on the base log set in a fixed order. Word matches are first marked into Flg, then
 * the sort and the filter are set on log_rs, then the displayed set is opened. search_reset clears
 * the filter only.
 */
#include "search/run_search.h"

#include "db/log_schema.h"
#include "platform/engine_error.h"
#include "platform/progress.h"
#include "platform/prompts.h"
#include "platform/storage/database.h"
#include "platform/storage/recordset.h"
#include "search/search_filter.h"

namespace tobrin {

// The parts are joined by lone carriage returns, not CR LF.
QString rejected_filter_message(const QString& filter) {
    return filter + QChar(13) + QStringLiteral("検索条件に誤りがあります。") + QChar(13) +
           QStringLiteral("確認してください。");
}

SearchOutcome run_search(SearchContext& context, const SearchConditions& conditions,
                         const QString& sort_expression) {
    SearchOutcome outcome;
    Recordset& log_rs = context.log_rs;
    // An empty database returns with ran false, before the panel opens.
    if (log_rs.record_count() == 0) return outcome;
    outcome.ran = true;
    log_rs.move_last();
    log_rs.move_first();
    PanelOpen panel(context.progress, log_rs.record_count());

    const std::vector<SearchTerm> terms = search_terms(conditions);
    if (conditions.mode != SearchMode::Equal && !terms.empty()) {
        try {
            outcome.marked = mark_matches(
                context.log_db, context.progress, terms, conditions.mode == SearchMode::And,
                conditions.mode == SearchMode::Or, conditions.case_sensitive);
        } catch (const EngineError& error) {
            context.prompts.message_box(error.description(), box_style::exclamation);
            // A marking failure returns before Sort or Filter change, so log_rs is as it was and
            // displayed is null.
            return outcome;
        }
    }

    log_rs.set_sort(sort_expression);
    outcome.current_sort = log_rs.sort();

    std::optional<int64_t> board_id;
    if (!conditions.bbs.isEmpty()) board_id = find_board_id(context.format_rs, conditions.bbs);
    outcome.filter = search_filter(conditions.mode, terms, board_id);
    // An empty filter leaves log_rs's Filter as it was and displayed null.
    if (outcome.filter.isEmpty()) return outcome;

    // Kept so that a rejected filter can be undone.
    const QString previous = log_rs.filter();
    log_rs.set_filter(outcome.filter);
    try {
        // The pass knows what "[Flg] = true" selects: the set in ID order need not read
        // the table again.
        if (outcome.marked.marked_ids && !board_id)
            context.log_db.share_row_ids(log_schema::log_table(), {outcome.filter},
                                         outcome.marked.marked_ids);
        outcome.displayed = log_rs.open_recordset();
        outcome.displayed->record_count();  // read now, while the shared IDs are held
    } catch (const EngineError&) {
        context.prompts.message_box(rejected_filter_message(outcome.filter));
        log_rs.set_filter(previous);
        outcome.rejected = true;
    }
    return outcome;
}

std::unique_ptr<Recordset> search_reset(Recordset& log_rs) {
    log_rs.set_filter(QString());
    return log_rs.open_recordset();
}

}  // namespace tobrin
