#pragma once
// Reading databases of the old Jet format (the .mdb files of the engine before ours): the
// tables, their columns with their types, and the rows as values. Conversion works on this
// interface only, so it is tested on rows held in memory.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "platform/engine_error.h"

namespace tobrin::jet {

enum class JetType {
    Boolean,
    Byte,
    Integer,  // 16-bit
    Long,     // 32-bit
    Counter,  // a Long the engine numbers
    Currency,
    Single,
    Double,
    DateTime,
    Text,
    Memo,
    Other,  // binary, OLE object, replication ID, decimal: never in a log database
};

struct JetColumn {
    QString name;
    JetType type = JetType::Text;
    int size = 0;  // characters for Text; 0 otherwise
};

// Currency as the file stores it: a whole number of ten-thousandths, exact.
struct JetCurrency {
    int64_t ten_thousandths = 0;
    bool operator==(const JetCurrency&) const = default;
};

// One stored value. Null; Boolean; Byte, Integer, Long and Counter as int64_t; Single and
// Double as double; DateTime as a date value of dates.h (time zone UTC); Text and Memo as
// QString; Other as the bytes the row holds (for an OLE object its reference, not the
// object).
using JetValue = std::variant<std::monostate, bool, int64_t, double, JetCurrency, QDateTime,
                              QString, QByteArray>;

inline bool is_null(const JetValue& value) { return std::holds_alternative<std::monostate>(value); }

class JetReader {
  public:
    virtual ~JetReader() = default;

    // The user tables, in the file's order (system tables left out).
    virtual QStringList table_names() const = 0;
    // The table's columns in their order; EngineError 3078 for an unknown table. Names are
    // compared without regard to letter case, as the old engine did.
    virtual std::vector<JetColumn> columns(const QString& table) const = 0;
    // The number of rows the file records for the table (for the progress panel).
    virtual int64_t row_count(const QString& table) const = 0;
    // Hands every row of the table to `row`, values in column order, until it returns false.
    virtual void read_rows(const QString& table,
                           const std::function<bool(const std::vector<JetValue>&)>& row) = 0;
};

// The index of a table or a column name in a list, letter case ignored; -1 when absent.
int find_name(const QStringList& names, const QString& name);
int find_column(const std::vector<JetColumn>& columns, const QString& name);

// 3078, the error of a table the file does not hold.
EngineError unknown_table(const QString& table);

}  // namespace tobrin::jet
