#pragma once
// The messages a search shows, found without marking them: what the search command of
// tobrin-cli prints. The words are matched exactly as the marking matches them.
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "search/search_conditions.h"

namespace tobrin {

class Database;

// The IDs of the messages of ログ that pass the search (its words, or its "＝" equalities,
// and the board when given), in the order of `sort` (a sort text; "" for ID order).
// Nothing is written. EngineError from the engine: 3077 for a "＝" date that is no date,
// 3070 for a sort field ログ does not have.
std::vector<int64_t> matching_ids(Database& db, const SearchConditions& conditions,
                                  std::optional<int64_t> board_id, const QString& sort);

}  // namespace tobrin
