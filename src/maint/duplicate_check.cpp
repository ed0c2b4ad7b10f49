#include "maint/duplicate_check.h"

#include "db/log_schema.h"
#include "platform/progress.h"
#include "platform/storage/database.h"
#include "platform/storage/recordset.h"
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
        QString previous_date, previous_subject, previous_poster;
        r->move_first();
        while (!r->eof()) {
            const KeyField date = key_field(r->value(field_date()), false);
            const Value subject_value = r->value(field_subject());
            const Value poster_value = r->value(field_poster());
            const KeyField subject = key_field(subject_value, true);
            const KeyField poster = key_field(poster_value, true);
            const bool duplicate = same(date, previous_date) && same(subject, previous_subject) &&
                                   same(poster, previous_poster);
            previous_date = date.text;
            previous_subject = subject.text;
            previous_poster = poster.text;

            const bool flagged = r->value(field_flag()).toBool();
            const bool subject_trimmed = !subject.null && subject.text != subject_value.toString();
            const bool poster_trimmed = !poster.null && poster.text != poster_value.toString();
            if (flagged != duplicate || subject_trimmed || poster_trimmed) {
                r->edit();
                if (flagged != duplicate) r->set_value(field_flag(), duplicate);
                if (subject_trimmed) r->set_value(field_subject(), subject.text);
                if (poster_trimmed) r->set_value(field_poster(), poster.text);
                r->update();
            }
            ++outcome.examined;
            if (duplicate) ++outcome.marked;

            r->move_next();
            progress.dsp_ProgressBar(r->absolute_position(), 0);
            if (progress.stop_flag()) {
                progress.clear_stop_flag();
                outcome.stopped = !r->eof();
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
