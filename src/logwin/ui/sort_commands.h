#pragma once
// The sort order of the Log window's displayed set: the option buttons Option2(i) of the
// record header choose the key, the commands menu_sort_ase / menu_sort_des (toolbar
// "sdown" / "kdown") the direction. Each sort puts its expression into log_rs.Sort and
// requeries log_rs; the window then re-opens the displayed set from it.
#include <QObject>

#include "logwin/sort_order.h"

namespace tobrin {

class LogDocument;
class LogMenus;
class LogSession;
class LogWindowState;
class Prompts;
class RecordView;

class SortCommands : public QObject {
    Q_OBJECT
  public:
    SortCommands(LogMenus& menus, RecordView& record_view, LogDocument& document);

    // The Click handler of Option2(index): sorts by its caption in the direction the state
    // holds. The record view shows the first record of the new order.
    void sort_by_key(int index);
    // Nothing happens when the direction is already so; else the selected key is sorted
    // again in the new direction.
    void set_sort_direction(SortDirection direction);

    void menu_sort_ase_click();
    void menu_sort_des_click();

  signals:
    // log_rs has its new order: the displayed set is to be re-opened and counted.
    void sorted();

  private:
    void show_direction(SortDirection direction);

    LogMenus& m_menus;
    RecordView& m_record_view;
    LogWindowState& m_state;
    LogSession& m_session;
    Prompts& m_prompts;
};

}  // namespace tobrin
