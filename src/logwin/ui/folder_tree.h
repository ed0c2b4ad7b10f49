#pragma once
// The folder tree TreeView1 on the Log window's left: the databases of the data folder,
// its splitter edge and its context menus.
#include <QObject>

class QTreeWidget;

namespace tobrin {

class LogWindow;
struct LogWindowLayout;

class FolderTree : public QObject {
    Q_OBJECT
  public:
    explicit FolderTree(LogWindow& window);

    QTreeWidget* tree_view1() const { return m_tree_view1; }

    // The tree's width in twips, as the settings keep it (treeWidth); the layout places
    // the other regions from it.
    double width_twips() const { return m_width_twips; }
    void set_width_twips(double twips);

    bool is_shown() const;
    void set_shown(bool shown);

    void apply_layout(const LogWindowLayout& layout);

  private:
    LogWindow& m_window;
    QTreeWidget* m_tree_view1;
    double m_width_twips;
};

}  // namespace tobrin
