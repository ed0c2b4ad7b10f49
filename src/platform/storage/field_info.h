#pragma once
// What the engine knows of a table's fields and indexes, from the declared SQL types.
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tobrin {

// A field value: a null QVariant is Null; otherwise qint64 (counter, whole numbers),
// double, QString (text, long text), QDateTime (dates, see dates.h) or bool.
using Value = QVariant;

// The old engine's type numbers, which callers compare against (text = 10).
enum class FieldType {
    Boolean = 1,  // BOOLEAN
    Integer = 3,  // SMALLINT: 16-bit
    Long = 4,     // INTEGER, and the counter
    Double = 7,   // REAL, DOUBLE
    Date = 8,     // DATETIME
    Text = 10,    // VARCHAR(n): n bytes in code page 932
    Memo = 12,    // LONGTEXT
};

struct FieldInfo {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;           // bytes for Text; the value's byte size for fixed types; 0 for Memo
    bool counter = false;   // numbered by the engine
    bool required = false;  // NOT NULL
};

struct IndexInfo {
    QString name;
    QStringList fields;
    bool primary = false;
    bool unique = false;
};

}  // namespace tobrin
