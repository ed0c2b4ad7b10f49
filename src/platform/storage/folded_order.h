#pragma once
// Row ids in the order of one text field under text comparison: the folded text compared as
// bytes, Null first, ties by row id — what ORDER BY tobrin_fold(field), rowid gives, put in
// order here instead of by SQLite's sorter. Messages share few distinct subjects and
// posters, so each distinct text is folded once and only the distinct keys are sorted.
#include <cstdint>
#include <optional>
#include <vector>

namespace tobrin::storage {

class Statement;

// Steps `rows`, whose columns are the row id and the field, to its end. No order when a
// value is neither a text nor Null (the field's type is not what such an order assumes).
std::optional<std::vector<int64_t>> ids_in_folded_order(Statement& rows, bool descending);

}  // namespace tobrin::storage
