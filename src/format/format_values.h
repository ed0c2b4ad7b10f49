#pragma once
// One row of table format as plain values, and the field names of table 名称, read from a
// database once so that the editor's preview and the format files never hold a record set.
#include <QString>
#include <array>
#include <map>
#include <optional>
#include <vector>

#include "logmake/format_identification.h"
#include "logmake/piece_table_building.h"

namespace tobrin {

class Database;
class Recordset;

// Every column of table format but ID. std::nullopt is Null; an empty text is kept apart
// from Null because the table holds both and a format file must give back what it read.
struct FormatValues {
    std::optional<QString> name;
    std::optional<QString> name_frm;
    std::optional<QString> adress;
    std::array<std::optional<QString>, 8> delimiters;  // 区切り0 (start marker) … 区切り7
    std::array<std::optional<int>, 7> names;           // 名称1 … 名称7: ids of table 名称

    bool operator==(const FormatValues&) const = default;

    // What identification reads of the format (Null as "").
    IdentifyingTexts identifying_texts() const;
    // Whether any delimiter is set: log creation recognises no text by a format without one.
    bool has_delimiters() const;
    // What the cutting reads of the format (Null as "", no "{ENTER}" replaced yet).
    FormatLayout layout() const;
};

// The 18 columns in table order: "name", "nameFRM", "adress", "区切り0" … "区切り7",
// "名称1" … "名称7". Index 0..2 texts, 3..10 delimiters, 11..17 name numbers.
constexpr int format_column_count = 18;
QString format_column_name(int column);

// The current record of format_rs (EngineError 3021 without one).
FormatValues read_format_values(const Recordset& format_rs);

// Sets every column but ID of the record being edited or added (the caller runs edit() or
// add_new() before and update() after). EngineError 3163 when a text is longer than its
// column.
void write_format_values(Recordset& format_rs, const FormatValues& values);

// Every format of the database in table order (the order in which find_format walks them).
std::vector<FormatValues> read_all_formats(Database& db);

// Table 名称 as id → field name (Null as ""); of rows sharing an id the first in table order
// counts, as the log creation's lookup finds it.
using NameFields = std::map<int, QString>;
NameFields read_name_fields(Database& db);

// The piece table log creation builds for the format (a name number without a row of
// 名称 routes its piece nowhere).
PieceTable piece_table_for(const FormatValues& format, const NameFields& names);

}  // namespace tobrin
