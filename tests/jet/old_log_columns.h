/*
 * Supplies two fixed lists of JetColumn values for tests of the old log database, each column with
 * a name, a type and, for text columns, a length: one list for the message table and one for the
 * format table.
 */
#pragma once
// The columns of the old engine's log database, as a reader of its files gives them.
#include <vector>

#include "jet/jet_reader.h"

namespace tobrin::test {

using jet::JetColumn;
using jet::JetType;

// board sets the type of the BBS column only; every other column keeps the type written here.
inline std::vector<JetColumn> old_log_columns(JetType board = JetType::Integer) {
    return {{"ID", JetType::Counter},       {"BBS", board},
            {"番号", JetType::Text, 50},    {"題名", JetType::Text, 255},
            {"投稿者", JetType::Text, 255}, {"フロム", JetType::Text, 255},
            {"投稿日", JetType::DateTime},  {"内容", JetType::Memo},
            {"Flg", JetType::Boolean}};
}

inline std::vector<JetColumn> old_format_columns() {
    std::vector<JetColumn> columns{{"ID", JetType::Counter},
                                   {"name", JetType::Text, 50},
                                   {"nameFRM", JetType::Text, 50},
                                   {"adress", JetType::Text, 255}};
    // This adds eight delimiter columns, 区切り0 to 区切り7, and the next loop adds seven name columns,
    // 名称1 to 名称7, giving nineteen columns in all.
    for (int n = 0; n <= 7; ++n)
        columns.push_back({QStringLiteral("区切り%1").arg(n), JetType::Text, 255});
    for (int n = 1; n <= 7; ++n)
        columns.push_back({QStringLiteral("名称%1").arg(n), JetType::Integer});
    return columns;
}

}  // namespace tobrin::test
