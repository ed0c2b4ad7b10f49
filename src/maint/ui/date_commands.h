#pragma once
// The Log window's 日付変更(&D) (edit menu) and キーダブルチェック (utility menu).
#include <QObject>

#include "logwin/ui/log_command_host.h"

namespace tobrin {

class DateCommands : public QObject {
    Q_OBJECT
  public:
    explicit DateCommands(const LogCommandHost& host);

    // menu_date: the date change over the displayed set; Data1 then shows the set afresh
    // from its last record.
    void menu_date_click();
    // menu_dbl_chk: the duplicate-key check; Data1 then shows the marked messages (of the
    // board chosen in an open search dialog).
    void menu_dbl_chk_click();

  private:
    LogCommandHost m_host;
};

}  // namespace tobrin
