#pragma once
// The IDs whose Flg a search set, read behind the engine's back, in ID order.
#include <QList>
#include <QString>

#include "support/sql_fixture.h"

namespace tobrin::test {

inline QList<qint64> marked_ids(const QString& path) {
    QList<qint64> ids;
    for (const QString& id : query_text(path,
                                        "SELECT group_concat(\"ID\") FROM (SELECT \"ID\" FROM "
                                        "\"ログ\" WHERE \"Flg\" <> 0 ORDER BY \"ID\")")
                                 .split(',', Qt::SkipEmptyParts))
        ids << id.toLongLong();
    return ids;
}

}  // namespace tobrin::test
