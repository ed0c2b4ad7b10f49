#pragma once
// The Log window's menu bar and its three pop-up menus, every menu and item carrying its
// design name. Commands whose work is not in this program yet stay disabled; the code that
// brings a command connects its handler with connect_click and enables the item. A hidden
// item keeps its shortcut: the owner window holds a shortcut that runs the item.
#include <QList>
#include <QObject>
#include <QString>
#include <array>
#include <functional>

#include "logwin/command_keys.h"

class QAction;
class QMenu;
class QWidget;

namespace tobrin {

class LogMenus : public QObject {
    Q_OBJECT
  public:
    explicit LogMenus(QWidget* owner);

    // The item of a command. Every command has one: the constructor stops the program
    // when the design lacks one, whatever the build.
    QAction* action(Command command) const { return m_commands[static_cast<int>(command)]; }
    // A menu or submenu.
    QMenu* menu(MenuKey key) const { return m_menus[static_cast<int>(key)]; }
    // The top-level menus in menu-bar order; the pop-up menus come last, hidden.
    const QList<QMenu*>& menu_bar_menus() const { return m_top_menus; }

  private:
    QMenu* m_current = nullptr;
    QList<QMenu*> m_top_menus;
    std::array<QAction*, command_count> m_commands{};
    std::array<QMenu*, menu_key_count> m_menus{};
};

// Runs click when the item is chosen (by menu, shortcut or trigger()). Items that show a
// state are checkable so the menu draws the mark, but the program alone sets the mark:
// Qt's own toggle is undone before click runs, so click sees the state before the choice.
void connect_click(QAction* action, std::function<void()> click);

}  // namespace tobrin
