#include "logwin/sort_order.h"

#include "platform/storage/recordset.h"

namespace tobrin {

QString sort_expression(const QString& key, int sort_desc) {
    return QStringLiteral("[") + key + QStringLiteral("] ") +
           (sort_desc == 0 ? QStringLiteral("Asc") : QStringLiteral("Desc"));
}

QString apply_sort(Recordset& log_rs, const QString& key, int sort_desc) {
    log_rs.set_sort(sort_expression(key, sort_desc));
    const QString current_sort = log_rs.sort();
    log_rs.requery();
    return current_sort;
}

}  // namespace tobrin
