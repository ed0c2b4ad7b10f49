/*
 * Builds the Log window and runs it from start to shutdown. The constructor creates the menus,
 * regions and cross-region commands, wires them together in connect_regions, and handles the
 * full-screen, folder, list and end commands itself. load then applies the settings, opens the
 * start database, builds the toolbar, picks the middle font and lays out. layout_log_window turns
 * the window's pixel size into twips, gets every region's place from the layout calculation and
 * hands that to each region; it runs on resize, on the tree toggle and when a tree-edge drag ends.
 * A close is refused until the host is unloading; query_unload then saves once and closes the
 * database.
 */
#include "logwin/ui/log_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>

#include "app/ui/main_window.h"
#include "logwin/history_at_exit.h"
#include "logwin/log_window_layout.h"
#include "logwin/ui/browse_menu_window.h"
#include "logwin/ui/compaction_commands.h"
#include "logwin/ui/data_sheet.h"
#include "logwin/ui/folder_tree.h"
#include "logwin/ui/font_commands.h"
#include "logwin/ui/help_commands.h"
#include "logwin/ui/history_menu.h"
#include "logwin/ui/index_keeper.h"
#include "logwin/ui/log_activation.h"
#include "logwin/ui/log_creation_window_commands.h"
#include "logwin/ui/log_menus.h"
#include "logwin/ui/log_toolbar.h"
#include "logwin/ui/open_panel.h"
#include "logwin/ui/option_commands.h"
#include "logwin/ui/progress_panel.h"
#include "logwin/ui/record_view.h"
#include "logwin/ui/result_list_window_command.h"
#include "logwin/ui/sort_commands.h"
#include "platform/ui/data_control.h"
#include "platform/ui/twips.h"

