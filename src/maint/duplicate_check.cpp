/*
 * Marks repeated messages in the displayed set and then shows only the marked ones. log_rs is
 * sorted by date, and a DuplicateKeys built from the set compares each present row with the
 * present row before it. Inside one transaction, only changed flags and trimmed subjects and
 * posters are written. STOP ends the walk early, and what was written is still committed. Finally
 * log_rs's filter is set to the flag, narrowed to a board when its id is found.
 */
#include "maint/duplicate_check.h"

#include "db/log_schema.h"
#include "maint/duplicate_keys.h"
#include "platform/progress.h"
#include "platform/storage/database.h"
#include "platform/storage/recordset.h"
#include "platform/storage/row_scan.h"
#include "platform/storage/transaction.h"
#include "search/search_filter.h"

namespace tobrin {

using namespace log_schema;

DuplicateCheckOutcome duplicate_key_check(MaintContext& context, Recordset& format_rs,
                                          const QString& board) {
    DuplicateCheckOutcome outcome;
    Recordset& log_rs = context.log_rs;
    // The sort is set before the requery so that places in the reopened set follow date order.
    log_rs.set_sort(QStringLiteral("[投稿日] Asc"));
    log_rs.requery();
    const std::unique_ptr<Recordset> r = log_rs.open_recordset();
    if (r->record_count() == 0) return outcome;
    outcome.ran = true;

    Progress& progress = context.progress;
    {
        PanelOpen panel(progress, r->record_count());
        Transaction transaction(context.log_db, OnExit::Commit);
        const QString table = log_table();
        FieldWriter flag_writer(context.log_db, table, field_flag());
        FieldWriter subject_writer(context.log_db, table, field_subject());
        FieldWriter poster_writer(context.log_db, table, field_poster());
        const DuplicateKeys keys(*r, progress);
        // -1 compares the first row with an empty row, so it is never marked.
        int64_t previous = -1;
        for (int64_t place = 0; place < keys.size(); ++place) {
            // Absent places are skipped without moving previous, so comparison goes to the last
            // present row.
            if (!keys.present(place)) continue;
            const bool duplicate = keys.repeats(place, previous);
            previous = place;
            const int64_t id = keys.row_id(place);
            // The flag is written only when it differs from the stored one.
            if (keys.flagged(place) != duplicate) flag_writer.write(id, duplicate);
            if (const std::optional<QString> cut = keys.cut_subject(place))
                subject_writer.write(id, *cut);
            if (const std::optional<QString> cut = keys.cut_poster(place))
                poster_writer.write(id, *cut);
            ++outcome.examined;
            if (duplicate) ++outcome.marked;

            progress.dsp_ProgressBar(outcome.examined, 0);
            if (progress.stop_flag()) {
                progress.clear_stop_flag();
                // stopped is set only if some later place is still present; otherwise the walk had
                // in fact finished.
                for (int64_t later = place + 1; later < keys.size() && !outcome.stopped; ++later)
                    outcome.stopped = keys.present(later);
                break;
            }
        }
        transaction.commit();

        outcome.filter = QStringLiteral("[Flg] = true");
        if (!board.isEmpty()) {
            // If no format matches `board`, only the flag filter is applied.
            if (const std::optional<int64_t> id = find_board_id(format_rs, board))
                outcome.filter += QStringLiteral(" AND [BBS] = %1").arg(*id);
        }
        log_rs.set_filter(outcome.filter);
        outcome.displayed = log_rs.open_recordset();
    }
    return outcome;
}

}  // namespace tobrin
