#pragma once
// The Log window's toolbar Toolbar1: one button per command of the menus, each named by
// its key. A button whose command shows a state (sort direction, tree, data sheet, font
// size, full screen) is pressed while its command's item is checked, never by a click alone.
#include <QObject>
#include <QString>
#include <vector>

#include "logwin/command_keys.h"

class QAction;
class QToolBar;
class QWidget;

namespace tobrin {

class LogMenus;

// One place of the toolbar: a button, or a separator (empty key).
struct ToolbarEntry {
    QString key;  // the button's key and the key of its picture
    QString tooltip;
    Command command = Command::menu_log;  // what the button runs; unused by a separator
};

// The toolbar's places from left to right.
const std::vector<ToolbarEntry>& toolbar_design();

class LogToolbar : public QObject {
    Q_OBJECT
  public:
    LogToolbar(QWidget* owner, LogMenus& menus);

    QToolBar* toolbar1() const { return m_toolbar; }

    // build_toolbar: adds the buttons and separators in order; each button follows its
    // command's enabled and checked states from then on.
    void build_toolbar();

    // The ButtonClick handler: runs the command of the button whose key equals key under
    // text comparison; a key that matches none does nothing.
    void button_click(const QString& key);

    // The button with this key (text comparison), or null.
    QAction* button(const QString& key) const;
    bool is_pressed(const QString& key) const;

  private:
    QToolBar* m_toolbar;
    LogMenus& m_menus;
};

}  // namespace tobrin
