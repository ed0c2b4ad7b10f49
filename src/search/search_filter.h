#pragma once
// The filter texts a search gives the base record set: what the user reads when the
// engine rejects one, so every piece is exact ("[題名] = 'it''s' AND [BBS] = 3").
#include <QString>
#include <optional>
#include <vector>

#include "search/search_conditions.h"

namespace tobrin {

class Recordset;

// The "＝" mode's equalities, in term order, empty values skipped: "[field] = 'value'",
// or "[投稿日] = #value#" for the date field (field names compared under text comparison).
QString equality_filter(const std::vector<SearchTerm>& terms);

// The filter of a search: the equalities ("＝") or "[Flg] = true" (AND/OR, when there is
// a term), then "[BBS] = id" when a board is given, joined by " AND " when there is a term.
QString search_filter(SearchMode mode, const std::vector<SearchTerm>& terms,
                      std::optional<int64_t> board_id);

// The ID of the first format named `name` in format_rs ("name = '…'"); nothing when none.
std::optional<int64_t> find_board_id(Recordset& format_rs, const QString& name);

}  // namespace tobrin
