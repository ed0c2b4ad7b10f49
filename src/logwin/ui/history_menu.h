#pragma once
// The history menu of the Log window: the entries mnuFileArray(1…20) of the hidden File-menu
// entry menu_f_line, entry k showing history slot k − 1 with its access digit, and the check
// mark on the open database's entry. It follows every change of the history list as its
// observer; a click asks the window to open the entry's database.
#include <QList>
#include <QObject>

#include "app/history.h"

class QAction;

namespace tobrin {

class LogMenus;
struct AppState;

class HistoryMenu : public QObject, public HistoryObserver {
    Q_OBJECT
  public:
    // The entries go under menus' menu_f_line and show state's history.
    HistoryMenu(LogMenus& menus, const AppState& state);

    // Entry k (1 to 20); null for other numbers and before history_menu_init.
    QAction* entry(int k) const;
    // The entry that carries the check mark, 0 for none.
    int checked_entry() const { return m_checked_entry; }

    // Creates the twenty entries (shown when their slot's file exists), then refreshes.
    void history_menu_init();
    // Shows the first OptionRec.nums(0) filled slots with their captions, hides the rest.
    void history_menu_refresh();

    void history_slot_filled(int slot) override;
    void history_checks_cleared() override;
    void history_check_removed(int entry) override;
    void history_refresh() override;
    void history_marked(int entry) override;

  signals:
    // Entry k was chosen: its database is to be opened.
    void entry_clicked(int k);

  private:
    void set_checked(int k, bool checked);

    LogMenus& m_menus;
    const AppState& m_state;
    QList<QAction*> m_entries;  // index k − 1
    int m_checked_entry = 0;
};

}  // namespace tobrin
