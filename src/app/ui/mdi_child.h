#pragma once
// What the main window asks of a child window: its menus, which take the menu bar's
// place while it is the active child (the placeholder menu_b stands there otherwise).
// The Log window and the format editor fill the main window by the child rule; a child
// with a frame of its own (the overview) keeps the size the user gives it.
#include <QAction>
#include <QList>
#include <QMenu>

namespace tobrin {

class MdiChild {
  public:
    virtual ~MdiChild() = default;
    // Top-level menus in menu-bar order; hidden ones (context menus) stay hidden there.
    virtual QList<QMenu*> menu_bar_menus() const = 0;
    // What the menu bar shows: the menus' entries, and commands that stand in the bar
    // themselves.
    virtual QList<QAction*> menu_bar_actions() const {
        QList<QAction*> actions;
        for (QMenu* menu : menu_bar_menus()) actions.append(menu->menuAction());
        return actions;
    }
    // Whether the main window sizes this child by the child rule whenever it is resized.
    virtual bool fills_main_window() const { return true; }
};

}  // namespace tobrin
