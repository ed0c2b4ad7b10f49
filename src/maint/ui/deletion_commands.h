#pragma once
// The Log window's deleting commands and the empty record: 削除(&D) (toolbar "del"), 全削除
// (toolbar "delall"), the data sheet's 削除, the folder tree's 削除 and 新規データ(N)
// (toolbar "new").
#include <QObject>

#include "logwin/ui/log_command_host.h"

namespace tobrin {

class DeletionCommands : public QObject {
    Q_OBJECT
  public:
    explicit DeletionCommands(const LogCommandHost& host);

    void menu_del_rec_click();
    // After the deletion the window shows the empty set, then asks whether to reset the
    // search; Yes runs 検索条件クリアー(&C).
    void menu_del_all_click();
    void menu_pop_del_click();
    void menu_new_rec_click();

  private:
    LogCommandHost m_host;
};

}  // namespace tobrin
