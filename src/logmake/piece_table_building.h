#pragma once
// The piece table of a run, built from a format's delimiters and name numbers.
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "logmake/piece_processing.h"

namespace tobrin {

class Recordset;

// What the cutting reads of one format, Null as "" (and as nullopt for a name number).
struct FormatLayout {
    QString start_marker;                                  // 区切り0
    std::array<QString, piece_slots> delimiters;           // 区切り1 … 区切り7 as stored
    std::array<std::optional<qint64>, piece_slots> names;  // 名称1 … 名称7
};

// The layout of the current record of format_rs.
FormatLayout read_format_layout(const Recordset& format_rs);

// Slot k gets delimiter k + 1 ("{ENTER}" as a carriage return) and, when it has one and
// its name number is above 1, the field field_of(number) ("" = no row of 名称 with that id:
// the piece is cut but not stored). field_of is asked once per such slot, in slot order.
PieceTable build_piece_table(const FormatLayout& layout,
                             const std::function<QString(qint64 name_id)>& field_of);

}  // namespace tobrin
