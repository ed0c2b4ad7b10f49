#pragma once
// What the main window asks of a child window: its menus, which take the menu bar's
// place while it is the active child (the placeholder menu_b stands there otherwise).
// Every child window (the Log window, the format editor) fills the main window by the
// child rule.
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
};

}  // namespace tobrin
