#pragma once
// Which board a captured text comes from: the first format (in table order) whose
// identifying name stands as the first line, near the end, or before the first message.
#include <QString>

namespace tobrin {

class Recordset;

// The fields of table format that the log creation reads.
QString format_delimiter_field(int n);  // "区切り0" … "区切り7"
QString format_name_field(int n);       // "名称1" … "名称7"

// A delimiter as it is searched for: the exact text "{ENTER}" stands for a carriage return.
QString expand_delimiter(const QString& delimiter);

// nameFRM when it is greater than " " (one blank), else name when it is, else "".
QString identifying_name(const Recordset& format_rs);

// The ID of the first matching format (current record of format_rs then), or -1 when
// none matches or the table has no format.
int find_format(Recordset& format_rs, const QString& text, const QString& first_line);

}  // namespace tobrin
