#include "maint/duplicate_check.h"

#include "db/log_schema.h"
#include "platform/progress.h"
#include "platform/storage/database.h"
#include "platform/storage/recordset.h"
#include "platform/storage/row_scan.h"
#include "platform/storage/transaction.h"
#include "platform/text_compare.h"
#include "platform/value_text.h"
#include "search/search_filter.h"

namespace tobrin {

using namespace log_schema;

namespace {

bool is_space(QChar c) { return c == u' ' || c == u'\u3000'; }

// The key as a message holds it: each field's text, and whether it was Null.
struct KeyField {
    QString text;
    bool null = true;
};

KeyField key_field(const Value& value, bool trim) {
    if (value.isNull()) return {};
    const QString text = value_text(value);
    return {trim ? without_trailing_spaces(text) : text, false};
}

// Whether the field equals the one remembered from the message before (Null as "").
bool same(const KeyField& field, const QString& previous) {
    return !field.null && text_equal(field.text, previous);
}

}  // namespace

QString without_trailing_spaces(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && is_space(text[end - 1])) --end;
    return end == text.size() ? text : text.left(end);
}

DuplicateCheckOutcome duplicate_key_check(MaintContext& context, Recordset& format_rs,
                                          const QString& board) {
    DuplicateCheckOutcome outcome;
    Recordset& log_rs = context.log_rs;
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
        RowScan scan(*r, {field_date(), field_subject(), field_poster(), field_flag()},
                     ScanWrites::HandedRows);
        FieldWriter flag_writer(context.log_db, table, field_flag());
        FieldWriter subject_writer(context.log_db, table, field_subject());
        FieldWriter poster_writer(context.log_db, table, field_poster());
        QString previous_date, previous_subject, previous_poster;
        while (scan.next()) {
            const KeyField date = key_field(scan.value(0), false);
            const Value subject_value = scan.value(1);
            const Value poster_value = scan.value(2);
            const KeyField subject = key_field(subject_value, true);
            const KeyField poster = key_field(poster_value, true);
            const bool duplicate = same(date, previous_date) && same(subject, previous_subject) &&
                                   same(poster, previous_poster);
            previous_date = date.text;
            previous_subject = subject.text;
            previous_poster = poster.text;

            const int64_t id = scan.row_id();
            if (scan.value(3).toBool() != duplicate) flag_writer.write(id, duplicate);
            if (!subject.null && subject.text != subject_value.toString())
                subject_writer.write(id, subject.text);
            if (!poster.null && poster.text != poster_value.toString())
                poster_writer.write(id, poster.text);
            ++outcome.examined;
            if (duplicate) ++outcome.marked;

            progress.dsp_ProgressBar(outcome.examined, 0);
            if (progress.stop_flag()) {
                progress.clear_stop_flag();
                outcome.stopped = scan.next();
                break;
            }
        }
        transaction.commit();

        outcome.filter = QStringLiteral("[Flg] = true");
        if (!board.isEmpty()) {
            if (const std::optional<int64_t> id = find_board_id(format_rs, board))
                outcome.filter += QStringLiteral(" AND [BBS] = %1").arg(*id);
        }
        log_rs.set_filter(outcome.filter);
        outcome.displayed = log_rs.open_recordset();
    }
    return outcome;
}

}  // namespace tobrin
