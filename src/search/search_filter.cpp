/*
 * Builds the filter texts a search hands to the record set, and finds a board's ID by its name.
 * search_filter takes the equalities from equality_filter in the "＝" mode, or the flag condition
 * in the AND/OR modes, and then appends the board condition. find_board_id gives the ID that
 * becomes that board condition.
 */
#include "search/search_filter.h"

#include "db/log_schema.h"
#include "platform/criteria.h"
#include "platform/storage/recordset.h"
#include "platform/text_compare.h"

namespace tobrin {

QString equality_filter(const std::vector<SearchTerm>& terms) {
    QString filter;
    for (const SearchTerm& term : terms) {
        // A skipped value adds no separator either, so " AND " only ever sits between two
        // equalities; if every value is empty the result is "".
        if (term.value.isEmpty()) continue;
        if (!filter.isEmpty()) filter += QStringLiteral(" AND ");
        const QString value = quote_criteria(term.value);
        if (text_equal(term.field, log_schema::field_date()))
            filter += QStringLiteral("[") + term.field + QStringLiteral("] = #") + value +
                      QStringLiteral("#");
        else
            filter += QStringLiteral("[") + term.field + QStringLiteral("] = '") + value +
                      QStringLiteral("'");
    }
    return filter;
}

QString search_filter(SearchMode mode, const std::vector<SearchTerm>& terms,
                      std::optional<int64_t> board_id) {
    QString filter;
    if (mode == SearchMode::Equal)
        filter = equality_filter(terms);
    else if (!terms.empty())
        filter = QStringLiteral("[Flg] = true");
    // The prefix test looks at terms, not at filter. For example, AND mode with one term and board
    // 3 gives "[Flg] = true AND [BBS] = 3", and no terms with board 3 gives "[BBS] = 3".
    if (board_id)
        filter = (terms.empty() ? QString() : filter + QStringLiteral(" AND ")) +
                 QStringLiteral("[BBS] = ") + QString::number(*board_id);
    return filter;
}

std::optional<int64_t> find_board_id(Recordset& format_rs, const QString& name) {
    if (!format_rs.find_first(QStringLiteral("name = '") + quote_criteria(name) +
                              QStringLiteral("'")))
        return std::nullopt;
    // The ID is read from the record that find_first stopped on, so the call also moves format_rs.
    return format_rs.value(log_schema::format_id()).toLongLong();
}

}  // namespace tobrin
