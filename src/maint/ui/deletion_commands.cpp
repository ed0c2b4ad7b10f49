#include "maint/ui/deletion_commands.h"

#include <QAction>
#include <QTreeWidget>

#include "logwin/ui/data_sheet.h"
#include "logwin/ui/folder_tree.h"
#include "logwin/ui/log_menus.h"
#include "logwin/ui/log_window.h"
#include "logwin/ui/progress_panel.h"
#include "maint/database_deletion.h"
#include "maint/record_deletion.h"
#include "maint/ui/maint_window.h"
#include "platform/engine_error.h"
#include "platform/paths.h"
#include "platform/storage/recordset.h"
#include "platform/ui/data_control.h"
#include "platform/ui/wait_cursor.h"

namespace tobrin {

DeletionCommands::DeletionCommands(LogWindow& window) : QObject(&window), m_window(window) {
    const LogMenus& menus = window.menus();
    connect_click(menus.action(Command::menu_del_rec), [this] { menu_del_rec_click(); });
    connect_click(menus.action(Command::menu_del_all), [this] { menu_del_all_click(); });
    connect_click(menus.action(Command::menu_pop_del), [this] { menu_pop_del_click(); });
    connect_click(menus.action(Command::menu_pop2_del), [this] { menu_pop2_del_click(); });
    connect_click(menus.action(Command::menu_new_rec), [this] { menu_new_rec_click(); });
}

void DeletionCommands::menu_del_rec_click() {
    DataControl& data1 = m_window.data1();
    if (!data1.recordset()) return;
    // Through Data1, so the bound boxes are saved first and show the record that follows.
    bool deleted = false;
    data1.move_with([this, &deleted](Recordset& displayed) {
        deleted = delete_current_record(displayed, m_window.prompts());
    });
    if (deleted) m_window.update_record_count();
}

void DeletionCommands::menu_del_all_click() {
    std::optional<MaintContext> context = maint_context(m_window);
    if (!context) return;
    DeleteAllOutcome outcome;
    {
        ProgressPanel::Busy busy(m_window.progress_panel());
        try {
            outcome = delete_all_displayed(*context);
        } catch (const EngineError& error) {
            report_failure(m_window, error);
            return;
        }
    }
    if (!outcome.displayed) return;
    show_set(m_window, std::move(outcome.displayed));
    if (m_window.prompts().message_box(clear_search_question(), box_style::yes_no) ==
        box_answer::yes)
        m_window.menus().action(Command::menu_serch_cls)->trigger();
}

void DeletionCommands::menu_pop_del_click() {
    std::optional<SelectedRows> rows = selected_rows(m_window);
    if (!rows) return;
    WaitCursor wait;
    try {
        std::unique_ptr<Recordset> shown =
            delete_selected_records(rows->context, rows->displayed, rows->bookmarks,
                                    m_window.window_state().current_sort());
        if (shown) show_set(m_window, std::move(shown));
    } catch (const EngineError& error) {
        report_failure(m_window, error);
    }
}

void DeletionCommands::menu_pop2_del_click() {
    FolderTree& tree = m_window.folder_tree();
    QTreeWidgetItem* root = tree.root();
    if (!root) return;
    QTreeWidgetItem* node = nullptr;
    for (int i = 0; i < root->childCount() && !node; ++i)
        if (root->child(i)->isSelected()) node = root->child(i);
    if (!node) return;
    if (m_window.prompts().message_box(delete_selected_question(), box_style::yes_no) !=
        box_answer::yes)
        return;
    const QString path = with_trailing_separator(root->text(0)) + FolderTree::node_file_name(node);
    if (!delete_database_file(path, m_window.session().path())) {
        m_window.prompts().message_box(cannot_delete_database_message(node->text(0)));
        return;
    }
    delete node;
    tree.select_tree_node();
}

void DeletionCommands::menu_new_rec_click() {
    DataControl& data1 = m_window.data1();
    if (!data1.recordset()) return;
    data1.move_with([](Recordset& displayed) { add_empty_record(displayed); });
    m_window.update_record_count();
}

}  // namespace tobrin
