#pragma once
// What the main window asks of a child window: its menus, which take the menu bar's
// place while it is the active child (the placeholder menu_b stands there otherwise).
#include <QList>

class QMenu;

namespace tobrin {

class MdiChild {
  public:
    virtual ~MdiChild() = default;
    // Top-level menus in menu-bar order; hidden ones (context menus) stay hidden there.
    virtual QList<QMenu*> menu_bar_menus() const = 0;
};

}  // namespace tobrin
