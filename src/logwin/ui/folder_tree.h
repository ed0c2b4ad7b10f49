#pragma once
// The folder tree TreeView1 on the Log window's left: the data folder as its root and one
// node per database of that folder. A click opens a database; a right click offers its
// context menu (menu_pop2 on a database, menu_pop3 on the root); the right edge is a
// splitter; the new-database command adds a node and opens it.
#include <QObject>
#include <QString>

#include "logwin/command_keys.h"

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace tobrin {

class LogDocument;
class LogMenus;
class LogWindowState;
class Prompts;
struct AppState;
struct LogWindowLayout;

class FolderTree : public QObject {
    Q_OBJECT
  public:
    // The tree is placed on window and lists the data folder of the settings; it selects
    // the document's open database and keeps the edge's drag in its window state.
    FolderTree(QWidget& window, LogDocument& document, LogMenus& menus);

    QTreeWidget* tree_view1() const { return m_tree_view1; }

    // The tree's width in twips, as the settings keep it (treeWidth); the layout places
    // the other regions from it.
    double width_twips() const { return m_width_twips; }
    void set_width_twips(double twips);

    bool is_shown() const;
    void set_shown(bool shown);

    void apply_layout(const LogWindowLayout& layout);

    // The root node (its text is the data folder), null before the tree is built.
    QTreeWidgetItem* root() const;
    // The database file a node stands for (its own spelling), "" for the root.
    static QString node_file_name(const QTreeWidgetItem* node);

    // Lists the data folder's databases under a new root, then selects the open database.
    void build_tree();
    // Selects the node of the open database (letter case ignored). Returns
    // its number (1 = the root, 2 … the databases in order), 0 when none matches; the
    // selection is then left as it was.
    int select_tree_node();
    // NodeClick: a database node opens its database, or with the right button shows
    // menu_pop2; the root shows menu_pop3 with the right button only.
    void node_click(QTreeWidgetItem* node);
    // menu_new and menu_pop3_new: asks for a name, creates the database from the template
    // in the data folder, adds its node and opens it.
    void menu_new_click();
    // menu_pop2_del: deletes the selected database's file (never the open one) and its node.
    void menu_pop2_del_click();

    // The last press on the tree was the right button.
    bool tree_right_click() const { return m_tree_right_click; }

  signals:
    // A database node was clicked (or the new-database command made one): path is to be
    // opened by switch_database.
    void database_chosen(const QString& path);
    // While the edge is dragged the regions beside the tree follow the pointer to left_px.
    void edge_dragged(int left_px);
    // The drag ended at the tree's final width: every region is to be placed again.
    void drag_ended();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool mouse_down(QWidget* source, QEvent* event);
    bool mouse_move(QWidget* source, QEvent* event);
    bool mouse_up();
    double x_twips(QWidget* source, const QPointF& position) const;
    void set_sizing_pointer(bool sizing);
    void popup(MenuKey menu, const QPoint& global_position);
    QTreeWidgetItem* add_database_node(const QString& name, const QString& file_name);

    QWidget& m_window;
    LogDocument& m_document;
    AppState& m_state;
    LogWindowState& m_window_state;
    LogMenus& m_menus;
    Prompts& m_prompts;
    QTreeWidget* m_tree_view1;
    double m_width_twips;
    bool m_tree_right_click = false;
};

}  // namespace tobrin
