#pragma once
// The Log window's menu bar and its three pop-up menus, every menu and item carrying its
// design name. Commands whose work is not in this program yet stay disabled; the code that
// brings a command connects its handler with connect_click and enables the item.
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace tobrin {

class LogMenus : public QObject {
    Q_OBJECT
  public:
    explicit LogMenus(QWidget* owner);

    // An item (or a menu's own entry) by its design name: "menu_full", "menu_f_line",
    // "mnuFileArray(0)". Asserts on a name the menus do not have.
    QAction* action(const QString& name) const;
    // A menu or submenu by its design name: "menu_file", "menu_mojisu_M", "menu_pop".
    QMenu* menu(const QString& name) const;
    // The top-level menus in menu-bar order; the pop-up menus come last, hidden.
    const QList<QMenu*>& menu_bar_menus() const { return m_top_menus; }

  private:
    QMenu* add_menu(QWidget* owner, const QString& name, const QString& caption);
    QMenu* m_current = nullptr;
    QList<QMenu*> m_top_menus;
    QHash<QString, QAction*> m_actions;
    QHash<QString, QMenu*> m_menus;
};

// Runs click when the item is chosen (by menu, shortcut or trigger()). Items that show a
// state are checkable so the menu draws the mark, but the program alone sets the mark:
// Qt's own toggle is undone before click runs, so click sees the state before the choice.
void connect_click(QAction* action, std::function<void()> click);

}  // namespace tobrin
