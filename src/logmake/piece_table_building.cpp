#include "logmake/piece_table_building.h"

#include "db/log_schema.h"
#include "logmake/format_identification.h"
#include "platform/storage/recordset.h"

namespace tobrin {

FormatLayout read_format_layout(const Recordset& format_rs) {
    const auto text = [&format_rs](const QString& field) {
        const Value v = format_rs.value(field);
        return v.isNull() ? QString() : v.toString();
    };
    FormatLayout layout;
    layout.start_marker = text(log_schema::format_delimiter(0));
    for (int k = 0; k < piece_slots; ++k) {
        layout.delimiters[k] = text(log_schema::format_delimiter(k + 1));
        bool ok = false;
        const qint64 name_id =
            format_rs.value(log_schema::format_piece_name(k + 1)).toLongLong(&ok);
        if (ok) layout.names[k] = name_id;
    }
    return layout;
}

PieceTable build_piece_table(const FormatLayout& layout,
                             const std::function<QString(qint64 name_id)>& field_of) {
    PieceTable table;
    table.start_marker = layout.start_marker;
    for (int k = 0; k < piece_slots; ++k) {
        PieceSlot& slot = table.entries[k];
        slot.delimiter = expand_delimiter(layout.delimiters[k]);
        if (slot.delimiter.isEmpty()) continue;
        const std::optional<qint64> name_id = layout.names[k];
        if (name_id && *name_id > 1) slot.field = field_of(*name_id);
    }
    return table;
}

}  // namespace tobrin
