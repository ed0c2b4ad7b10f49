#pragma once
// The messages an "AND"/"OR" search has to look at, found through the full-text index
// instead of reading every message. Each candidate is still checked with the very
// comparison of the scan, so the index changes which messages are read, never a verdict.
#include <cstdint>
#include <optional>
#include <vector>

#include "search/search_conditions.h"

namespace tobrin {

class Database;

// Ascending ids of a set holding every message that passes the terms (and_mode, or_mode
// and case_sensitive as TermMatcher takes them); nothing when the index cannot tell and
// every message must be read: no index ready, no word the index can look up in "AND" mode
// (a word of one folded character, a word in 投稿日), or any such word in "OR" mode.
std::optional<std::vector<int64_t>> word_candidates(Database& db,
                                                    const std::vector<SearchTerm>& terms,
                                                    bool and_mode, bool or_mode,
                                                    bool case_sensitive);

}  // namespace tobrin
