#pragma once
// The Log window: the one document window of the main window. It owns its state, its
// regions, each in a class and file of its own (menus, toolbar, record view, data sheet,
// folder tree, open panel, progress panel) and the commands that span regions (sort, fonts,
// log creation). A region is given only what it uses and tells the window what it needs
// done by its signals. This file keeps the start sequence, the shutdown, the layout of the
// regions and the three view toggles.
#include <QString>
#include <QWidget>
#include <memory>

#include "app/app_state.h"
#include "app/ui/mdi_child.h"
#include "db/log_session.h"
#include "logwin/database_opening.h"
#include "logwin/log_window_state.h"
#include "logwin/old_format_opening.h"
#include "logwin/ui/window_prompts.h"

namespace tobrin {

class MainWindow;
class MdiHost;
class LogMenus;
class LogToolbar;
class RecordView;
class DataSheet;
class FolderTree;
class OpenPanel;
class ProgressPanel;
class HistoryMenu;
class SortCommands;
class FontCommands;
class LogCreationWindowCommands;
class OptionCommands;
class DataControl;

class LogWindow : public QWidget, public MdiChild {
    Q_OBJECT
  public:
    // host is null when the window stands alone (tests); it then saves nothing.
    LogWindow(AppState& state, MdiHost* host, QWidget* parent = nullptr);
    ~LogWindow() override;

    AppState& state() { return m_state; }
    // The main window holding this one; null when the window stands alone.
    MdiHost* host() const { return m_host; }
    const LogWindowState& window_state() const { return m_window_state; }
    // For the commands other subsystems hook into the window (search, maintenance): they
    // change the state through its methods, which tell the regions.
    LogWindowState& window_state() { return m_window_state; }

    LogMenus& menus() { return *m_menus; }
    LogToolbar& toolbar() { return *m_toolbar; }
    RecordView& record_view() { return *m_record_view; }
    DataSheet& data_sheet() { return *m_data_sheet; }
    FolderTree& folder_tree() { return *m_folder_tree; }
    OpenPanel& open_panel() { return *m_open_panel; }
    ProgressPanel& progress_panel() { return *m_progress_panel; }
    SortCommands& sort_commands() { return *m_sort_commands; }
    FontCommands& font_commands() { return *m_font_commands; }

    QList<QMenu*> menu_bar_menus() const override;

    // The Load handler: geometry and view state from the settings, the opening at start,
    // the toolbar and the middle font size.
    void load();

    // Places every region from the window's size and the tree's width and visibility.
    void layout_log_window();

    // Commands of the View and File menus.
    void menu_full_click();
    void menu_folder_click();
    void menu_list_click();
    void menu_end_click();

    // The database session (database_session.cpp): the opening at start, the closing at
    // shutdown and the Activate handler, run whenever the window becomes active.
    void open_at_start();
    void close_database();
    void activate();

    // The open database and its record sets (log_db, log_rs, format_rs, name_rs); all
    // empty when no database is open.
    LogSession& session() { return m_session; }
    // The navigation control Data1 of the record view: it holds the displayed set.
    DataControl& data1();
    // Message and input boxes of the window (real dialogs unless a test sets its own).
    Prompts& prompts() { return m_prompts; }
    void set_prompts(Prompts* prompts) { m_prompts.set_target(prompts); }
    // How a file of the old Jet format is read when the user has it converted (the
    // library's reader unless a test sets its own).
    void set_jet_opener(JetOpener opener) { m_jet_opener = std::move(opener); }

    // Opens path (the caller's history slot, emptied when the file is not a log database)
    // after the caller closed what was open: binds Data1, resets the sort to ID and sets
    // the main window's caption. A file of the old Jet format is converted first when the
    // user wants it. Returns failed: 0 on success, 1 on failure.
    int open_database(QString& path);
    // Opens a database the user chose (tree, open panel, new database): the extension
    // check, creation from the template when missing, the history, then Activate.
    void switch_database(QString& path);
    // Fills the board selector Combo1 from a re-opened format_rs.
    void load_formats();
    // Counts the displayed set on a copy of the base set; shows "position/count".
    void update_record_count();
    // Data1 receives log_rs.open_recordset() (the base set's filter and sort); the record
    // view shows its first record. Sorting and searching re-open the displayed set so.
    void show_displayed_set();
    // After log creation: a fresh base set (a search filter is dropped) sorted by
    // current_sort, its last record shown when ascending, then update_record_count.
    void refresh_displayed_set();
    // Colours and font sizes from the options (the record view's apply_view_options).
    void apply_view_options();
    // The main window's caption as the open database sets it ("Tobrin [ log ] ").
    QString main_caption() const { return m_main_caption; }

  signals:
    // Steps of the opening and of Activate that belong to a region, emitted where they run.
    void history_menu_init_requested();  // opening at start, before the open loop
    void build_tree_requested();         // apply_view_options, when the tree is not built
    void column_widths_requested();      // Activate: apply_column_widths
    void browse_menu_requested();        // Activate with a database open: build_browse_menu
    void tree_node_select_requested();   // switch_database ended: select_tree_node
    // The open database is about to close (a switch, compaction, shutdown): windows that
    // borrow its record sets write what they hold and let them go.
    void database_closing();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void connect_regions();
    void query_unload();
    // How the database choice opens and closes: through this window, its history menu and
    // its prompts. The one place that builds it.
    DatabaseChoice database_choice();
    void history_entry_click(int k);
    void set_main_caption(const QString& caption);
    // A drag of the tree's edge: the regions beside the tree follow the pointer.
    void follow_tree_edge(int left_px);

    AppState& m_state;
    MdiHost* m_host;
    LogWindowState m_window_state;
    WindowPrompts m_prompts;
    LogSession m_session;
    JetOpener m_jet_opener;
    LogMenus* m_menus;
    LogToolbar* m_toolbar;
    RecordView* m_record_view;
    DataSheet* m_data_sheet;
    FolderTree* m_folder_tree;
    OpenPanel* m_open_panel;
    ProgressPanel* m_progress_panel;
    HistoryMenu* m_history_menu;
    SortCommands* m_sort_commands;
    FontCommands* m_font_commands;
    LogCreationWindowCommands* m_log_creation;
    OptionCommands* m_option_commands;
    bool m_unloaded = false;
    QString m_main_caption;
    bool m_session_busy = false;  // an opening or switch is running: nested Activates wait
};

// Creates the Log window in the main window, runs its load and makes it the active child.
LogWindow* show_log_window(MainWindow& main_window);

}  // namespace tobrin
