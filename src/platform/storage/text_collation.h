#pragma once
// Text comparison inside SQLite: the collation and functions that criteria, filters and
// sorts compile to, so that text equality and text order ignore letter case, width and
// kana type exactly as fold_text does everywhere else.
#include <QString>
#include <string>

struct sqlite3;

namespace tobrin::storage {

// Collation for comparisons: a COLLATE tobrin_text b.
inline constexpr const char* text_collation = "tobrin_text";
// tobrin_fold(x): the folded text, the key text sorts use (folded once per row, then
// compared as bytes, instead of folding inside every comparison of the sort).
inline constexpr const char* fold_function = "tobrin_fold";
// tobrin_like(value, pattern): * any run, ? one character, # one digit, [list] and
// [!list]; under text comparison.
inline constexpr const char* like_function = "tobrin_like";

void register_text_comparison(sqlite3* db);

// The bytes tobrin_fold gives for a UTF-8 text: sorts compare these as bytes.
void fold_utf8(const char* text, int size, std::string& out);

// The wildcard match tobrin_like performs, for callers outside SQL.
bool like_match(const QString& value, const QString& pattern);

}  // namespace tobrin::storage
