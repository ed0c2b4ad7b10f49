/*
 * Builds a field's bracketed sort expression and applies it to a record set, which is requeried to
 * take on the new order.
 */
#include "logwin/sort_order.h"

#include "platform/storage/recordset.h"

namespace tobrin {

QString sort_expression(const QString& key, SortDirection direction) {
    return QStringLiteral("[") + key + QStringLiteral("] ") +
           (direction == SortDirection::ascending ? QStringLiteral("Asc") : QStringLiteral("Desc"));
}

QString apply_sort(Recordset& log_rs, const QString& key, SortDirection direction) {
    log_rs.set_sort(sort_expression(key, direction));
    // The returned text is the set's own reading of Sort, not the expression built here.
    const QString current_sort = log_rs.sort();
    log_rs.requery();
    return current_sort;
}

}  // namespace tobrin
