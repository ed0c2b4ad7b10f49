#pragma once
// Rows of a table counted by a field and by the calendar month of a date field, in one
// grouped query: what an overview of an archive draws. Runs on whichever thread owns the
// database (a reader of its own keeps the window's thread free).
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <vector>

#include "platform/storage/field_info.h"

namespace tobrin {

class Database;

struct MonthCount {
    Value group;    // the grouping field's value; null for rows where it is null
    QString month;  // "YYYY-MM"; empty for the rows without a (readable) date
    int64_t count = 0;
    QDateTime first;  // the earliest and the latest date of these rows (invalid without)
    QDateTime last;
};

// One entry per value of group_field and month that has rows, in no particular order.
// 3078 for an unknown table, 3070 for an unknown field (names compared without regard to
// letter case), 3260 when the file stays locked.
std::vector<MonthCount> count_by_month(Database& db, const QString& table,
                                       const QString& group_field, const QString& date_field);

}  // namespace tobrin
