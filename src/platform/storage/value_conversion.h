#pragma once
// Values in and out of fields: every value is written with its field's own type, never
// left to SQLite's column affinity (a body "0123" stays text, a SMALLINT is an integer,
// a date is "YYYY-MM-DD HH:MM:SS" text, a yes/no field 0 or 1).
#include "platform/storage/field_info.h"
#include "platform/storage/sql_value.h"

struct sqlite3_stmt;

namespace tobrin::storage {

enum class SizeCheck { Enforce, Ignore };

// A caller's value as the field's Value: a text into a date field goes through cdate
// (13 when it is not a date), a text that is not a number into a number field is 3421,
// a whole number out of the field's range is 6, a text longer than a text field's byte
// size in code page 932 is 3163 (unless ignored). An empty text into a field that is not
// text is Null, as a cleared box gives.
Value convert_for_field(const Value& value, const FieldInfo& field,
                        SizeCheck size_check = SizeCheck::Enforce);

// The stored form of a value that convert_for_field has produced.
SqlValue to_storage(const Value& value, const FieldInfo& field);

// A key looked for in the field, in its stored form (its size not checked); 3077 when it
// cannot be evaluated as the field's value.
SqlValue seek_key(const Value& key, const FieldInfo& field);

// A stored value read as the field's type; a stored value the type cannot hold (written
// by another tool) is given back as its text rather than lost.
Value from_storage(const SqlValue& stored, const FieldInfo& field);
Value read_column(sqlite3_stmt* statement, int column, const FieldInfo& field);

// A column as a result row holds it, kept to be read as its field's type later.
struct StoredColumn {
    int type = 5;  // SQLite's type code: 1 integer, 2 float, 3 text, 4 blob, 5 null
    int64_t whole = 0;
    double real = 0;
    const char* text = nullptr;  // UTF-8, `bytes` long
    int bytes = 0;

    bool is_null() const { return type == 5; }
    bool is_integer() const { return type == 1; }
    bool is_text() const { return type == 3; }
};
StoredColumn stored_column(sqlite3_stmt* statement, int column);
// A text kept elsewhere, as if it were stored.
inline StoredColumn stored_text(const std::string& utf8) {
    StoredColumn stored;
    stored.type = 3;
    stored.text = utf8.data();
    stored.bytes = static_cast<int>(utf8.size());
    return stored;
}
Value read_stored(const StoredColumn& stored, const FieldInfo& field);

}  // namespace tobrin::storage
