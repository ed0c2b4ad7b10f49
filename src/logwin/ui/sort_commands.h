#pragma once
// The sort order of the Log window's displayed set: the option buttons Option2(i) of the
// record header choose the key, the commands menu_sort_ase / menu_sort_des (toolbar
// "sdown" / "kdown") the direction. Each sort puts its expression into log_rs.Sort,
// requeries log_rs and re-opens the displayed set from it.
#include <QObject>

namespace tobrin {

class LogWindow;

class SortCommands : public QObject {
    Q_OBJECT
  public:
    explicit SortCommands(LogWindow& window);

    // The Click handler of Option2(index): sorts by its caption in the direction sort_desc
    // holds. The record view shows the first record of the new order.
    void sort_by_key(int index);
    // 0 ascending, 1 descending. Nothing happens when the direction is already so; else
    // the selected key is sorted again in the new direction.
    void set_sort_direction(int direction);

    void menu_sort_ase_click();
    void menu_sort_des_click();

  private:
    void show_direction(bool descending);

    LogWindow& m_window;
};

}  // namespace tobrin
