#pragma once
// Log databases for the data sheet's tests: a copy of the built template holding `count`
// messages written with SQLite directly. Message i (ID i, 1-based) has number i, subject
// "s" + i in five digits, poster "p" + i, a body of two CR LF lines, and a date that is
// not in ID order: 2000/01/01 plus (i × 37 mod count) days, so every date differs when
// count is not a multiple of 37.
#include <QString>

#include "support/sql_fixture.h"

namespace tobrin::test {

// One text value of the row with this ID, read with SQLite directly.
inline QString stored_text(const QString& path, const QString& field, qint64 id) {
    return query_text(path, QStringLiteral("SELECT \"%1\" FROM \"ログ\" WHERE ID = ?").arg(field),
                      id);
}

inline QString subject_of(qint64 id) { return QStringLiteral("s%1").arg(id, 5, 10, QChar(u'0')); }

inline void fill_log_rows(const QString& path, int count) {
    exec_sql(path,
             QStringLiteral(
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                 "INSERT INTO \"ログ\" (ID, BBS, \"番号\", \"題名\", \"投稿者\", \"フロム\", "
                 "\"投稿日\", \"内容\", Flg) "
                 "SELECT i, 1, i, printf('s%05d', i), 'p' || i, NULL, "
                 "datetime('2000-01-01', '+' || (i * 37 % %1) || ' days'), "
                 "'body ' || i || char(13, 10) || 'second line', 0 FROM n")
                 .arg(count));
}

}  // namespace tobrin::test
