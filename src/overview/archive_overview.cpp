/*
 * Turns a grouped count of messages (per BBS value and posting month) and the format table into
 * per-board totals, date spans and month-by-month counts. read_archive_overview reads the formats,
 * gets the grouped counts from count_by_month and passes both to build_overview. build_overview
 * first finds the earliest and latest month to fix the month list. It then makes one summary per
 * format in name order, and adds each count to the summary of its BBS value, making a captioned
 * summary for any value no format has.
 */
#include "overview/archive_overview.h"

#include <QDate>
#include <algorithm>
#include <map>

#include "db/log_schema.h"
#include "platform/storage/database.h"
#include "platform/storage/recordset.h"
#include "platform/text_compare.h"

namespace tobrin {

namespace {

// "yyyy-MM" text sorts in date order, so build_overview can compare month strings directly.
QString month_text(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM")); }

// An empty or malformed text gives an invalid date, for which month_range returns nothing.
QDate month_date(const QString& month) {
    return QDate::fromString(month, QStringLiteral("yyyy-MM"));
}

// The key a board's messages are grouped by: the BBS value, nothing for null.
using BoardKey = std::optional<int64_t>;

// A null BBS gets its own key, so messages without a board are gathered together and never mixed
// with an ID; std::optional orders nullopt before every value, so it works as a std::map key.
BoardKey board_key(const Value& bbs) {
    if (bbs.isNull()) return std::nullopt;
    return bbs.toLongLong();
}

// Months from `from` to `month`.
int months_between(const QDate& from, const QDate& month) {
    // Example: from 2001-11 to 2002-02 gives 1*12 + 2 - 11 = 3, the index of 2002-02 in a month
    // list starting at 2001-11.
    return (month.year() - from.year()) * 12 + month.month() - from.month();
}

QString caption_without_format(const BoardKey& key) {
    if (!key) return QStringLiteral("（BBS なし）");
    return QStringLiteral("（フォーマットなし BBS=%1）").arg(*key);
}

// Invalid dates never move either end; the first valid one sets it.
void widen(QDateTime& first, QDateTime& last, const MonthCount& entry) {
    if (entry.first.isValid() && (!first.isValid() || entry.first < first)) first = entry.first;
    if (entry.last.isValid() && (!last.isValid() || entry.last > last)) last = entry.last;
}

}  // namespace

// Steps one month at a time, both ends included: "2001-11" to "2002-02" gives four entries. An
// invalid first or last, such as the empty text when no message is dated, gives an empty list.
QStringList month_range(const QString& first, const QString& last) {
    QStringList months;
    const QDate end = month_date(last);
    for (QDate month = month_date(first); month.isValid() && end.isValid() && month <= end;
         month = month.addMonths(1))
        months << month_text(month);
    return months;
}

ArchiveOverview build_overview(const std::vector<FormatEntry>& formats,
                               const std::vector<MonthCount>& counts) {
    ArchiveOverview overview;
    QString first_month;
    QString last_month;
    // Counts with an empty month (undated messages) don't widen the range, but they still add to
    // the totals below.
    for (const MonthCount& entry : counts) {
        if (entry.month.isEmpty()) continue;
        if (first_month.isEmpty() || entry.month < first_month) first_month = entry.month;
        if (last_month.isEmpty() || entry.month > last_month) last_month = entry.month;
    }
    overview.months = month_range(first_month, last_month);
    const QDate start = month_date(first_month);

    // stable_sort keeps formats with equal names in their table order.
    std::vector<FormatEntry> sorted = formats;
    std::stable_sort(sorted.begin(), sorted.end(), [](const FormatEntry& a, const FormatEntry& b) {
        return text_compare(a.name, b.name) < 0;
    });
    // Messages of a BBS go to the first format with that ID; there is one per ID in a file
    // made by the program, the counter being the table's key.
    std::map<BoardKey, size_t> board_of;
    for (const FormatEntry& format : sorted) {
        BoardSummary board;
        board.id = format.id;
        board.name = format.name;
        board.per_month.assign(overview.months.size(), 0);
        // emplace keeps the first index for a repeated ID, so a later format with the same ID gets
        // a row that receives no messages.
        board_of.emplace(format.id, overview.boards.size());
        overview.boards.push_back(std::move(board));
    }
    std::map<BoardKey, BoardSummary> without_format;
    for (const MonthCount& entry : counts) {
        const BoardKey key = board_key(entry.group);
        BoardSummary* board = nullptr;
        if (const auto found = board_of.find(key); found != board_of.end()) {
            board = &overview.boards[found->second];
        } else {
            // The first count for a BBS value that no format has creates its summary; later counts
            // for the same key find it.
            auto [it, added] = without_format.try_emplace(key);
            board = &it->second;
            if (added) {
                board->id = key;
                board->name = caption_without_format(key);
                board->has_format = false;
                board->per_month.assign(overview.months.size(), 0);
            }
        }
        // Undated messages add to count and total; only the span and the month bars skip them.
        board->count += entry.count;
        overview.total += entry.count;
        if (entry.month.isEmpty()) continue;
        widen(board->first, board->last, entry);
        // The range check drops a month that doesn't land in the month list.
        const int at = months_between(start, month_date(entry.month));
        if (at >= 0 && at < overview.months.size())
            board->per_month[static_cast<size_t>(at)] += entry.count;
    }
    // The pointers taken above stay valid because boards doesn't grow during the count loop; the
    // formatless summaries are appended only now, in key order with the null key first.
    for (auto& [key, board] : without_format) overview.boards.push_back(std::move(board));
    return overview;
}

ArchiveOverview read_archive_overview(Database& db) {
    std::vector<FormatEntry> formats;
    {
        // The format recordset is destroyed at the end of this block, before the messages are
        // counted.
        const std::unique_ptr<Recordset> format_rs = db.open_recordset(log_schema::format_table());
        // Moves to the first record only when the table has one.
        if (format_rs->record_count() > 0) format_rs->move_first();
        for (; !format_rs->eof(); format_rs->move_next()) {
            const Value name = format_rs->value(log_schema::format_name());
            // A null name becomes an empty QString.
            formats.push_back({format_rs->value(log_schema::format_id()).toLongLong(),
                               name.isNull() ? QString() : name.toString()});
        }
    }
    return build_overview(formats,
                          count_by_month(db, log_schema::log_table(), log_schema::field_board(),
                                         log_schema::field_date()));
}

}  // namespace tobrin
