/*
 * Builds the filter text for a board and month, and applies a filter to the Log window's base
 * recordset, putting its previous Filter back when the engine rejects the new one.
 */
#include "overview/overview_filter.h"

#include <QDate>

#include "db/log_schema.h"
#include "platform/engine_error.h"
#include "platform/storage/recordset.h"

namespace tobrin {

namespace {

QString date_literal(const QDate& date) {
    return QLatin1Char('#') + date.toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char('#');
}

}  // namespace

// A board with an ID matches on it; the formatless board of null BBS matches Is Null. A month
// "2001-05" adds a half-open range from its first day to the first day of the next month, so
// postings at any time on the last day are included; an invalid or empty month leaves only the
// board condition.
QString board_month_filter(const BoardSummary& board, const QString& month) {
    const QString bbs = QLatin1Char('[') + log_schema::field_board() + QLatin1Char(']');
    QString filter =
        board.id ? bbs + QStringLiteral(" = %1").arg(*board.id) : bbs + QStringLiteral(" Is Null");
    const QDate start = QDate::fromString(month, QStringLiteral("yyyy-MM"));
    if (!start.isValid()) return filter;
    const QString date = QLatin1Char('[') + log_schema::field_date() + QLatin1Char(']');
    return filter + QStringLiteral(" AND ") + date + QStringLiteral(" >= ") + date_literal(start) +
           QStringLiteral(" AND ") + date + QStringLiteral(" < ") +
           date_literal(start.addMonths(1));
}

std::unique_ptr<Recordset> open_filtered(Recordset& log_rs, const QString& filter,
                                         const QString& sort) {
    // Only the Filter is saved for putting back; the Sort stays as set.
    const QString previous = log_rs.filter();
    log_rs.set_sort(sort);
    log_rs.set_filter(filter);
    try {
        std::unique_ptr<Recordset> displayed = log_rs.open_recordset();
        displayed->record_count();  // the filter is evaluated here
        return displayed;
    } catch (const EngineError&) {
        log_rs.set_filter(previous);
        throw;
    }
}

}  // namespace tobrin
