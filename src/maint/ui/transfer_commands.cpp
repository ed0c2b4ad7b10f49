#include "maint/ui/transfer_commands.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QTableView>

#include "logwin/ui/data_sheet.h"
#include "logwin/ui/log_menus.h"
#include "logwin/ui/log_window.h"
#include "logwin/ui/progress_panel.h"
#include "maint/record_transfer.h"
#include "maint/ui/maint_window.h"
#include "maint/ui/select_file.h"
#include "platform/engine_error.h"
#include "platform/storage/recordset.h"
#include "platform/ui/data_control.h"
#include "platform/ui/wait_cursor.h"

namespace tobrin {

TransferCommands::TransferCommands(LogWindow& window) : QObject(&window), m_window(window) {
    const LogMenus& menus = window.menus();
    connect_click(menus.action(Command::menu_pop_mov), [this] { menu_pop_mov_click(); });
    connect_click(menus.action(Command::menu_pop_cpy), [this] { menu_pop_cpy_click(); });
}

void TransferCommands::menu_pop_mov_click() {
    std::optional<SelectedRows> rows = selected_rows(m_window);
    if (!rows || !m_window.session().format_rs) return;

    SelectFile chooser(m_window.state().setting_rec.DataHld, m_selected_file, m_window.prompts(),
                       m_window.window());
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
        WaitCursor wait;
        ProgressPanel::Busy busy(m_window.progress_panel());
        try {
            outcome = move_records(rows->context, *m_window.session().format_rs, rows->displayed,
                                   rows->bookmarks, m_selected_file,
                                   m_window.window_state().current_sort());
        } catch (const EngineError& error) {
            report_failure(m_window, error);
            return;
        }
    }
    if (!outcome.ran) return;
    show_set(m_window, std::move(outcome.displayed));
    m_window.prompts().message_box(move_summary(outcome));
    // The sheet drawn afresh.
    QTableView* sheet = m_window.data_sheet().dbgrid1();
    if (sheet->isVisible()) {
        sheet->hide();
        sheet->show();
    }
}

void TransferCommands::menu_pop_cpy_click() {
    std::optional<SelectedRows> rows = selected_rows(m_window);
    if (!rows) return;
    WaitCursor wait;
    try {
        copy_records(rows->context, rows->displayed, rows->bookmarks);
    } catch (const EngineError& error) {
        report_failure(m_window, error);
        return;
    }
    m_window.update_record_count();
}

}  // namespace tobrin
