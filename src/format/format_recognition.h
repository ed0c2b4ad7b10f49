#pragma once
// Format identification over plain values, with the reason of each outcome in one
// Japanese line: the same rule as log creation's find_format.
#include <QString>
#include <vector>

#include "format/format_values.h"
#include "logmake/format_identification.h"

namespace tobrin {

// The characters before the first carriage return (the whole text without one).
QStringView first_line_of(const QString& text);

// The index of the format log creation would recognise `text` (CR LF line ends) as: the
// first in table order that has delimiters and matches; -1 when none matches or the text has
// no line end (log creation refuses such a text before it looks for a format).
int recognise_format(const std::vector<FormatValues>& formats, const QString& text);

// The place where the identifying name was found, or why it was not (no identifying name;
// not in the first line, the last 100 characters nor before the first delimiter).
QString explain_identification(const Identification& identification);

// The same for one format and a text with CR LF line ends.
QString explain_identification(const FormatValues& format, const QString& text);

}  // namespace tobrin
