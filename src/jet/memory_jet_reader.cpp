/*
 * Serves the JetReader calls from tables kept in memory. Each call that names a table looks it up
 * through find, so an unknown name throws unknown_table, and then returns that table's stored
 * columns, row count or rows.
 */
#include "jet/memory_jet_reader.h"

namespace tobrin::jet {

QStringList MemoryJetReader::table_names() const {
    QStringList names;
    for (const MemoryJetTable& t : m_tables) names << t.name;
    return names;
}

const MemoryJetTable& MemoryJetReader::find(const QString& table) const {
    const int index = find_name(table_names(), table);
    if (index < 0) throw unknown_table(table);
    return m_tables[static_cast<size_t>(index)];
}

std::vector<JetColumn> MemoryJetReader::columns(const QString& table) const {
    return find(table).columns;
}

int64_t MemoryJetReader::row_count(const QString& table) const {
    return static_cast<int64_t>(find(table).rows.size());
}

// Rows go out in the order they are stored. A false from the callback ends the reading at once.
void MemoryJetReader::read_rows(const QString& table,
                                const std::function<bool(const std::vector<JetValue>&)>& row) {
    for (const std::vector<JetValue>& values : find(table).rows)
        if (!row(values)) return;
}

}  // namespace tobrin::jet
