/*
 * Looks up table and column names by a linear scan that ignores letter case, and builds the error
 * for a table the file does not hold.
 */
#include "jet/jet_reader.h"

namespace tobrin::jet {

int find_name(const QStringList& names, const QString& name) {
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

int find_column(const std::vector<JetColumn>& columns, const QString& name) {
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

EngineError unknown_table(const QString& table) {
    return EngineError(error_number::table_not_found,
                       QStringLiteral("テーブル '%1' が見つかりません。").arg(table));
}

}  // namespace tobrin::jet
