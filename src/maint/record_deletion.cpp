/*
 * The confirmation texts and the deleting steps behind 削除(&D), 全削除, the data sheet's 削除 and
 * 新規データ(N), all acting on record sets handed in by the caller. Each deletion asks through Prompts
 * before touching a row; the bulk ones write inside a Transaction on log_db and then return a set
 * opened afresh for the caller to show. 全削除 and the data sheet's 削除 take a MaintContext, while
 * 削除(&D) and 新規データ(N) act only on the displayed set they are given.
 */
#include "maint/record_deletion.h"

#include "platform/progress.h"
#include "platform/prompts.h"
#include "platform/storage/database.h"
#include "platform/storage/row_scan.h"
#include "platform/storage/transaction.h"

namespace tobrin {

QString delete_current_question() {
    return QStringLiteral("表示されているデータを削除してもよろしいですか？");
}

QString delete_displayed_question(int64_t count) {
    return QString::number(count) + QStringLiteral(" 件のデータを削除してもよろしいですか？");
}

QString clear_search_question() {
    return QStringLiteral("データが削除されました。検索条件をクリアーしますか？");
}

QString delete_selected_question() {
    return QStringLiteral("選択されているデータを削除してもよろしいですか？");
}

bool delete_current_record(Recordset& displayed, Prompts& prompts) {
    // A position of 0 means the current record is the first; the set is requeried before it is
    // counted and the question asked.
    if (displayed.absolute_position() == 0) displayed.requery();
    if (displayed.record_count() == 0) return false;
    if (prompts.message_box(delete_current_question(), box_style::yes_no) != box_answer::yes)
        return false;
    displayed.delete_current();
    // The move past a deleted last record leaves no current record (position -1); when rows
    // remain, the new last one becomes current instead.
    displayed.move_next();
    if (displayed.absolute_position() == -1 && displayed.record_count() > 0) displayed.move_last();
    return true;
}

DeleteAllOutcome delete_all_displayed(MaintContext& context) {
    DeleteAllOutcome outcome;
    context.log_rs.requery();
    // r is the set as log_rs's filter and sort give it after the requery; the rows are deleted
    // through r, not through the window's set.
    const std::unique_ptr<Recordset> r = context.log_rs.open_recordset();
    if (r->record_count() == 0) return outcome;
    // The set is walked to its end before it is counted, so n is the count read after the last row
    // is reached; the panel's range and the question both use it.
    r->move_last();
    const int64_t n = r->record_count();
    if (context.prompts.message_box(delete_displayed_question(n),
                                    box_style::yes_no | box_style::default_second) !=
        box_answer::yes)
        return outcome;
    {
        // The panel and the transaction end with this block, so the set below is opened after the
        // commit and after the panel has closed.
        PanelOpen panel(context.progress, n);
        Transaction transaction(context.log_db, OnExit::Commit);
        // delete_rows reports each row done to the progress bar; its return value becomes
        // outcome.deleted.
        outcome.deleted =
            delete_rows(*r, [&](int64_t done) { context.progress.dsp_ProgressBar(done, 0); });
        transaction.commit();
    }
    // Only reached after a Yes and the deletion, so displayed stays null on an empty set or a No.
    outcome.displayed = r->open_recordset();
    return outcome;
}

std::unique_ptr<Recordset> delete_selected_records(MaintContext& context, Recordset& displayed,
                                                   const std::vector<Bookmark>& bookmarks,
                                                   const QString& current_sort) {
    if (context.prompts.message_box(delete_selected_question(), box_style::yes_no) !=
        box_answer::yes)
        return nullptr;
    {
        Transaction transaction(context.log_db, OnExit::Commit);
        for (const Bookmark bookmark : bookmarks) {
            displayed.set_bookmark(bookmark);
            displayed.delete_current();
        }
        transaction.commit();
    }
    // An empty current_sort leaves log_rs's sort as it is; the requery then gives the set without
    // the deleted rows.
    if (!current_sort.isEmpty()) context.log_rs.set_sort(current_sort);
    context.log_rs.requery();
    return context.log_rs.open_recordset();
}

void add_empty_record(Recordset& displayed) {
    displayed.add_new();
    displayed.update();
    // last_modified is the bookmark of the row just added, so the move makes the empty record
    // current.
    displayed.move(0, displayed.last_modified());
}

}  // namespace tobrin
