/*
 * Rewraps the body of every message of the displayed set to a chosen line width, in one
 * transaction. The width is asked through an input box and kept in the caller's line_width; after
 * the question, a RowScan reads each body, reflow_text rewraps it, and a FieldWriter writes only
 * the bodies that changed, row by row by ID.
 */
#include "maint/reflow_records.h"

#include "db/log_schema.h"
#include "editor/reflow.h"
#include "editor/reflow_prompt.h"
#include "platform/progress.h"
#include "platform/prompts.h"
#include "platform/storage/database.h"
#include "platform/storage/recordset.h"
#include "platform/storage/row_scan.h"
#include "platform/storage/transaction.h"

namespace tobrin {

QString reflow_records_question(int64_t count, int width) {
    return QString::number(count) + QStringLiteral(" 件のデータを ") + QString::number(width) +
           QStringLiteral(" で改行します。よろしいですか？");
}

ReflowRecordsOutcome reflow_all_records(MaintContext& context, int16_t& line_width,
                                        int16_t default_width, int cut_flags) {
    ReflowRecordsOutcome outcome;
    // A width of 0 or less is replaced by default_width before it is offered: 0 with a default of
    // 40 offers 40.
    if (line_width <= 0) line_width = default_width;
    line_width = line_width_from_answer(
        context.prompts.input_box(line_width_prompt(), default_title, QString::number(line_width)));
    Recordset& log_rs = context.log_rs;
    // The set is counted here before the requery, so an empty set stops the command without the
    // question.
    if (line_width <= 1 || log_rs.record_count() == 0) return outcome;

    log_rs.requery();
    const std::unique_ptr<Recordset> r = log_rs.open_recordset();
    // n counts the set requeried and reopened, which may differ from the count just checked.
    const int64_t n = r->record_count();
    if (context.prompts.message_box(reflow_records_question(n, line_width), box_style::yes_no) !=
        box_answer::yes)
        return outcome;

    PanelOpen panel(context.progress, n);
    if (n > 0) {
        Transaction transaction(context.log_db, OnExit::Commit);
        const QString body = log_schema::field_body();
        // Only the body column is scanned, and its rows are written through the FieldWriter
        // instead of the scan.
        RowScan scan(*r, {body}, ScanWrites::HandedRows);
        FieldWriter writer(context.log_db, log_schema::log_table(), body);
        QString text;
        for (int64_t position = 1; scan.next(); ++position) {
            // A Null body reads as an empty text, which no width changes: it stays Null.
            text.resize(0);
            // text is cleared and refilled for each row, so one buffer serves the whole scan.
            scan.append_text(text, 0);
            const QString wrapped = reflow_text(text, line_width, cut_flags);
            // An unchanged body is neither written nor counted, which also keeps a Null body Null.
            if (wrapped != text) {
                writer.write(scan.row_id(), wrapped);
                ++outcome.rewrapped;
            }
            context.progress.dsp_ProgressBar(position, 0);
        }
        transaction.commit();
        // Opened only when there were rows; with n of 0 displayed stays null after the Yes.
        outcome.displayed = r->open_recordset();
    }
    return outcome;
}

}  // namespace tobrin
