// The Log window's database session: the opening at start, opening, closing and switching
// databases, the board list, the record counter, the displayed set and the Activate
// handler. The choice of the database and the opening itself are logic in db/; this file
// binds them to the window's controls.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

#include "app/ui/mdi_host.h"
#include "db/database_caption.h"
#include "db/log_session.h"
#include "jet/mdb_jet_reader.h"
#include "logwin/database_opening.h"
#include "logwin/history_click.h"
#include "logwin/ui/data_sheet.h"
#include "logwin/ui/folder_tree.h"
#include "logwin/ui/history_menu.h"
#include "logwin/ui/log_menus.h"
#include "logwin/ui/log_window.h"
#include "logwin/ui/progress_panel.h"
#include "logwin/ui/record_view.h"
#include "platform/engine_error.h"
#include "platform/storage/recordset.h"
#include "platform/ui/colors.h"
#include "platform/ui/data_control.h"
#include "platform/ui/wait_cursor.h"

namespace tobrin {

namespace {

// Marks the session busy for a scope: an Activate raised meanwhile (a message box closing
// gives the window back its activation) does not run in the middle of an opening.
class BusyScope {
  public:
    // The earlier value is saved and restored rather than reset to false, so a scope opened while
    // the session is already busy leaves it busy when it ends.
    explicit BusyScope(bool& busy) : m_busy(busy), m_was(busy) { m_busy = true; }
    ~BusyScope() { m_busy = m_was; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    bool& m_busy;
    bool m_was;
};

}  // namespace

// The two callbacks send the db/ logic's opening and closing back through this window's
// open_database and close_database, so the controls follow every database it opens or closes.
DatabaseChoice LogWindow::database_choice() {
    return DatabaseChoice{m_state.setting_rec,
                          m_state.current_db_index,
                          m_history_menu,
                          m_prompts,
                          [this](QString& path) { return open_database(path); },
                          [this] { close_database(); }};
}

void LogWindow::set_main_caption(const QString& caption) {
    m_main_caption = caption;
    if (m_host) m_host->set_caption(caption);
}

// The busy scope covers the whole start, so an activation returned by a message box closing does
// nothing until the start is done.
void LogWindow::open_at_start() {
    BusyScope busy(m_session_busy);
    SettingRec& settings = m_state.setting_rec;
    if (!check_start_folders(settings, m_prompts).isEmpty())
        m_menus->action(Command::menu_option)->trigger();

    emit history_menu_init_requested();

    DatabaseChoice choice = database_choice();
    // Formats are skipped only when the start opening failed and no session is open; a failed
    // start that left a session open still loads them.
    if (!open_start_database(choice) && !session().is_open()) return;
    load_formats();
}

int LogWindow::open_database(QString& path) {
    // An injected opener takes precedence; without one the Jet file reader is used to look at the
    // file.
    const JetOpener& opener = m_jet_opener ? m_jet_opener : JetOpener(jet::open_jet_file);
    // A declined or failed conversion returns 1 without trying open_log_database; a converted file
    // or one not in the old format goes on to be opened.
    switch (offer_old_format_conversion(path, m_prompts, *m_progress_panel, opener)) {
        case OldFormatOutcome::Declined:
        case OldFormatOutcome::Failed:
            return 1;
        case OldFormatOutcome::NotOldFormat:
        case OldFormatOutcome::Converted:
            break;
    }
    LogSession& session = m_document.session();
    const int failed = open_log_database(session, path, m_prompts);
    // Only a return of 0 counts as opened. A failure to open the record set is reported in a
    // message box but leaves the return at 0, and the sort is reset to field 0 ascending with
    // option 0 selected to match.
    if (failed == 0) {
        m_record_view->data1()->set_database_name(path);
        try {
            m_document.displayed().set_recordset(session.log_rs->open_recordset());
        } catch (const EngineError& error) {
            m_prompts.message_box(error.description(), box_style::exclamation);
        }
        LogWindowState& window_state = m_document.window_state();
        window_state.set_sort_field(0);
        m_record_view->select_option2(0);
        window_state.set_sort_direction(SortDirection::ascending);
    }
    // A failure to open leaves the caption; a file that is not a log database (its path
    // now emptied) clears the name.
    if (failed == 0 || path.isEmpty())
        set_main_caption(main_window_caption(path, m_state.setting_rec.DataHld));
    return failed;
}

void LogWindow::close_database() {
    m_document.close_database();
    m_record_view->data1()->set_database_name(QString());
}

// The busy scope ends before the result is handled, so the activate calls below are not blocked by
// m_session_busy.
void LogWindow::switch_database(QString& path) {
    SwitchResult result;
    {
        BusyScope busy(m_session_busy);
        DatabaseChoice choice = database_choice();
        result = tobrin::switch_database(choice, path);
    }
    switch (result.outcome) {
        case SwitchOutcome::WrongExtension:
            return;
        case SwitchOutcome::Opened:
            emit tree_node_select_requested();
            m_document.window_state().set_tree_built(true);
            activate();
            return;
        case SwitchOutcome::Failed:
            // The tree shows the database that is open now, not the one that failed.
            emit tree_node_select_requested();
            // When the earlier database was opened again, activate refreshes the window for it;
            // otherwise nothing is open and the caption is made from an empty path.
            if (result.previous_reopened) {
                activate();
            } else {
                set_main_caption(main_window_caption(QString(), m_state.setting_rec.DataHld));
            }
            return;
    }
}

// Whatever the outcome, the tree's selection is put back on whichever database is open at the end.
void LogWindow::history_entry_click(int k) {
    DatabaseChoice choice = database_choice();
    const HistoryClickResult result = tobrin::history_entry_click(choice, k);
    if (result.opened) {
        m_document.window_state().set_tree_built(true);
        activate();
    } else if (result.previous_reopened) {
        activate();
    }
    m_folder_tree->select_tree_node();
}

void LogWindow::load_formats() { m_document.load_formats(); }

// The tree is built only once per window state, while the history menu and colours are refreshed
// on every call. The result colours and the three font sizes are copied into the app state, where
// the font commands read their sizes.
void LogWindow::apply_view_options() {
    m_history_menu->history_refresh();
    LogWindowState& window_state = m_document.window_state();
    if (!window_state.tree_built()) {
        emit build_tree_requested();
        window_state.set_tree_built(true);
    }
    const OptionRec& options = m_state.option_rec;
    const int32_t text = options.text_color(ColorArea::data);
    const int32_t back = options.back_color(ColorArea::data);
    m_record_view->apply_colors(text, back);
    set_text_colors(m_data_sheet->dbgrid1(), text, back);
    m_state.result_back_color = options.back_color(ColorArea::result);
    m_state.result_text_color = options.text_color(ColorArea::result);
    m_state.font_large = options.nums[option_num::font_large];
    m_state.font_mid = options.nums[option_num::font_mid];
    m_state.font_small = options.nums[option_num::font_small];
}

void LogWindow::activate() {
    // An activation raised while an opening or another activation is running returns at once, so
    // only one runs at a time.
    if (m_session_busy) return;
    BusyScope busy(m_session_busy);
    const WaitCursor wait;
    if (m_host) m_host->fit_child_window(this);
    apply_view_options();
    emit column_widths_requested();
    // Text handed back for the clipboard is placed there only once and then cleared.
    if (!m_state.returned_clipboard_text.isEmpty()) {
        if (QClipboard* clipboard = QApplication::clipboard())
            clipboard->setText(m_state.returned_clipboard_text);
        m_state.returned_clipboard_text.clear();
    }
    if (m_document.session().is_open()) {
        load_formats();
        m_record_view->select_board();
        emit browse_menu_requested();
        m_document.update_record_count();
    } else {
        // With no database open, the open command is triggered in place of the refresh.
        m_menus->action(Command::menu_open)->trigger();
    }
}

}  // namespace tobrin
