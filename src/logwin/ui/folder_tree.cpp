/*
 * Builds and runs the folder tree: one root whose text is the data folder, with a child per
 * database that keeps its file name in file_name_role apart from the shown name. Presses and moves
 * reach the event filter, which records whether the right button was used and turns presses at the
 * tree's right edge into a splitter drag that resizes the tree in twips and stores the width in
 * treeWidth on release. Clicks and context-menu requests then go to node_click, which
 * m_tree_right_click steers either to emitting database_chosen or to popping menu_pop2 or
 * menu_pop3. The new and delete commands create or remove a database file and keep the child nodes
 * in step.
 */
#include "logwin/ui/folder_tree.h"

#include <QAction>
#include <QCursor>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTableView>
#include <QTextEdit>
#include <QTreeWidget>

#include "app/app_state.h"
#include "db/db_files.h"
#include "logwin/database_folder.h"
#include "logwin/log_document.h"
#include "logwin/log_window_layout.h"
#include "logwin/log_window_state.h"
#include "logwin/tree_splitter.h"
#include "logwin/ui/log_menus.h"
#include "maint/database_deletion.h"
#include "maint/record_deletion.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/text_compare.h"
#include "platform/ui/twips.h"
#include "platform/vb_numbers.h"

namespace tobrin {

namespace {

// The file name is kept apart from the shown text: select_tree_node's exact pass matches it, and
// its loose pass matches the text plus ".mdb".
constexpr int file_name_role = Qt::UserRole;

// The root's children sort by text comparison, as the tree's Sorted property did.
class DatabaseNode : public QTreeWidgetItem {
  public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Used when the root sorts its children; a negative text_compare makes this node sort first.
    bool operator<(const QTreeWidgetItem& other) const override {
        return text_compare(text(0), other.text(0)) < 0;
    }
};

// The picture of a database node: a small cylinder, drawn so it stays sharp at any scale.
QIcon database_icon() {
    // Built once on the first call. The 32×32 pixmap is drawn at scale 2, so every coordinate
    // below is on a 16-unit grid.
    static const QIcon icon = [] {
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(2, 2);
        const QColor ink(40, 40, 40);
        const QColor body(250, 215, 110);
        p.setPen(QPen(ink, 1));
        p.setBrush(body);
        p.drawRect(QRectF(3, 4, 10, 9));
        p.drawEllipse(QRectF(3, 10.5, 10, 4));
        // The fill without a pen hides the bottom ellipse's upper arc and the inner half of each
        // side line within the body. The sides are then drawn again, and the lighter top ellipse
        // is drawn last, over the body.
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(3.5, 4, 9, 9));
        p.setPen(QPen(ink, 1));
        p.drawLine(QPointF(3, 4), QPointF(3, 12.5));
        p.drawLine(QPointF(13, 4), QPointF(13, 12.5));
        p.setBrush(QColor(255, 240, 190));
        p.drawEllipse(QRectF(3, 2, 10, 4));
        return QIcon(pixmap);
    }();
    return icon;
}

}  // namespace

FolderTree::FolderTree(QWidget& window, LogDocument& document, LogMenus& menus)
    : QObject(&window),
      m_window(window),
      m_document(document),
      m_state(document.app_state()),
      m_window_state(document.window_state()),
      m_menus(menus),
      m_prompts(document.prompts()),
      m_tree_view1(new QTreeWidget(&window)),
      m_width_twips(log_window_design().tree_view1.width()) {
    m_tree_view1->setObjectName(QStringLiteral("TreeView1"));
    m_tree_view1->setHeaderHidden(true);
    m_tree_view1->setColumnCount(1);
    // Long names scroll rather than end in "…": two databases may differ only at the end.
    m_tree_view1->header()->setStretchLastSection(false);
    m_tree_view1->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tree_view1->setContextMenuPolicy(Qt::CustomContextMenu);
    set_geometry_twips(m_tree_view1, log_window_design().tree_view1);

    // The splitter watches the tree's list and frame; a press on a scroll bar belongs to the
    // scroll bar, though it lies within the edge's zone.
    m_tree_view1->setMouseTracking(true);
    m_tree_view1->viewport()->setMouseTracking(true);
    // Presses over the rows are delivered to the viewport, not to the tree widget, so both are
    // watched to see the edge whichever one gets the press.
    for (QWidget* part : {static_cast<QWidget*>(m_tree_view1), m_tree_view1->viewport()})
        part->installEventFilter(this);

    connect(m_tree_view1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) {
        // A press recorded as the right button is left to the context-menu path, so a right click
        // does not also open the database.
        if (!m_tree_right_click) node_click(node);
    });
    connect(m_tree_view1, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QTreeWidgetItem* node = m_tree_view1->itemAt(at);
        if (!node) return;
        // Also the context-menu key, which comes without a press of the right button.
        m_tree_right_click = true;
        node_click(node);
    });

    connect_click(menus.action(Command::menu_new), [this] { menu_new_click(); });
    connect_click(menus.action(Command::menu_pop3_new), [this] { menu_new_click(); });
    connect_click(menus.action(Command::menu_pop2_del), [this] { menu_pop2_del_click(); });
}

