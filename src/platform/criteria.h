#pragma once
#include <QString>

namespace tobrin {

// The part of text before its first carriage return (all of it when it has none).
QString before_line_end(const QString& text);

// Prepares a value to stand between apostrophes in a criteria, filter or find text: keeps
// the part before the first carriage return and doubles every apostrophe. Only for texts
// that become criteria: a value that is stored or compared as a value keeps its apostrophes.
QString quote_criteria(const QString& text);

}  // namespace tobrin
