/*
 * Moves formats between records of table format and FormatValues, where a Null field is an empty
 * optional. It also derives what identification and cutting need: the identifying texts, the
 * layout, and a piece table whose name numbers are resolved through table 名称. Fields are addressed
 * by column name, the same names the format file uses as keys.
 */
#include "format/format_values.h"

#include <algorithm>

#include "db/log_schema.h"
#include "platform/storage/database.h"
#include "platform/storage/recordset.h"

namespace tobrin {

namespace {
const QString table_format = QStringLiteral("format");
const QString table_names = QStringLiteral("名称");

std::optional<QString> optional_text(const Value& v) {
    if (v.isNull()) return std::nullopt;
    return v.toString();
}

std::optional<int> optional_number(const Value& v) {
    if (v.isNull()) return std::nullopt;
    return static_cast<int>(v.toLongLong());  // a SMALLINT column holds 16-bit numbers
}

Value stored(const std::optional<QString>& text) { return text ? Value(*text) : Value(); }
Value stored(const std::optional<int>& number) {
    return number ? Value(static_cast<qint64>(*number)) : Value();
}

QString plain(const std::optional<QString>& text) { return text.value_or(QString()); }
}  // namespace

IdentifyingTexts FormatValues::identifying_texts() const {
    // The name, nameFRM, start marker and first delimiter, with Null as empty text.
    return {plain(name), plain(name_frm), plain(delimiters[0]), plain(delimiters[1])};
}

bool FormatValues::has_delimiters() const {
    // A Null delimiter counts as empty, so a format whose delimiters are all Null or empty has
    // none.
    return std::any_of(delimiters.begin(), delimiters.end(),
                       [](const std::optional<QString>& d) { return !plain(d).isEmpty(); });
}

FormatLayout FormatValues::layout() const {
    FormatLayout layout;
    // Stored delimiter 0 is the start marker and the rest shift down one, so stored delimiter 1
    // becomes layout delimiter 0. A Null name number leaves the layout's own default in place.
    layout.start_marker = plain(delimiters[0]);
    for (int k = 0; k < piece_slots; ++k) {
        layout.delimiters[k] = plain(delimiters[k + 1]);
        if (names[k]) layout.names[k] = *names[k];
    }
    return layout;
}

QString format_column_name(int column) {
    if (column == 0) return QStringLiteral("name");
    if (column == 1) return QStringLiteral("nameFRM");
    if (column == 2) return QStringLiteral("adress");
    // Column 3 is delimiter 0 and column 10 is delimiter 7; column 11 gives piece name 1, so piece
    // names count from 1.
    if (column < 11) return log_schema::format_delimiter(column - 3);
    return log_schema::format_piece_name(column - 10);
}

FormatValues read_format_values(const Recordset& format_rs) {
    FormatValues values;
    values.name = optional_text(format_rs.value(format_column_name(0)));
    values.name_frm = optional_text(format_rs.value(format_column_name(1)));
    values.adress = optional_text(format_rs.value(format_column_name(2)));
    for (int k = 0; k < 8; ++k)
        values.delimiters[k] = optional_text(format_rs.value(log_schema::format_delimiter(k)));
    for (int k = 0; k < 7; ++k)
        values.names[k] = optional_number(format_rs.value(log_schema::format_piece_name(k + 1)));
    return values;
}

void write_format_values(Recordset& format_rs, const FormatValues& values) {
    format_rs.set_value(format_column_name(0), stored(values.name));
    format_rs.set_value(format_column_name(1), stored(values.name_frm));
    format_rs.set_value(format_column_name(2), stored(values.adress));
    for (int k = 0; k < 8; ++k)
        format_rs.set_value(log_schema::format_delimiter(k), stored(values.delimiters[k]));
    for (int k = 0; k < 7; ++k)
        format_rs.set_value(log_schema::format_piece_name(k + 1), stored(values.names[k]));
}

std::vector<FormatValues> read_all_formats(Database& db) {
    std::vector<FormatValues> formats;
    const auto rs = db.open_recordset(table_format, RecordsetType::Dynaset);
    // The loop runs only on a recordset that has records.
    if (rs->record_count() == 0) return formats;
    for (rs->move_first(); !rs->eof(); rs->move_next()) formats.push_back(read_format_values(*rs));
    return formats;
}

NameFields read_name_fields(Database& db) {
    NameFields fields;
    const auto rs = db.open_recordset(table_names, RecordsetType::Dynaset);
    if (rs->record_count() == 0) return fields;
    for (rs->move_first(); !rs->eof(); rs->move_next()) {
        const Value id = rs->value(QStringLiteral("id"));
        // Rows with a Null id are skipped; a Null name becomes empty text, and emplace keeps the
        // first row of a repeated id.
        if (id.isNull()) continue;
        fields.emplace(static_cast<int>(id.toLongLong()),
                       plain(optional_text(rs->value(table_names))));
    }
    return fields;
}

PieceTable piece_table_for(const FormatValues& format, const NameFields& names) {
    // A name number with no row in 名称 resolves to empty text.
    return build_piece_table(format.layout(), [&names](qint64 name_id) {
        const auto found = names.find(static_cast<int>(name_id));
        return found == names.end() ? QString() : found->second;
    });
}

}  // namespace tobrin
