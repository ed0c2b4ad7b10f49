/*
 * Wires the data sheet's move and copy popup commands. A move needs selected rows and an open
 * format recordset. It asks for a target through SelectFile, runs move_records over the displayed
 * set under a wait cursor, then shows the returned set and a summary. A copy runs copy_records the
 * same way and then refreshes the record count. Both return at once while the document is busy,
 * and both report an EngineError through report_failure instead of letting it leave the slot.
 */
#include "maint/ui/transfer_commands.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>

#include "app/app_state.h"
#include "logwin/log_document.h"
#include "logwin/ui/log_menus.h"
#include "maint/record_transfer.h"
#include "maint/ui/maint_window.h"
#include "maint/ui/select_file.h"
#include "platform/engine_error.h"
#include "platform/prompts.h"
#include "platform/storage/recordset.h"
#include "platform/ui/wait_cursor.h"

namespace tobrin {

TransferCommands::TransferCommands(const LogCommandHost& host)
    : QObject(&host.window), m_host(host) {
    const LogMenus& menus = host.menus;
    connect_click(menus.action(Command::menu_pop_mov), [this] { menu_pop_mov_click(); });
    connect_click(menus.action(Command::menu_pop_cpy), [this] { menu_pop_cpy_click(); });
}

void TransferCommands::menu_pop_mov_click() {
    LogDocument& document = m_host.document;
    if (document.is_busy()) return;
    std::optional<SelectedRows> rows = selected_rows(document);
    Recordset* format_rs = document.session().format_rs.get();
    if (!rows || !format_rs) return;

    // m_selected_file is passed by reference, so the dialog writes straight into this member and
    // the last choice carries over to the next move.
    SelectFile chooser(document.app_state().setting_rec.DataHld, m_selected_file,
                       document.prompts(), m_host.window.window());
    // Centres the dialog on the primary screen: a 1920-pixel-wide screen and a 480-pixel dialog
    // give x = 720. With no screen the dialog keeps its default place.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        chooser.move(area.left() + (area.width() - chooser.width()) / 2,
                     area.top() + (area.height() - chooser.height()) / 2);
    }
    chooser.exec();
    // Only a file chosen this time is a target: closing without a choice moves nothing.
    if (!chooser.chosen() || m_selected_file.isEmpty()) return;

    MoveOutcome outcome;
    {
        // The wait cursor is scoped to this block, so it is gone before show_set and the summary
        // message.
        WaitCursor wait;
        try {
            const QString current_sort = document.window_state().current_sort();
            const bool walked = document.walk_displayed([&](Recordset& displayed) {
                outcome = move_records(rows->context, *format_rs, displayed, rows->bookmarks,
                                       m_selected_file, current_sort);
            });
            // When walk_displayed returns false, the command ends with no display change and no
            // summary.
            if (!walked) return;
        } catch (const EngineError& error) {
            document.report_failure(error.description());
            return;
        }
    }
    // If outcome.ran is false, nothing is shown or told.
    if (!outcome.ran) return;
    document.show_set(std::move(outcome.displayed));
    document.prompts().message_box(move_summary(outcome));
}

void TransferCommands::menu_pop_cpy_click() {
    LogDocument& document = m_host.document;
    if (document.is_busy()) return;
    std::optional<SelectedRows> rows = selected_rows(document);
    if (!rows) return;
    WaitCursor wait;
    try {
        const bool walked = document.walk_displayed(
            [&](Recordset& displayed) { copy_records(rows->context, displayed, rows->bookmarks); });
        if (!walked) return;
    } catch (const EngineError& error) {
        document.report_failure(error.description());
        return;
    }
    // After a copy only the count is refreshed; the displayed set is not replaced.
    document.update_record_count();
}

}  // namespace tobrin