// Only the width changes; the tree keeps its position and height.
void FolderTree::set_width_twips(double twips) {
    m_width_twips = twips;
    QRect place = m_tree_view1->geometry();
    place.setWidth(twips_to_pixels(twips, twips_dpi(m_tree_view1)));
    m_tree_view1->setGeometry(place);
}

bool FolderTree::is_shown() const { return !m_tree_view1->isHidden(); }

void FolderTree::set_shown(bool shown) { m_tree_view1->setVisible(shown); }

void FolderTree::apply_layout(const LogWindowLayout& layout) {
    set_geometry_twips(m_tree_view1, layout.tree_view1);
}

QTreeWidgetItem* FolderTree::root() const { return m_tree_view1->topLevelItem(0); }

QString FolderTree::node_file_name(const QTreeWidgetItem* node) {
    return node ? node->data(0, file_name_role).toString() : QString();
}

QTreeWidgetItem* FolderTree::add_database_node(const QString& name, const QString& file_name) {
    auto* node = new DatabaseNode(root(), QStringList{name});
    node->setData(0, file_name_role, file_name);
    node->setIcon(0, database_icon());
    return node;
}

void FolderTree::build_tree() {
    m_tree_view1->clear();
    const QString folder = m_state.setting_rec.DataHld;
    // When the folder has no databases, last stays on the root, so the scroll below targets the
    // root.
    QTreeWidgetItem* last = new QTreeWidgetItem(m_tree_view1, QStringList{folder});
    for (const DatabaseFile& file : list_databases(with_trailing_separator(folder)))
        last = add_database_node(file.name, file.file_name);
    root()->sortChildren(0, Qt::AscendingOrder);
    root()->setExpanded(true);
    m_tree_view1->scrollToItem(last);
    select_tree_node();
}

// The exact pass runs over every child before the loose pass starts, so a node with the file's own
// spelling wins over one matching only without regard to letter case. For example, with "log.mdb"
// as the first child and the same path open, the result is 2. The root is never matched, so 1 is
// never returned.
int FolderTree::select_tree_node() {
    QTreeWidgetItem* r = root();
    if (!r) return 0;
    const QString open = m_document.session().path();
    if (open.isEmpty()) return 0;
    const QString folder = with_trailing_separator(r->text(0));
    // The file's own spelling first: on a file system that tells case apart, "c.mdb" and
    // "c.MDB" can both be there.
    for (bool exact : {true, false}) {
        for (int i = 0; i < r->childCount(); ++i) {
            QTreeWidgetItem* node = r->child(i);
            const bool match =
                exact ? folder + node_file_name(node) == open
                      : text_equal(folder + node->text(0) + QStringLiteral(".mdb"), open);
            if (!match) continue;
            m_tree_view1->setCurrentItem(node);
            return i + 2;
        }
    }
    return 0;
}

// A left click on a database returns right after emitting and does not reset the flag, which is
// already false. A left click on the root does nothing.
void FolderTree::node_click(QTreeWidgetItem* node) {
    QTreeWidgetItem* r = root();
    if (!node || !r) return;
    if (node != r) {
        if (!m_tree_right_click) {
            m_tree_view1->setCurrentItem(node);
            emit database_chosen(with_trailing_separator(r->text(0)) + node_file_name(node));
            return;
        }
        // 削除 of the menu acts on the selected node: the one the menu was opened on.
        m_tree_view1->setCurrentItem(node);
        // exec blocks until the menu closes, and a delete chosen from it runs before it returns.
        // select_tree_node then puts the selection back on the open database in place of the node
        // the menu was opened on.
        popup(MenuKey::menu_pop2, QCursor::pos());
        select_tree_node();
    } else {
        if (!m_tree_right_click) return;
        popup(MenuKey::menu_pop3, QCursor::pos());
    }
    m_tree_right_click = false;
}

void FolderTree::popup(MenuKey menu, const QPoint& global_position) {
    m_menus.menu(menu)->exec(global_position);
}

