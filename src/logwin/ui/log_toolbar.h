#pragma once
// The Log window's toolbar Toolbar1: one button per command of the menus, each named by
// its key. The buttons that mirror a state (sort direction, tree, data sheet, font size,
// full screen) are shown pressed or released by the program, never by a click alone.
#include <QObject>
#include <QString>
#include <vector>

class QAction;
class QToolBar;
class QWidget;

namespace tobrin {

class LogMenus;

// One place of the toolbar: a button, or a separator (empty key).
struct ToolbarEntry {
    QString key;  // the button's key and the key of its picture
    QString tooltip;
    QString command;  // design name of the menu item the button runs
};

// The toolbar's places from left to right.
const std::vector<ToolbarEntry>& toolbar_design();

class LogToolbar : public QObject {
    Q_OBJECT
  public:
    LogToolbar(QWidget* owner, LogMenus& menus);

    QToolBar* toolbar1() const { return m_toolbar; }

    // build_toolbar: adds the buttons and separators in order, then shows "sdown"
    // pressed and "folder" pressed when the folder tree is shown.
    void build_toolbar(bool tree_shown);

    // The ButtonClick handler: runs the command of the button whose key equals key under
    // text comparison; a key that matches none does nothing.
    void button_click(const QString& key);

    // The button with this key (text comparison), or null.
    QAction* button(const QString& key) const;
    void set_pressed(const QString& key, bool pressed);
    bool is_pressed(const QString& key) const;

  private:
    QToolBar* m_toolbar;
    LogMenus& m_menus;
};

}  // namespace tobrin
