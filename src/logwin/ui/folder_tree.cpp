#include "logwin/ui/folder_tree.h"

#include <QHeaderView>
#include <QTreeWidget>

#include "logwin/log_window_layout.h"
#include "logwin/ui/log_window.h"
#include "platform/ui/twips.h"

namespace tobrin {

FolderTree::FolderTree(LogWindow& window)
    : QObject(&window),
      m_window(window),
      m_tree_view1(new QTreeWidget(&window)),
      m_width_twips(log_window_design().tree_view1.width()) {
    m_tree_view1->setObjectName(QStringLiteral("TreeView1"));
    m_tree_view1->setHeaderHidden(true);
    set_geometry_twips(m_tree_view1, log_window_design().tree_view1);
}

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

}  // namespace tobrin