void FolderTree::menu_new_click() {
    Prompts& prompts = m_prompts;
    // A cancelled or empty answer ends the command, and so does a name that new_database_name
    // rejects by returning an empty string.
    const QString answer =
        prompts.input_box(QStringLiteral("新規データを作成します。\r\nデータ名を入力して下さい。"));
    if (answer.isEmpty()) return;
    const QString name = new_database_name(answer);
    if (name.isEmpty()) {
        prompts.message_box(answer + QChar(13) + QStringLiteral("データ名が正しくありません。"));
        return;
    }
    // Run from the menu before any tree exists, the tree is built first, so root() below is not
    // null.
    if (!root()) build_tree();
    const QString folder = with_trailing_separator(root()->text(0));
    if (!existing_database_file(folder, name).isEmpty()) {
        prompts.message_box(name + QStringLiteral("　は作成済みです。"));
        return;
    }
    const QString file_name = name + QStringLiteral(".mdb");
    // An empty result from copy_template means the file was not made, and no node is added.
    if (copy_template(folder + file_name, prompts).isEmpty()) return;
    QTreeWidgetItem* node = add_database_node(name, file_name);
    root()->sortChildren(0, Qt::AscendingOrder);
    // Run from menu_pop3, this is still inside the right click's exec with the flag true; clearing
    // it makes node_click emit database_chosen and open the new database, instead of popping
    // menu_pop2.
    m_tree_right_click = false;
    node_click(node);
}

bool FolderTree::eventFilter(QObject* watched, QEvent* event) {
    auto* source = static_cast<QWidget*>(watched);
    // A double-click is treated as a press. Returning true consumes the event, so the tree does
    // not see a press that started a drag.
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return mouse_down(source, event);
        case QEvent::MouseMove:
            return mouse_move(source, event);
        case QEvent::MouseButtonRelease:
            return mouse_up();
        default:
            return false;
    }
}

// Maps the point into the tree and adds the tree's x in the window, giving a window-relative
// position in twips that can be compared with m_width_twips.
double FolderTree::x_twips(QWidget* source, const QPointF& position) const {
    const QPoint on_tree = source->mapTo(m_tree_view1, position.toPoint());
    return pixels_to_twips(m_tree_view1->x() + on_tree.x(), twips_dpi(m_tree_view1));
}

bool FolderTree::mouse_down(QWidget* source, QEvent* event) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    m_tree_right_click = mouse->button() == Qt::RightButton;
    const double x = x_twips(source, mouse->position());
    // Only the left button drags, so a right click anywhere still offers the menu.
    if (mouse->button() == Qt::LeftButton && tree_splitter::press_starts_drag(x, m_width_twips)) {
        m_window_state.set_splitter_drag(true);
        set_sizing_pointer(true);
        return true;  // the press belongs to the drag, not to a node
    }
    m_window_state.set_splitter_drag(false);
    set_sizing_pointer(false);
    return false;
}

bool FolderTree::mouse_move(QWidget* source, QEvent* event) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const double x = x_twips(source, mouse->position());
    // The sizing pointer stays during a drag even when the pointer leaves the edge zone, and it is
    // cleared only when no drag is running.
    if (tree_splitter::shows_sizing_arrow(x, m_width_twips))
        set_sizing_pointer(true);
    else if (!m_window_state.splitter_drag())
        set_sizing_pointer(false);
    if (!m_window_state.splitter_drag()) return false;

    const double dpi = twips_dpi(m_tree_view1);
    set_width_twips(tree_splitter::dragged_width(x, pixels_to_twips(m_window.width(), dpi)));
    // The regions beside the tree follow the pointer itself until the button is released.
    emit edge_dragged(twips_to_pixels(x, dpi));
    return true;
}

// A release with no drag running goes on to the tree. After a drag the width is rounded half to
// even into whole twips for treeWidth, so 2400.5 gives 2400.
bool FolderTree::mouse_up() {
    if (!m_window_state.splitter_drag()) return false;
    m_state.setting_rec.treeWidth = static_cast<int32_t>(round_half_even(m_width_twips));
    set_sizing_pointer(false);
    m_window_state.set_splitter_drag(false);
    emit drag_ended();
    return true;
}

void FolderTree::set_sizing_pointer(bool sizing) {
    for (QWidget* part : {static_cast<QWidget*>(m_tree_view1), m_tree_view1->viewport()}) {
        if (sizing)
            part->setCursor(Qt::SizeHorCursor);
        else
            part->unsetCursor();
    }
}

}  // namespace tobrin

namespace tobrin {

void FolderTree::menu_pop2_del_click() {
    QTreeWidgetItem* root_node = root();
    if (!root_node) return;
    QTreeWidgetItem* node = nullptr;
    // The node to delete is the first selected child, and the root is never a candidate. With
    // nothing selected, or an answer other than yes, nothing happens.
    for (int i = 0; i < root_node->childCount() && !node; ++i)
        if (root_node->child(i)->isSelected()) node = root_node->child(i);
    if (!node) return;
    if (m_prompts.message_box(delete_selected_question(), box_style::yes_no) != box_answer::yes)
        return;
    const QString path = with_trailing_separator(root_node->text(0)) + node_file_name(node);
    // The open database's path is passed along; when the file is not deleted, the node stays and
    // the database's shown name is reported.
    if (!delete_database_file(path, m_document.session().path())) {
        m_prompts.message_box(cannot_delete_database_message(node->text(0)));
        return;
    }
    // Deleting the item also takes it out of the root, and the selection is then put back on the
    // open database.
    delete node;
    select_tree_node();
}

}  // namespace tobrin
