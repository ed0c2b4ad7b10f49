/*
 * Compiles a parsed criteria tree into a parameterised WHERE condition, and sort keys into an
 * ORDER BY list, for one table. Compiler walks the tree recursively, appending text to result.sql
 * and each value to result.parameters as a ? in the same order, so the parameters must be bound in
 * vector order. Field names resolve through require_field to the schema's quoted identifiers. A
 * literal beside a field is converted to that field's type before it is bound. The order helpers
 * also tell callers when an order is row id order alone or one text field alone.
 */
#include "platform/storage/sql_compiler.h"

#include "platform/dates.h"
#include "platform/engine_error.h"
#include "platform/storage/schema.h"
#include "platform/storage/text_collation.h"
#include "platform/storage/value_conversion.h"

namespace tobrin::storage {

namespace {

bool is_text(const FieldInfo& field) {
    return field.type == FieldType::Text || field.type == FieldType::Memo;
}

// Only fields and literals can stand on either side of a comparison, IS NULL or LIKE. Anything
// else there raises the syntax error.
bool is_operand(const Expression& e) {
    return e.kind == Expression::Kind::Field || e.kind == Expression::Kind::Literal;
}

// A literal as SQLite should see it when nothing gives it a field's type.
SqlValue plain_storage(const Value& literal) {
    // True and false become integers 1 and 0, dates become storage date text, and any other type
    // is bound as its string form.
    switch (literal.typeId()) {
        case QMetaType::Bool:
            return int64_t(literal.toBool() ? 1 : 0);
        case QMetaType::LongLong:
            return int64_t(literal.toLongLong());
        case QMetaType::Double:
            return literal.toDouble();
        case QMetaType::QDateTime:
            return storage_date_text(literal.toDateTime()).toStdString();
        default:
            return literal.toString().toStdString();
    }
}

EngineError cannot_compare(const Value& literal, const FieldInfo& field) {
    return EngineError(error_number::cannot_evaluate,
                       QStringLiteral("値 '%1' はフィールド '%2' と比較できません。")
                           .arg(literal.toString(), field.name));
}

// Used once per compile; compile_criteria moves result out afterwards.
class Compiler {
  public:
    explicit Compiler(const TableSchema& table) : m_table(table) {}

    CompiledSql result;

    // Every And and Or is parenthesised, so the tree's grouping holds whatever SQL's own
    // precedence is. a=1 Or (b=2 And c=3) on numeric fields gives (("a" = ?) OR (("b" = ?) AND
    // ("c" = ?))), with parameters 1, 2, 3.
    void condition(const Expression& e) {
        switch (e.kind) {
            case Expression::Kind::Or:
            case Expression::Kind::And:
                out("(");
                condition(*e.operands[0]);
                out(e.kind == Expression::Kind::Or ? " OR " : " AND ");
                condition(*e.operands[1]);
                out(")");
                break;
            case Expression::Kind::Not:
                out("NOT (");
                condition(*e.operands[0]);
                out(")");
                break;
            case Expression::Kind::Compare:
                compare(e);
                break;
            case Expression::Kind::IsNull:
                if (!is_operand(*e.operands[0])) no_condition();
                out("(");
                // No field type is passed, so a literal here is bound in its plain form.
                operand(*e.operands[0], nullptr);
                out(e.negated ? " IS NOT NULL)" : " IS NULL)");
                break;
            case Expression::Kind::Like:
                like(e);
                break;
            case Expression::Kind::Field: {
                // A bare field works as a condition only when it is numeric or boolean, and it is
                // compiled as (field <> 0). Text and date fields are refused.
                const FieldInfo& field = m_table.fields[require_field(m_table, e.name)];
                if (is_text(field) || field.type == FieldType::Date)
                    throw EngineError(
                        error_number::cannot_evaluate,
                        QStringLiteral("フィールド '%1' は条件になりません。").arg(field.name));
                out("(");
                operand(e, nullptr);
                out(" <> 0)");
                break;
            }
            case Expression::Kind::Literal: {
                // A bare literal must be a boolean or a number. True becomes (? <> 0) with 1
                // bound.
                const int type = e.literal.typeId();
                if (type != QMetaType::Bool && type != QMetaType::LongLong &&
                    type != QMetaType::Double)
                    throw EngineError(
                        error_number::cannot_evaluate,
                        QStringLiteral("'%1' は条件になりません。").arg(e.literal.toString()));
                out("(");
                bind(plain_storage(e.literal));
                out(" <> 0)");
                break;
            }
        }
    }

  private:
    [[noreturn]] void no_condition() const {
        throw EngineError(
            error_number::syntax_error,
            QStringLiteral("式の構文が正しくありません。比較できるのはフィールドと値だけです。"));
    }

    void out(const char* text) { result.sql += text; }

    // Each ? is appended together with its value, which keeps text and parameters in step.
    void bind(const SqlValue& value) {
        result.sql += '?';
        result.parameters.push_back(value);
    }

    // An unknown field name throws here through require_field.
    const FieldInfo* field_of(const Expression& e) {
        if (e.kind != Expression::Kind::Field) return nullptr;
        return &m_table.fields[require_field(m_table, e.name)];
    }

