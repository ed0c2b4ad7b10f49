#pragma once
// Criteria and sort trees compiled to SQL for one table. Field names are checked against
// the table's schema and quoted; every value stands as a bound parameter, so no text of
// a user ever becomes SQL. Text comparisons and text order use text comparison.
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/expression_parser.h"
#include "platform/storage/sql_value.h"

namespace tobrin::storage {

struct TableSchema;

struct CompiledSql {
    std::string sql;                   // a WHERE condition or an ORDER BY list
    std::vector<SqlValue> parameters;  // bound to its ?s in order
};

// A WHERE condition (without the keyword). EngineError 3070 for a field the table does
// not have, 3075 for an expression that is no condition, 3077 for a value that cannot be
// compared with its field (a text that is not a date against a date field).
CompiledSql compile_criteria(const Expression& criteria, const TableSchema& table);
CompiledSql compile_criteria(const QString& criteria, const TableSchema& table);

// An ORDER BY list (without the keywords) ending with the row id, so that equal keys
// keep one order from one opening to the next. 3070 for an unknown field.
std::string compile_order(const std::vector<SortKey>& keys, const TableSchema& table);

// When the order is row id order alone (no keys, or the integer primary key), whether it
// is descending; nothing otherwise. 3070 for an unknown field.
std::optional<bool> row_id_order(const std::vector<SortKey>& keys, const TableSchema& table);

// An order by one text field alone, which ids_in_folded_order can put together.
struct FoldedTextOrder {
    int field = 0;
    bool descending = false;
};
std::optional<FoldedTextOrder> folded_text_order(const std::vector<SortKey>& keys,
                                                 const TableSchema& table);

// Throws 3070 unless the table has the field; its index otherwise.
int require_field(const TableSchema& table, const QString& name);

}  // namespace tobrin::storage
