#pragma once
// The Log window: the one document window of the main window. It owns the shared window
// state and its regions, each in a class and file of its own: menus, toolbar, record view,
// data sheet, folder tree, open panel and progress panel. This file keeps the start
// sequence, the shutdown, the layout of the regions and the three view toggles.
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "app/app_state.h"
#include "app/ui/mdi_child.h"
#include "db/log_session.h"
#include "platform/prompts.h"

class QMdiSubWindow;

namespace tobrin {

class MainWindow;
class LogMenus;
class LogToolbar;
class RecordView;
class DataSheet;
class FolderTree;
class OpenPanel;
class ProgressPanel;
class DataControl;
class HistoryObserver;

class LogWindow : public QWidget, public MdiChild {
    Q_OBJECT
  public:
    // main_window is null when the window stands alone (tests); it then saves nothing.
    LogWindow(AppState& state, MainWindow* main_window, QWidget* parent = nullptr);
    ~LogWindow() override;

    AppState& state() { return m_state; }
    MainWindow* main_window() const { return m_main_window; }

    LogMenus& menus() { return *m_menus; }
    LogToolbar& toolbar() { return *m_toolbar; }
    RecordView& record_view() { return *m_record_view; }
    DataSheet& data_sheet() { return *m_data_sheet; }
    FolderTree& folder_tree() { return *m_folder_tree; }
    OpenPanel& open_panel() { return *m_open_panel; }
    ProgressPanel& progress_panel() { return *m_progress_panel; }

    QList<QMenu*> menu_bar_menus() const override;

    // Window state shared by the regions.
    int sort_field = 0;     // Option2 index of the sort key; 0 = ID
    int sort_desc = 0;      // 0 ascending, otherwise descending
    QString current_sort;   // sort expression last applied to the base record set
    QString template_path;  // Log.org in the application folder
    int full_screen = 0;    // 1 while the full-screen command has maximised the main window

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
    Prompts& prompts();
    void set_prompts(Prompts* prompts) { m_prompts = prompts; }

    int64_t record_count = 0;  // the displayed set's size as update_record_count last counted
    int tree_built = 0;        // 1 once the folder tree is built; 0 has it rebuilt on Activate
    HistoryObserver* history_menu = nullptr;  // told of every change of the history list

    // Opens path (the caller's history slot, emptied when the file is not a log database)
    // after the caller closed what was open: binds Data1, resets the sort to ID and sets
    // the main window's caption. Returns failed: 0 on success, 1 on failure.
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
    // Steps the other regions add to the opening and to Activate, emitted where they run.
    void history_menu_init_requested();  // opening at start, before the open loop
    void build_tree_requested();         // apply_view_options, when tree_built is not 1
    void column_widths_requested();      // Activate: apply_column_widths
    void browse_menu_requested();        // Activate with a database open: build_browse_menu
    void tree_node_select_requested();   // switch_database opened a database: select_tree_node
    // The open database is about to close (a switch, compaction, shutdown): windows that
    // borrow its record sets write what they hold and let them go.
    void database_closing();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void query_unload();

    AppState& m_state;
    MainWindow* m_main_window;
    LogMenus* m_menus;
    LogToolbar* m_toolbar;
    RecordView* m_record_view;
    DataSheet* m_data_sheet;
    FolderTree* m_folder_tree;
    OpenPanel* m_open_panel;
    ProgressPanel* m_progress_panel;
    bool m_unloaded = false;
    LogSession m_session;
    Prompts* m_prompts = nullptr;
    std::unique_ptr<Prompts> m_own_prompts;
    QString m_main_caption;
    bool m_session_busy = false;  // an opening or switch is running: nested Activates wait
};

// Creates the Log window in the main window, runs its load and makes it the active child.
LogWindow* show_log_window(MainWindow& main_window);

}  // namespace tobrin
