#pragma once
// What the engine reads from a file's schema: tables, their fields (typed from the
// declared SQL types) and indexes.
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine_error.h"
#include "platform/storage/field_info.h"

struct sqlite3;

namespace tobrin::storage {

class Connection;

struct TableSchema {
    QString name;                   // as the file spells it
    std::string quoted;             // the name as an SQL identifier
    std::vector<FieldInfo> fields;  // in table order
    std::vector<std::string> quoted_fields;
    // The value a new row shows for each field before anything is assigned: the schema's
    // literal default, or Null (no default, or an expression SQLite evaluates on insert;
    // fields not assigned are left out of the INSERT so SQLite applies its default).
    std::vector<Value> defaults;
    int rowid_field = -1;  // the INTEGER PRIMARY KEY, -1 when none
    bool autoincrement = false;
    bool has_rowid = true;  // false for WITHOUT ROWID tables

    // Index of the field, names compared without regard to letter case; -1 when unknown.
    int find_field(const QString& name) const;
};

// 3265 for a field the table lacks, as record sets report it.
EngineError no_such_field(const QString& name);

// SQL identifier quoting: "name" with inner quotes doubled.
std::string quote_identifier(const QString& name);

// The field type, size and flags a declared SQL type stands for.
FieldInfo field_from_declaration(const QString& name, const QString& declared_type);

// The declared SQL type that field_from_declaration reads back as the field's type and size.
QString declared_type(const FieldInfo& field);

QStringList read_table_names(Connection& connection);
// nullptr when the table does not exist (the name compared without regard to letter case).
std::shared_ptr<TableSchema> read_table_schema(Connection& connection, const QString& table);
// The integer primary key first (named after its field), then the file's indexes.
std::vector<IndexInfo> read_indexes(Connection& connection, const TableSchema& table);

}  // namespace tobrin::storage
