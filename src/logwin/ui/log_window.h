#pragma once
// The Log window: the one document window of the main window. It owns its state, its
// regions, each in a class and file of its own (menus, toolbar, record view, data sheet,
// folder tree, open panel, progress panel) and the commands that span regions (sort, fonts,
// log creation). What the window shows and edits is its LogDocument: every region and
// command acts on the document and follows its signals, none reaches into another region.
// This file keeps the start sequence, the shutdown, the layout of the regions and the three
// view toggles.
#include <QString>
#include <QWidget>
#include <memory>

#include "app/app_state.h"
#include "app/ui/mdi_child.h"
#include "db/log_session.h"
#include "logwin/database_opening.h"
#include "logwin/log_document.h"
#include "logwin/log_window_state.h"
#include "logwin/old_format_opening.h"
#include "logwin/ui/log_command_host.h"
#include "logwin/ui/window_prompts.h"

namespace tobrin {

class MainWindow;
class MdiHost;
class LogMenus;
class IndexKeeper;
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

class LogWindow : public QWidget, public MdiChild {
    Q_OBJECT
  public:
    // host is null when the window stands alone (tests); it then saves nothing.
    LogWindow(AppState& state, MdiHost* host, QWidget* parent = nullptr);
    ~LogWindow() override;

    AppState& state() { return m_state; }
    // The main window holding this one; null when the window stands alone.
    MdiHost* host() const { return m_host; }
    // What the window shows and edits; commands of other subsystems act on it.
    LogDocument& document() { return m_document; }
    const LogWindowState& window_state() const { return m_document.window_state(); }
    LogWindowState& window_state() { return m_document.window_state(); }
    // What a command hooked into the window is given.
    LogCommandHost command_host();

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
    LogSession& session() { return m_document.session(); }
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
    // Files or folders of this computer were dropped on the window.
    void paths_dropped(const QStringList& paths);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void connect_regions();
    void query_unload();
    // How the database choice opens and closes: through this window, its history menu and
    // its prompts. The one place that builds it.
    DatabaseChoice database_choice();
    void history_entry_click(int k);
    void load_formats();
    void set_main_caption(const QString& caption);
    // A drag of the tree's edge: the regions beside the tree follow the pointer.
    void follow_tree_edge(int left_px);

    AppState& m_state;
    MdiHost* m_host;
    WindowPrompts m_prompts;
    LogDocument m_document;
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
    IndexKeeper* m_index_keeper;
    bool m_unloaded = false;
    QString m_main_caption;
    bool m_session_busy = false;  // an opening or switch is running: nested Activates wait
};

// Creates the Log window in the main window, runs its load and makes it the active child.
LogWindow* show_log_window(MainWindow& main_window);

}  // namespace tobrin
