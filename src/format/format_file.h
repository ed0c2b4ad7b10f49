#pragma once
// Formats as shareable files: one UTF-8 JSON document {"formats": [ {...}, ... ]} holding,
// per format, every column of table format but ID by its column name (name numbers as
// numbers, Null as null), in table order.
#include <QByteArray>
#include <QString>
#include <vector>

#include "format/format_values.h"
#include "platform/storage/field_info.h"

namespace tobrin {

class Database;

// The document, columns in table order within each object, one key a line.
QByteArray format_file_text(const std::vector<FormatValues>& formats);

struct FormatFileContent {
    std::vector<FormatValues> formats;
    // "" when the file is sound; else its first fault: "N 行目: " and what is wrong.
    QString error;
};

// Reads and checks a whole document against the columns of table format (`columns`, as
// Database::fields gives them): valid JSON, every key present with its type (text or null;
// a whole number within 16 bits or null), no other key, no text longer than its column in
// code page 932 bytes.
FormatFileContent read_format_file(const QByteArray& bytes, const std::vector<FieldInfo>& columns);

struct FormatImportCounts {
    int added = 0;
    int existing = 0;  // held already: a format with the same name and nameFRM (Null as "")
};

// Adds, in order, the formats that the database does not hold yet, all in one transaction:
// a failure adds none (EngineError propagates).
FormatImportCounts import_formats(Database& db, const std::vector<FormatValues>& formats);

}  // namespace tobrin
