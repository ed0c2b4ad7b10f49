#pragma once
// Criteria, filter and sort texts of the old engine's syntax, parsed into a tree:
//   [題名] = 'it''s' AND [投稿日] = #1999/05/12# AND [BBS] = 3
//   name = 'x' OR NOT ([Flg] = true)      [番号] Is Null      [題名] Like '*abc?'
//   [投稿日] Desc, [ID]
// Field names stand in brackets or bare; texts between apostrophes (or double quotes)
// with the quote doubled inside; dates between number signs, read as cdate reads them.
// Nothing here knows a table: the compiler checks names against the schema.
#include <QString>
#include <memory>
#include <vector>

#include "platform/storage/field_info.h"

namespace tobrin::storage {

struct Expression {
    enum class Kind { Or, And, Not, Compare, IsNull, Like, Field, Literal };
    Kind kind = Kind::Literal;
    QString op;            // Compare: "=", "<>", "<", ">", "<=", ">="
    bool negated = false;  // IsNull: Is Not Null; Like: Not Like
    QString name;          // Field: the name as written
    Value literal;         // Literal: QString, qint64, double, QDateTime or bool
    std::vector<std::unique_ptr<Expression>> operands;
};

// EngineError 3075 for bad syntax (an empty text included), 3077 for a date literal
// that is not a date.
std::unique_ptr<Expression> parse_criteria(const QString& text);

struct SortKey {
    QString field;
    bool descending = false;
};

// "[field] Asc|Desc" separated by commas; an empty text is no order. 3075 for bad syntax.
std::vector<SortKey> parse_sort(const QString& text);

}  // namespace tobrin::storage
