#pragma once
// 日付変更(&D): that much of the posting date of every message of the displayed set as the
// user types (a year, a year and month, or a whole date) replaces the same part of it.
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include "maint/maint_context.h"

namespace tobrin {

// How much of a date an entry gives, by its slashes (one trailing slash removed first).
enum class DateEntryKind { Year = 0, YearMonth = 1, Whole = 2 };

// The entry without one trailing slash, and its kind.
struct DateEntry {
    QString text;
    DateEntryKind kind = DateEntryKind::Year;
};
DateEntry date_entry(const QString& answer);

// The new text of a stored date whose default text form is `stored`: the entry, followed
// for a year by `stored` from its first slash, for a year and month from its second slash.
// Nothing when `stored` lacks the slash the kind needs (a Null date, a time alone).
std::optional<QString> changed_date_text(const DateEntry& entry, const QString& stored);

// The question asked before anything changes.
QString date_change_question(int64_t count);

struct DateChangeOutcome {
    int64_t changed = 0;  // messages whose date was written
    // The displayed set opened afresh after a change (the caller moves it to its last
    // record); null when nothing was changed.
    std::unique_ptr<Recordset> displayed;
};

// With record_count (the displayed count) above 0: asks the question (No as default), asks
// for the date, and gives each message of the displayed set its new date in one
// transaction. Every new date is checked first: when one is not a date, a message names the
// entry and the ID of the first message that fails, and nothing is changed.
DateChangeOutcome change_dates(MaintContext& context, int64_t record_count);

}  // namespace tobrin
