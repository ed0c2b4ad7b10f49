#include "search/ui/search_commands.h"

#include <QAction>
#include <QComboBox>
#include <QRadioButton>

#include "logwin/sort_order.h"
#include "logwin/ui/log_menus.h"
#include "logwin/ui/log_window.h"
#include "logwin/ui/progress_panel.h"
#include "logwin/ui/record_view.h"
#include "platform/engine_error.h"
#include "platform/ui/data_control.h"
#include "platform/ui/wait_cursor.h"
#include "search/run_search.h"

namespace tobrin {

SearchCommands::SearchCommands(LogWindow& window) : QObject(&window), m_window(window) {
    const LogMenus& menus = window.menus();
    connect_click(menus.action(Command::menu_kenskau), [this] { menu_kenskau_click(); });
    connect_click(menus.action(Command::menu_serch_cls), [this] { menu_serch_cls_click(); });
}

void SearchCommands::menu_kenskau_click() {
    QWidget* main_window = m_window.window();
    if (!m_dialog) {
        QStringList boards;
        const QComboBox* list = m_window.record_view().combo1();
        for (int i = 0; i < list->count(); ++i) boards << list->itemText(i);
        m_dialog = new KensakuFrm(
            m_window.state(), boards, [this](int code) { run_command(code); }, main_window);
    }
    m_dialog->centre_over(main_window->frameGeometry());
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}

void SearchCommands::run_command(int code) {
    if (m_running) return;  // a press while the search runs (the dialog stays usable)
    switch (code) {
        case search_command::search:
            run_search_click();
            break;
        case search_command::result_list:
            m_window.menus().action(Command::menu_dsp)->trigger();
            break;
        case search_command::clear:
            m_window.menus().action(Command::menu_serch_cls)->trigger();
            break;
        default:
            break;
    }
}

void SearchCommands::run_search_click() {
    LogSession& session = m_window.session();
    if (m_running || !m_dialog || !session.is_open() || !session.log_rs || !session.format_rs)
        return;
    m_running = true;
    const SearchConditions conditions = m_dialog->conditions();
    const LogWindowState& state = m_window.window_state();
    const QRadioButton* key = m_window.record_view().option2(state.sort_field());
    const QString sort =
        sort_expression(key ? key->text() : QStringLiteral("ID"), state.sort_direction());
    {
        WaitCursor wait;
        ProgressPanel& panel = m_window.progress_panel();
        ProgressPanel::Busy busy(panel);
        SearchContext context{*session.log_db, *session.log_rs, *session.format_rs, panel,
                              m_window.prompts()};
        SearchOutcome outcome;
        try {
            outcome = run_search(context, conditions, sort);
        } catch (const EngineError& error) {
            m_window.prompts().message_box(error.description(), box_style::exclamation);
        }
        if (outcome.ran) {
            m_window.window_state().set_current_sort(outcome.current_sort);
            if (outcome.displayed) m_window.data1().set_recordset(std::move(outcome.displayed));
            m_window.update_record_count();
        }
    }
    m_running = false;
}

void SearchCommands::menu_serch_cls_click() {
    Recordset* log_rs = m_window.session().log_rs.get();
    if (!log_rs) return;
    WaitCursor wait;
    m_window.window_state().set_current_sort(QString());
    try {
        m_window.data1().set_recordset(search_reset(*log_rs));
    } catch (const EngineError& error) {
        m_window.prompts().message_box(error.description(), box_style::exclamation);
    }
    m_window.update_record_count();
}

void install_search_commands(LogWindow& window) { new SearchCommands(window); }

}  // namespace tobrin