namespace tobrin {

// Members start in declaration order, so m_prompts already exists when m_document is handed it.
LogWindow::LogWindow(AppState& state, MdiHost* host, QWidget* parent)
    : QWidget(parent), m_state(state), m_host(host), m_prompts(this), m_document(state, m_prompts) {
    setObjectName(QStringLiteral("Log"));
    setWindowTitle(QStringLiteral("Tobrin [ ]"));
    // Without this, Qt delivers no drag or drop events to the handlers below.
    setAcceptDrops(true);

    // Creation order is stacking order: the panels lie over the regions they cover, the
    // toolbar over the top edge of the band and the tree.
    m_menus = new LogMenus(this);
    LogWindowState& window_state = m_document.window_state();
    m_folder_tree = new FolderTree(*this, m_document, *m_menus);
    m_record_view = new RecordView(*this, m_document);
    m_data_sheet =
        new DataSheet(*this, m_document, state.setting_rec, *m_menus->menu(MenuKey::menu_pop));
    m_open_panel = new OpenPanel(*this, state.setting_rec, *m_menus);
    m_progress_panel = new ProgressPanel(*this, m_document);
    // The document reports progress only after this call.
    m_document.set_progress(*m_progress_panel);
    // Only the widget exists at this point; its buttons are added in load.
    m_toolbar = new LogToolbar(this, *m_menus);
    m_history_menu = new HistoryMenu(*m_menus, state);
    m_sort_commands = new SortCommands(*m_menus, *m_record_view, m_document);
    m_font_commands = new FontCommands(*m_menus, state, *m_record_view, *m_data_sheet, this);
    m_log_creation = new LogCreationWindowCommands(*m_menus, m_document);
    new CompactionCommands(*m_menus, m_document, database_choice(), this);
    m_option_commands = new OptionCommands(*m_menus, state, window_state, m_prompts, host, *this);
    m_index_keeper = new IndexKeeper(m_document, state, this);
    // Must follow the creation of every region, because it connects their pointers.
    connect_regions();
    new ResultListWindowCommand(command_host());
    new HelpCommands(command_host());
    auto* browse_menu = new BrowseMenu(command_host());
    connect(this, &LogWindow::browse_menu_requested, browse_menu, &BrowseMenu::build_browse_menu);

    connect_click(m_menus->action(Command::menu_full), [this] { menu_full_click(); });
    connect_click(m_menus->action(Command::menu_folder), [this] { menu_folder_click(); });
    connect_click(m_menus->action(Command::menu_list), [this] { menu_list_click(); });
    connect_click(m_menus->action(Command::menu_end), [this] { menu_end_click(); });
    // The state drives menu_full's check, and build_toolbar makes the "full" button follow that
    // action, so one change reaches both.
    connect(&window_state, &LogWindowState::full_screen_changed,
            m_menus->action(Command::menu_full), &QAction::setChecked);
}

LogWindow::~LogWindow() = default;

LogCommandHost LogWindow::command_host() { return {m_document, *m_menus, *this, m_host}; }

void LogWindow::connect_regions() {
    // switch_database takes a modifiable path, so the chosen one is copied first.
    auto open_chosen = [this](const QString& chosen) {
        QString path = chosen;
        switch_database(path);
    };
    connect(m_folder_tree, &FolderTree::database_chosen, this, open_chosen);
    connect(m_open_panel, &OpenPanel::database_chosen, this, open_chosen);
    // While the edge moves, the regions are only shifted; the full layout waits until the drag
    // ends.
    connect(m_folder_tree, &FolderTree::edge_dragged, this, &LogWindow::follow_tree_edge);
    connect(m_folder_tree, &FolderTree::drag_ended, this, &LogWindow::layout_log_window);
    connect(this, &LogWindow::build_tree_requested, m_folder_tree, &FolderTree::build_tree);
    connect(this, &LogWindow::tree_node_select_requested, m_folder_tree,
            &FolderTree::select_tree_node);
    connect(this, &LogWindow::column_widths_requested, m_data_sheet,
            &DataSheet::apply_column_widths);
    connect(this, &LogWindow::history_menu_init_requested, m_history_menu,
            &HistoryMenu::history_menu_init);
    connect(m_history_menu, &HistoryMenu::entry_clicked, this, &LogWindow::history_entry_click);
    connect(m_sort_commands, &SortCommands::sorted, this, [this] {
        m_document.show_displayed_set();
        m_document.update_record_count();
    });
    connect(m_log_creation, &LogCreationWindowCommands::messages_stored, &m_document,
            &LogDocument::refresh_displayed_set);
    // Qt calls these two slots in connection order: the view options first, then the index step.
    // OptionCommands marks the tree as unbuilt just before it emits, so applying the options
    // rebuilds the tree.
    connect(m_option_commands, &OptionCommands::options_closed, this,
            &LogWindow::apply_view_options);
    connect(m_option_commands, &OptionCommands::options_closed, m_index_keeper, &IndexKeeper::step);
}

QList<QMenu*> LogWindow::menu_bar_menus() const { return m_menus->menu_bar_menus(); }

void LogWindow::load() {
    LogWindowState& window_state = m_document.window_state();
    window_state.set_sort_direction(SortDirection::ascending);
    if (m_host) m_host->fit_child_window(this);
    const LogWindowDesign& design = log_window_design();
    m_open_panel->move_to(design.open_panel.x(), design.open_panel.y());

    const SettingRec& settings = m_state.setting_rec;
    m_folder_tree->set_width_twips(settings.treeWidth);
    // Only 0 hides the tree; any other value leaves the tree and menu_folder as they were created.
    if (settings.treeDSP == 0) {
        m_folder_tree->set_shown(false);
        m_menus->action(Command::menu_folder)->setChecked(false);
    }
    // Both sort defaults are set before build_toolbar, so the sort buttons start from them.
    m_menus->action(Command::menu_sort_ase)->setChecked(true);

    // The data sheet takes the body box's place; the data sheet toggle swaps the two.
    QTableView* grid = m_data_sheet->dbgrid1();
    grid->hide();
    grid->setGeometry(m_record_view->rich_text_box1()->geometry());

    window_state.set_sort_field(0);

    // Runs after the grid has taken the body's place and the sort has been reset, and before the
    // toolbar has any buttons.
    open_at_start();

    // Each button copies its action's current enabled and checked state here, then follows later
    // changes.
    m_toolbar->build_toolbar();
    // Triggered after the toolbar is built, so the font buttons follow the checks that the handler
    // sets.
    m_menus->action(Command::menu_mid)->trigger();
    layout_log_window();
}

void LogWindow::layout_log_window() {
    const double dpi = twips_dpi(this);
    LogWindowLayoutInput input;
    input.window_width = pixels_to_twips(width(), dpi);
    input.window_height = pixels_to_twips(height(), dpi);
    input.tree_visible = m_folder_tree->is_shown();
    input.tree_width = m_folder_tree->width_twips();
    const LogWindowLayout layout = tobrin::layout_log_window(input);

    // Only the toolbar is placed here; every other region applies the layout itself.
    set_geometry_twips(m_toolbar->toolbar1(), layout.toolbar1);
    m_record_view->apply_layout(layout);
    m_data_sheet->apply_layout(layout);
    m_folder_tree->apply_layout(layout);
    // Must come after the record view's layout, because the status line is placed from the body
    // box's new geometry.
    m_index_keeper->place_status_line(m_record_view->rich_text_box1()->geometry());
}

void LogWindow::follow_tree_edge(int left_px) {
    // The grid moves even while it is hidden, so the list toggle shows it beside the tree.
    for (QWidget* region : {static_cast<QWidget*>(m_record_view->frame1()),
                            static_cast<QWidget*>(m_record_view->rich_text_box1()),
                            static_cast<QWidget*>(m_data_sheet->dbgrid1())})
        region->move(left_px, region->y());
}

void LogWindow::menu_full_click() {
    // The main window itself is maximised or restored; its resize handling then fits
    // this window, whose resize lays out the regions. menu_full and "full" follow the state.
    LogWindowState& window_state = m_document.window_state();
    if (window_state.full_screen()) {
        window_state.set_full_screen(false);
        // window() is the top-level widget: the main window when hosted, or this window when it
        // stands alone.
        window()->showNormal();
    } else {
        window_state.set_full_screen(true);
        window()->showMaximized();
    }
}

void LogWindow::menu_folder_click() {
    QAction* menu_folder = m_menus->action(Command::menu_folder);
    // The menu's check is the current visibility, so the new visibility is its inverse; it is kept
    // in treeDSP as 1 or 0, where load reads it at the next start.
    const bool shown = !menu_folder->isChecked();
    m_state.setting_rec.treeDSP = shown ? 1 : 0;
    menu_folder->setChecked(shown);
    m_folder_tree->set_shown(shown);
    // The regions beside the tree take up or give back the tree's width.
    layout_log_window();
}

void LogWindow::menu_list_click() {
    QAction* menu_list = m_menus->action(Command::menu_list);
    QTableView* grid = m_data_sheet->dbgrid1();
    QTextEdit* body = m_record_view->rich_text_box1();
    // A checked menu_list means the grid is the region shown.
    if (menu_list->isChecked()) {
        menu_list->setChecked(false);
        grid->hide();
        body->show();
        // The body takes the grid's left edge, which a tree-edge drag may have moved.
        body->move(grid->x(), body->y());
    } else {
        menu_list->setChecked(true);
        body->hide();
        grid->show();
    }
}

// Closes the top-level window, which is the main window when hosted, rather than this child.
void LogWindow::menu_end_click() { window()->close(); }

namespace {
// The local files and folders a drag carries.
QStringList local_paths(const QMimeData* data) {
    QStringList paths;
    // Null data, or data without URLs, gives an empty list.
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    return paths;
}
}  // namespace

void LogWindow::dragEnterEvent(QDragEnterEvent* event) {
    // A drag that carries no local path is left unaccepted, so no drop follows.
    if (!local_paths(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void LogWindow::dropEvent(QDropEvent* event) {
    const QStringList paths = local_paths(event->mimeData());
    if (paths.isEmpty()) return;
    event->acceptProposedAction();
    // Only local paths are passed on; remote URLs have already been dropped.
    emit paths_dropped(paths);
}

void LogWindow::resizeEvent(QResizeEvent* event) {
    // The layout reads the new width and height.
    QWidget::resizeEvent(event);
    layout_log_window();
}

void LogWindow::closeEvent(QCloseEvent* event) {
    // The window lives as long as the main window: it closes only in the shutdown.
    if (m_host && !m_host->is_unloading()) {
        event->ignore();
        return;
    }
    query_unload();
    event->accept();
}

void LogWindow::query_unload() {
    // Guards against a second run when another close arrives.
    if (m_unloaded) return;
    m_unloaded = true;
    // The history is reordered before the settings are saved, so the save includes the new order.
    move_current_to_front(m_state.setting_rec.history, m_state.current_db_index);
    if (m_host) m_host->settings_save();
    // The database closes last, after the settings are written.
    close_database();
}

LogWindow* show_log_window(MainWindow& main_window) {
    auto* log = new LogWindow(main_window.state(), &main_window);
    QMdiSubWindow* window = main_window.add_child_window(log);
    // load runs after the window is in the MDI area, because it asks the host to fit it.
    log->load();
    new LogActivation(*log, *main_window.mdi_area(), *window);
    window->show();
    // Made the active child explicitly once it is shown.
    main_window.mdi_area()->setActiveSubWindow(window);
    return log;
}

}  // namespace tobrin
