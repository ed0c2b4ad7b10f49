#pragma once
// The order of the displayed set: the sort expression a header field gives, and the sort
// applied to the window's base record set, from which the displayed set is re-opened.
#include <QMetaType>
#include <QString>

namespace tobrin {

class Recordset;

enum class SortDirection { ascending, descending };

// "[" + key + "] " + "Asc" or "Desc": "[投稿日] Desc".
QString sort_expression(const QString& key, SortDirection direction);

// Puts the expression for key into log_rs's Sort and requeries log_rs; returns the Sort
// as log_rs reads it back (the window keeps it as current_sort). A key that names no
// field fails with the engine's error when the ordered set is opened.
QString apply_sort(Recordset& log_rs, const QString& key, SortDirection direction);

}  // namespace tobrin

Q_DECLARE_METATYPE(tobrin::SortDirection)
