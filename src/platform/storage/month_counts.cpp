#include "platform/storage/month_counts.h"

#include "platform/storage/connection.h"
#include "platform/storage/database.h"
#include "platform/storage/schema.h"
#include "platform/storage/sql_compiler.h"
#include "platform/storage/value_conversion.h"

namespace tobrin {

std::vector<MonthCount> count_by_month(Database& db, const QString& table,
                                       const QString& group_field, const QString& date_field) {
    storage::Connection& connection = *db.shared_connection();
    const auto schema = connection.schema(table);
    const int group = storage::require_field(*schema, group_field);
    const int date = storage::require_field(*schema, date_field);
    const std::string& group_sql = schema->quoted_fields[group];
    const std::string& date_sql = schema->quoted_fields[date];
    // strftime gives null for a text that is no date (another tool's value): such rows count
    // for their group and no month. The engine stores dates as "YYYY-MM-DD HH:MM:SS", so
    // the smallest and largest texts are the earliest and latest dates.
    storage::Statement statement(connection, "SELECT " + group_sql + ", strftime('%Y-%m', " +
                                                 date_sql + "), count(*), min(" + date_sql +
                                                 "), max(" + date_sql + ") FROM " + schema->quoted +
                                                 " GROUP BY 1, 2");
    const FieldInfo& group_info = schema->fields[group];
    const FieldInfo& date_info = schema->fields[date];
    std::vector<MonthCount> counts;
    while (statement.step()) {
        MonthCount entry;
        sqlite3_stmt* row = statement.handle();
        entry.group = storage::read_column(row, 0, group_info);
        if (!statement.column_is_null(1)) {
            entry.month = QString::fromStdString(std::get<std::string>(statement.column_value(1)));
            entry.first = storage::read_column(row, 3, date_info).toDateTime();
            entry.last = storage::read_column(row, 4, date_info).toDateTime();
        }
        entry.count = statement.column_int64(2);
        counts.push_back(std::move(entry));
    }
    return counts;
}

}  // namespace tobrin
