/*
 * Connects the deleting menu items and 新規データ(N) to handlers that call the record_deletion logic.
 * 削除(&D) and 新規データ(N) act on the displayed set inside move_with; 全削除 and the data sheet's 削除
 * borrow a MaintContext, and the data sheet's 削除 also takes the selected bookmarks. EngineError is
 * turned into report_failure, and a returned set is shown with show_set.
 */
#include "maint/ui/deletion_commands.h"

#include <QAction>

#include "logwin/log_document.h"
#include "logwin/ui/log_menus.h"
#include "maint/record_deletion.h"
#include "maint/ui/maint_window.h"
#include "platform/engine_error.h"
#include "platform/prompts.h"
#include "platform/storage/recordset.h"
#include "platform/ui/wait_cursor.h"

namespace tobrin {

DeletionCommands::DeletionCommands(const LogCommandHost& host)
    : QObject(&host.window), m_host(host) {
    const LogMenus& menus = host.menus;
    connect_click(menus.action(Command::menu_del_rec), [this] { menu_del_rec_click(); });
    connect_click(menus.action(Command::menu_del_all), [this] { menu_del_all_click(); });
    connect_click(menus.action(Command::menu_pop_del), [this] { menu_pop_del_click(); });
    connect_click(menus.action(Command::menu_new_rec), [this] { menu_new_rec_click(); });
}

void DeletionCommands::menu_del_rec_click() {
    LogDocument& document = m_host.document;
    // With no displayed set the command does nothing.
    if (!document.displayed_set() || document.is_busy()) return;
    // As a move, so the edits are stored first and the boxes show the record that follows.
    bool deleted = false;
    document.displayed().move_with([&document, &deleted](Recordset& displayed) {
        deleted = delete_current_record(displayed, document.prompts());
    });
    // The record count is updated only when a record was deleted.
    if (deleted) document.update_record_count();
}

void DeletionCommands::menu_del_all_click() {
    LogDocument& document = m_host.document;
    if (document.is_busy()) return;
    std::optional<MaintContext> context = maint_context(document);
    // store_edits is only reached with a database open; a false return stops the command before
    // anything is deleted.
    if (!context || !document.store_edits()) return;
    DeleteAllOutcome outcome;
    {
        // Busy ends with this block, before the set is shown and the question asked.
        LogDocument::Busy busy(document);
        try {
            outcome = delete_all_displayed(*context);
        } catch (const EngineError& error) {
            document.report_failure(error.description());
            return;
        }
    }
    // A null set means nothing was deleted: an empty set, or a No, so no further question is
    // asked.
    if (!outcome.displayed) return;
    document.show_set(std::move(outcome.displayed));
    if (document.prompts().message_box(clear_search_question(), box_style::yes_no) ==
        box_answer::yes)
        m_host.menus.action(Command::menu_serch_cls)->trigger();
}

void DeletionCommands::menu_pop_del_click() {
    LogDocument& document = m_host.document;
    if (document.is_busy()) return;
    // Without a database or a displayed set, the click does nothing.
    std::optional<SelectedRows> rows = selected_rows(document);
    if (!rows) return;
    // The wait cursor lasts until the handler returns, including the confirmation box.
    WaitCursor wait;
    std::unique_ptr<Recordset> shown;
    try {
        // The sort is read before the walk, so delete_selected_records can restore it on log_rs.
        const QString current_sort = document.window_state().current_sort();
        document.walk_displayed([&](Recordset& displayed) {
            shown =
                delete_selected_records(rows->context, displayed, rows->bookmarks, current_sort);
        });
    } catch (const EngineError& error) {
        document.report_failure(error.description());
        return;
    }
    // shown is null when the user answered No, and the window's set stays as it was.
    if (shown) document.show_set(std::move(shown));
}

void DeletionCommands::menu_new_rec_click() {
    LogDocument& document = m_host.document;
    if (!document.displayed_set() || document.is_busy()) return;
    // As a move: an open cell, the body and the header boxes are stored before the set grows.
    document.displayed().move_with([](Recordset& displayed) { add_empty_record(displayed); });
    // Called every time, since add_empty_record always adds a row.
    document.update_record_count();
}

}  // namespace tobrin
