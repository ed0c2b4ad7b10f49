#pragma once
#include <QString>

namespace tobrin {

// Prepares a value to stand between apostrophes in a criteria, filter or find text: keeps
// the part before the first carriage return and doubles every apostrophe.
QString quote_criteria(const QString& text);

}  // namespace tobrin
