/*
 * Changes the posting date of every message in the displayed set to a date the user types.
 * change_dates asks for confirmation and then for the entry, which date_entry classifies by its
 * slashes. It then scans the set once, building each message's new date with changed_date_text and
 * cdate. Only when every date succeeds are they written, all inside one transaction.
 */
#include "maint/date_change.h"

#include <utility>
#include <vector>

#include "db/log_schema.h"
#include "platform/dates.h"
#include "platform/progress.h"
#include "platform/prompts.h"
#include "platform/storage/database.h"
#include "platform/storage/recordset.h"
#include "platform/storage/row_scan.h"
#include "platform/storage/transaction.h"
#include "platform/value_text.h"

namespace tobrin {

namespace {

const QChar slash = u'/';

QString invalid_date_message(const QString& answer, int64_t id, const QString& stored) {
    return QStringLiteral("「%1」では日付になりません。").arg(answer) + QChar(13) +
           QStringLiteral("ID : %1　投稿日 : %2").arg(id).arg(stored) + QChar(13) +
           QStringLiteral("日付は変更していません。");
}

}  // namespace

// Kind by slash count after one trailing slash is dropped: "2003" is Year, "2003/5/" becomes
// "2003/5" (YearMonth), and "2003/5/6" is Whole.
DateEntry date_entry(const QString& answer) {
    DateEntry entry{answer, DateEntryKind::Year};
    if (entry.text.endsWith(slash)) entry.text.chop(1);
    const qsizetype first = entry.text.indexOf(slash);
    if (first >= 0)
        entry.kind = entry.text.indexOf(slash, first + 1) >= 0 ? DateEntryKind::Whole
                                                               : DateEntryKind::YearMonth;
    return entry;
}

// With stored "2001/02/03 10:20:30", a Year entry "2003" gives "2003/02/03 10:20:30" and a
// YearMonth entry "2003/5" gives "2003/5/03 10:20:30". A Whole entry replaces everything, time
// included.
std::optional<QString> changed_date_text(const DateEntry& entry, const QString& stored) {
    if (entry.kind == DateEntryKind::Whole) return entry.text;
    qsizetype from = stored.indexOf(slash);
    if (from >= 0 && entry.kind == DateEntryKind::YearMonth) from = stored.indexOf(slash, from + 1);
    if (from < 0) return std::nullopt;
    return entry.text + stored.mid(from);
}

QString date_change_question(int64_t count) {
    return QString::number(count) + QStringLiteral("件　日付を変更してもよろしいですか？");
}

DateChangeOutcome change_dates(MaintContext& context, int64_t record_count) {
    DateChangeOutcome outcome;
    // With no messages, no question is asked and the outcome stays empty.
    if (record_count <= 0) return outcome;
    Prompts& prompts = context.prompts;
    if (prompts.message_box(date_change_question(record_count),
                            box_style::yes_no | box_style::default_second) != box_answer::yes)
        return outcome;
    const QString answer = prompts.input_box(QStringLiteral("日付の入力"));
    // An empty answer ends the change without touching anything.
    if (answer.isEmpty()) return outcome;
    const DateEntry entry = date_entry(answer);

    // Requeried first so the scan sees the current rows of the displayed set.
    context.log_rs.requery();
    const std::unique_ptr<Recordset> r = context.log_rs.open_recordset();
    PanelOpen panel(context.progress, r->record_count());

    // Every new date is made before one is written, so an entry that fails on any message
    // leaves them all as they were.
    std::vector<std::pair<int64_t, QDateTime>> dates;
    dates.reserve(static_cast<size_t>(r->record_count()));
    {
        RowScan scan(*r, {log_schema::field_date()});
        while (scan.next()) {
            const QString stored = value_text(scan.value(0));
            const std::optional<QString> text = changed_date_text(entry, stored);
            const std::optional<QDateTime> date = text ? cdate(*text, context.today) : std::nullopt;
            if (!date) {
                prompts.message_box(invalid_date_message(answer, scan.row_id(), stored),
                                    box_style::exclamation);
                // Returning here leaves changed at 0 and displayed null; nothing has been written
                // yet.
                return outcome;
            }
            dates.emplace_back(scan.row_id(), *date);
            context.progress.process_events();
        }
    }

    {
        // Every write goes through this one transaction, which is committed once the last date is
        // written.
        Transaction transaction(context.log_db, OnExit::Commit);
        FieldWriter writer(context.log_db, log_schema::log_table(), log_schema::field_date());
        for (const auto& [id, date] : dates) {
            writer.write(id, date);
            ++outcome.changed;
            context.progress.dsp_ProgressBar(outcome.changed, 0);
        }
        transaction.commit();
    }
    // Reopened after the commit so the caller gets the set with its new dates.
    outcome.displayed = r->open_recordset();
    return outcome;
}

}  // namespace tobrin
