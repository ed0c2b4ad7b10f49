#pragma once
// The Log window: the one document window of the main window. It owns the shared window
// state and its regions, each in a class and file of its own: menus, toolbar, record view,
// data sheet, folder tree, open panel and progress panel. This file keeps the start
// sequence, the shutdown, the layout of the regions and the three view toggles.
#include <QString>
#include <QWidget>

#include "app/app_state.h"
#include "app/ui/mdi_child.h"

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
};

// Creates the Log window in the main window, runs its load and makes it the active child.
LogWindow* show_log_window(MainWindow& main_window);

}  // namespace tobrin
