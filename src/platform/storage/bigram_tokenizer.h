#pragma once
// The tokenizer of the full-text index: every pair of neighbouring UTF-16 units of the text
// folded by text comparison is one token, the usual index of Japanese text, which has no
// spaces between its words. A word whose folded form has two units or more is then a phrase
// of its pairs, and every text holding it holds that phrase. Queries are taken as folded
// already (see folded_core).
struct sqlite3;

namespace tobrin::storage {

inline constexpr const char* bigram_tokenizer = "tobrin_bigram";

// Registers the tokenizer with the connection's FTS5; false when the library has no FTS5.
bool register_bigram_tokenizer(sqlite3* db);

}  // namespace tobrin::storage
