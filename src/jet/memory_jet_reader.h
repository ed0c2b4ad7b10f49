#pragma once
// A Jet reader over tables held in memory: what the tests and the benchmark convert from.
#include <QStringList>
#include <vector>

#include "jet/jet_reader.h"

namespace tobrin::jet {

struct MemoryJetTable {
    QString name;
    std::vector<JetColumn> columns;
    std::vector<std::vector<JetValue>> rows;  // values in column order
};

class MemoryJetReader : public JetReader {
  public:
    explicit MemoryJetReader(std::vector<MemoryJetTable> tables) : m_tables(std::move(tables)) {}

    QStringList table_names() const override;
    std::vector<JetColumn> columns(const QString& table) const override;
    int64_t row_count(const QString& table) const override;
    void read_rows(const QString& table,
                   const std::function<bool(const std::vector<JetValue>&)>& row) override;

  private:
    const MemoryJetTable& find(const QString& table) const;

    std::vector<MemoryJetTable> m_tables;
};

}  // namespace tobrin::jet
