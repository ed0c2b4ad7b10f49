#include "platform/storage/schema.h"

#include <QRegularExpression>

#include "platform/engine_error.h"
#include "platform/storage/connection.h"
#include "platform/storage/value_conversion.h"

namespace tobrin::storage {

namespace {

// A value that is not text, such as NULL, an integer or a real, comes back as an empty QString, so
// a missing dflt_value or sql reads as empty.
QString column_text(const Statement& statement, int column) {
    const SqlValue value = statement.column_value(column);
    if (const auto* text = std::get_if<std::string>(&value)) return QString::fromStdString(*text);
    return QString();
}

// The text of a literal default ("0", "'abc'", "-1.5", "NULL", "TRUE"); nothing for an
// expression, which SQLite evaluates itself when a row is inserted.
std::optional<Value> parse_literal_default(const QString& text) {
    // An empty text and NULL both give a null Value. Single-quoted text loses its outer quotes and
    // each doubled quote becomes one, so 'it''s' gives it's. Integers are tried before reals, so
    // "0" stays an integer while "-1.5" becomes a double. Anything else, such as CURRENT_TIMESTAMP
    // or a parenthesised expression, gives nothing.
    const QString t = text.trimmed();
    if (t.isEmpty() || t.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) return Value();
    if (t.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) return Value(qint64(1));
    if (t.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) return Value(qint64(0));
    if (t.size() >= 2 && t.startsWith(u'\'') && t.endsWith(u'\''))
        return Value(t.mid(1, t.size() - 2).replace(QLatin1String("''"), QLatin1String("'")));
    bool ok = false;
    const qint64 whole = t.toLongLong(&ok);
    if (ok) return Value(whole);
    const double real = t.toDouble(&ok);
    if (ok) return Value(real);
    return std::nullopt;
}

// Takes the first run of digits after an opening parenthesis, so "VARCHAR(50)" gives 50 and
// "DECIMAL(10,2)" gives 10. A declaration without one gives the fallback.
int declared_size(const QString& upper, int fallback) {
    static const QRegularExpression size_pattern(QStringLiteral("\\(\\s*(\\d+)"));
    const auto match = size_pattern.match(upper);
    return match.hasMatch() ? match.captured(1).toInt() : fallback;
}

}  // namespace

EngineError no_such_field(const QString& name) {
    return EngineError(
        error_number::no_such_item,
        QStringLiteral("フィールド '%1' はこのレコードセットにありません。").arg(name));
}

// The case-insensitive pass runs only when no exact match exists. With fields "Name" and "NAME", a
// lookup of "NAME" finds the second and "name" finds the first.
int TableSchema::find_field(const QString& name) const {
    // Callers nearly always spell the name as the file does; the exact comparison is a
    // plain memory comparison, the case-insensitive one folds every character.
    const qsizetype size = name.size();
    // The length and first-character tests skip most candidates before the full comparison.
    const QChar first = size > 0 ? name[0] : QChar();
    for (size_t i = 0; i < fields.size(); ++i) {
        const QString& candidate = fields[i].name;
        if (candidate.size() == size && (size == 0 || candidate[0] == first) && candidate == name)
            return static_cast<int>(i);
    }
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

// For example, a"b becomes "a""b".
std::string quote_identifier(const QString& name) {
    QString quoted = name;
    quoted.replace(u'"', QLatin1String("\"\""));
    return ('"' + quoted + '"').toStdString();
}

FieldInfo field_from_declaration(const QString& name, const QString& declared_type) {
    FieldInfo field;
    field.name = name;
    const QString upper = declared_type.trimmed().toUpper();
    auto has = [&](const char* word) { return upper.contains(QLatin1String(word)); };
    // The branches are tested top to bottom and the first match wins. "BOOLEAN" is taken here
    // before the INT test, "DATETIME" becomes Date, "BIGINT" becomes Long and "TEXT(10)" becomes
    // Text of size 10. A plain "TEXT" or "LONGTEXT" becomes Memo.
    if (has("BOOL") || upper == QLatin1String("BIT") || upper == QLatin1String("YESNO")) {
        field.type = FieldType::Boolean;
        field.size = 1;
    } else if (has("DATE") || has("TIME")) {
        field.type = FieldType::Date;
        field.size = 8;
    } else if (has("INT") || upper == QLatin1String("SHORT") || upper == QLatin1String("LONG") ||
               upper == QLatin1String("COUNTER")) {
        // Only the SMALLINT and TINYINT prefixes and an exact SHORT are 2-byte Integer. INTEGER,
        // BIGINT, LONG and COUNTER become 4-byte Long.
        const bool small = upper.startsWith(QLatin1String("SMALLINT")) ||
                           upper.startsWith(QLatin1String("TINYINT")) ||
                           upper == QLatin1String("SHORT");
        field.type = small ? FieldType::Integer : FieldType::Long;
        field.size = small ? 2 : 4;
    } else if (has("CHAR") || (has("TEXT") && upper.contains(u'(') && !has("LONG"))) {
        field.type = FieldType::Text;
        field.size = declared_size(upper, 255);
    } else if (has("REAL") || has("FLOA") || has("DOUB") || has("NUMERIC") || has("DECIMAL") ||
               has("SINGLE") || has("CURRENCY")) {
        field.type = FieldType::Double;
        field.size = 8;
    } else {
        // LONGTEXT, MEMO, TEXT, CLOB and untyped columns: text of any length.
        field.type = FieldType::Memo;
        field.size = 0;
    }
    return field;
}

// Memo, and any type the switch does not list, falls through to LONGTEXT, which
// field_from_declaration reads back as Memo with size 0.
QString declared_type(const FieldInfo& field) {
    switch (field.type) {
        case FieldType::Boolean:
            return QStringLiteral("BOOLEAN");
        case FieldType::Integer:
            return QStringLiteral("SMALLINT");
        case FieldType::Long:
            return QStringLiteral("INTEGER");
        case FieldType::Double:
            return QStringLiteral("DOUBLE");
        case FieldType::Date:
            return QStringLiteral("DATETIME");
        case FieldType::Text:
            return QStringLiteral("VARCHAR(%1)").arg(field.size);
        case FieldType::Memo:
            break;
    }
    return QStringLiteral("LONGTEXT");
}

QStringList read_table_names(Connection& connection) {
    // The backslash escapes the underscore, so only names that really begin with sqlite_ are left
    // out. Rowid order is the order of the catalogue.
    Statement statement(connection,
                        "SELECT name FROM sqlite_master WHERE type = 'table' "
                        "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid");
    QStringList names;
    while (statement.step()) names << column_text(statement, 0);
    return names;
}

std::shared_ptr<TableSchema> read_table_schema(Connection& connection, const QString& table) {
    auto schema = std::make_shared<TableSchema>();
    QString sql;
    {
        Statement statement(connection,
                            "SELECT name, sql FROM sqlite_master WHERE type = 'table' "
                            "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid");
        while (statement.step()) {
            const QString name = column_text(statement, 0);
            if (name.compare(table, Qt::CaseInsensitive) == 0) {
                schema->name = name;
                sql = column_text(statement, 1);
                break;
            }
        }
    }
    if (schema->name.isEmpty()) return nullptr;
    schema->quoted = quote_identifier(schema->name);
    // The pattern is anchored at the end of the CREATE text, so "CREATE TABLE t(a PRIMARY KEY)
    // WITHOUT ROWID" gives has_rowid false.
    static const QRegularExpression without_rowid(QStringLiteral("\\)\\s*WITHOUT\\s+ROWID\\s*$"),
                                                  QRegularExpression::CaseInsensitiveOption);
    schema->has_rowid = !without_rowid.match(sql).hasMatch();
    // The word counts wherever it appears in the statement text, with letter case ignored.
    schema->autoincrement = sql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);

    struct Column {
        QString name, type, default_text;
        bool not_null;
        int pk;
    };
    std::vector<Column> columns;
    {
        Statement statement(connection,
                            "SELECT name, type, \"notnull\", dflt_value, pk "
                            "FROM pragma_table_info(?1) ORDER BY cid");
        // The catalogue's spelling is bound here, not the caller's.
        statement.bind(1, schema->name.toStdString());
        while (statement.step())
            columns.push_back({column_text(statement, 0), column_text(statement, 1),
                               column_text(statement, 3), statement.column_int64(2) != 0,
                               static_cast<int>(statement.column_int64(4))});
    }
    // A rowid alias needs a rowid table, exactly one primary key column, and a type declared
    // exactly as INTEGER. In a two-column key neither column qualifies, and a column declared INT
    // or BIGINT does not qualify either.
    int pk_columns = 0;
    for (const Column& c : columns) pk_columns += c.pk > 0 ? 1 : 0;
    for (const Column& c : columns) {
        FieldInfo field = field_from_declaration(c.name, c.type);
        const bool rowid_alias =
            schema->has_rowid && pk_columns == 1 && c.pk == 1 &&
            c.type.trimmed().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        if (rowid_alias) {
            // The field's index is its position before the push below.
            schema->rowid_field = static_cast<int>(schema->fields.size());
            field.counter = true;
            field.required = true;
        }
        field.required = field.required || c.not_null;
        Value shown;
        // Only a non-null literal default is converted. An expression default, a NULL default, or
        // a conversion that throws leaves shown as a null Value.
        if (const auto literal = parse_literal_default(c.default_text);
            literal && !literal->isNull()) {
            try {
                shown = convert_for_field(*literal, field);
            } catch (const EngineError&) {
                // A default the field's type cannot show is left for SQLite to apply.
            }
        }
        // The three pushes happen together so that defaults, quoted_fields and fields share one
        // index per column.
        schema->defaults.push_back(shown);
        schema->quoted_fields.push_back(quote_identifier(c.name));
        schema->fields.push_back(field);
    }
    return schema;
}

std::vector<IndexInfo> read_indexes(Connection& connection, const TableSchema& table) {
    std::vector<IndexInfo> indexes;
    // The rowid field gets an entry named after itself that holds that field alone.
    if (table.rowid_field >= 0) {
        const QString& field = table.fields[table.rowid_field].name;
        indexes.push_back({field, {field}, true, true});
    }
    std::vector<IndexInfo> listed;
    {
        // Each index is listed by name, uniqueness, and whether its origin is "pk" (a PRIMARY KEY
        // constraint), in descending seq.
        Statement statement(connection,
                            "SELECT name, \"unique\", origin FROM pragma_index_list(?1) "
                            "ORDER BY seq DESC");
        statement.bind(1, table.name.toStdString());
        while (statement.step()) {
            IndexInfo index;
            index.name = column_text(statement, 0);
            index.unique = statement.column_int64(1) != 0;
            index.primary = column_text(statement, 2) == QLatin1String("pk");
            listed.push_back(index);
        }
    }
    for (IndexInfo& index : listed) {
        Statement statement(connection, "SELECT name FROM pragma_index_info(?1) ORDER BY seqno");
        statement.bind(1, index.name.toStdString());
        while (statement.step()) index.fields << column_text(statement, 0);
        indexes.push_back(index);
    }
    return indexes;
}

}  // namespace tobrin::storage
