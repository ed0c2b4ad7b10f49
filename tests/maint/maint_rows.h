#pragma once
// What the data maintenance tests read back with SQLite directly: one field of every
// message in ID order, and the IDs of a record set in its order.
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/storage/recordset.h"
#include "support/sql_fixture.h"

namespace tobrin::test {

// The field of every message of ログ in ID order as stored, Null as "<null>".
inline QStringList stored_column(const QString& path, const QString& field) {
    const QString sql = QStringLiteral(
                            "SELECT group_concat(v, '|') FROM (SELECT ifnull(\"%1\", '<null>') "
                            "AS v FROM \"ログ\" ORDER BY \"ID\")")
                            .arg(field);
    return query_text(path, sql).split(u'|');
}

inline QList<qint64> ids_of(Recordset& rs) {
    QList<qint64> ids;
    if (rs.record_count() == 0) return ids;
    for (rs.move_first(); !rs.eof(); rs.move_next()) ids << rs.bookmark();
    return ids;
}

}  // namespace tobrin::test