    // Writes a field or a literal; a literal compared with a field takes that field's type.
    void operand(const Expression& e, const FieldInfo* other_field) {
        if (e.kind == Expression::Kind::Field) {
            result.sql += m_table.quoted_fields[require_field(m_table, e.name)];
            return;
        }
        // With no field on the other side (literal against literal, IS NULL, LIKE), nothing gives
        // the literal a type.
        if (!other_field) {
            bind(plain_storage(e.literal));
            return;
        }
        Value converted;
        // A conversion that throws, or one that yields Null, is reported as the literal not
        // comparing with the field. A text that is not a date, set against a date field, is one
        // such case.
        try {
            converted = convert_for_field(e.literal, *other_field, SizeCheck::Ignore);
        } catch (const EngineError&) {
            throw cannot_compare(e.literal, *other_field);
        }
        if (converted.isNull()) throw cannot_compare(e.literal, *other_field);
        bind(to_storage(converted, *other_field));
    }

    void compare(const Expression& e) {
        const Expression& left = *e.operands[0];
        const Expression& right = *e.operands[1];
        if (!is_operand(left) || !is_operand(right)) no_condition();
        const FieldInfo* left_field = field_of(left);
        const FieldInfo* right_field = field_of(right);
        // The comparison is textual when either side is a text field, or when both sides are
        // string literals.
        const bool texts =
            (left_field && is_text(*left_field)) || (right_field && is_text(*right_field)) ||
            (!left_field && !right_field && left.literal.typeId() == QMetaType::QString &&
             right.literal.typeId() == QMetaType::QString);
        out("(");
        operand(left, right_field);
        // COLLATE follows the left operand, so Name = 'x' compiles to ("Name" COLLATE
        // <text_collation> = ?).
        if (texts) {
            out(" COLLATE ");
            out(text_collation);
        }
        out(" ");
        // The operator text is copied as the tree holds it.
        result.sql += e.op.toStdString();
        out(" ");
        operand(right, left_field);
        out(")");
    }

    // like_function is called rather than the LIKE operator. Not Like gives (NOT fn(value, ?)). A
    // literal pattern is bound as its string form, whatever type it has.
    void like(const Expression& e) {
        const Expression& value = *e.operands[0];
        const Expression& pattern = *e.operands[1];
        if (!is_operand(value) || !is_operand(pattern)) no_condition();
        out(e.negated ? "(NOT " : "(");
        out(like_function);
        out("(");
        operand(value, nullptr);
        out(", ");
        if (pattern.kind == Expression::Kind::Literal)
            bind(pattern.literal.toString().toStdString());
        else
            operand(pattern, nullptr);
        out("))");
    }

    const TableSchema& m_table;
};

}  // namespace

// The name is trimmed before lookup, but the error repeats it as given.
int require_field(const TableSchema& table, const QString& name) {
    const int index = table.find_field(name.trimmed());
    if (index < 0)
        throw EngineError(error_number::unknown_field_name,
                          QStringLiteral("フィールド名 '%1' を認識できません。").arg(name));
    return index;
}

CompiledSql compile_criteria(const Expression& criteria, const TableSchema& table) {
    Compiler compiler(table);
    compiler.condition(criteria);
    return std::move(compiler.result);
}

CompiledSql compile_criteria(const QString& criteria, const TableSchema& table) {
    // Errors from parsing come from parse_criteria, before any SQL is built.
    return compile_criteria(*parse_criteria(criteria), table);
}

// Text keys sort through fold_function. Name ascending gives fold("Name") ASC, rowid ASC. Name
// descending then the rowid field "ID" descending gives fold("Name") DESC, "ID" DESC with no
// tie-breaker. No keys at all gives rowid ASC.
std::string compile_order(const std::vector<SortKey>& keys, const TableSchema& table) {
    std::string sql;
    bool last_descending = false;
    bool ends_with_rowid = false;
    for (const SortKey& key : keys) {
        const int index = require_field(table, key.field);
        const FieldInfo& field = table.fields[index];
        if (!sql.empty()) sql += ", ";
        if (is_text(field))
            sql += std::string(fold_function) + "(" + table.quoted_fields[index] + ")";
        else
            sql += table.quoted_fields[index];
        sql += key.descending ? " DESC" : " ASC";
        last_descending = key.descending;
        // Only the last key decides this. rowid_field is -1 when there is none, which no field
        // index equals.
        ends_with_rowid = index == table.rowid_field;
    }
    if (ends_with_rowid) return sql;
    // The tie-breaker follows the last key's direction so that an index on that key can
    // deliver the whole order without a sort.
    if (!sql.empty()) sql += ", ";
    sql += last_descending ? "rowid DESC" : "rowid ASC";
    return sql;
}

std::optional<FoldedTextOrder> folded_text_order(const std::vector<SortKey>& keys,
                                                 const TableSchema& table) {
    // Exactly one key, and it must be on a Text or Memo field.
    if (keys.size() != 1) return std::nullopt;
    const int index = require_field(table, keys[0].field);
    if (!is_text(table.fields[index])) return std::nullopt;
    return FoldedTextOrder{index, keys[0].descending};
}

std::optional<bool> row_id_order(const std::vector<SortKey>& keys, const TableSchema& table) {
    // No keys means ascending row id order. In a table without a rowid field, one key never
    // matches, so the result is nothing.
    if (keys.empty()) return false;
    if (keys.size() == 1 && require_field(table, keys[0].field) == table.rowid_field)
        return keys[0].descending;
    return std::nullopt;
}

}  // namespace tobrin::storage
