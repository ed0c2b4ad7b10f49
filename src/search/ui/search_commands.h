#pragma once
// The Log window's search commands: "検索(&F)" (toolbar "serchw") opens the search dialog,
// the dialog's commands run here (the part of the hidden KensakuBT), and
// "検索条件クリアー(&C)" (toolbar "clear") resets the search.
#include <QObject>
#include <QPointer>

#include "logwin/ui/log_command_host.h"
#include "search/ui/kensaku_frm.h"

namespace tobrin {

class LogWindow;

class SearchCommands : public QObject {
    Q_OBJECT
  public:
    explicit SearchCommands(const LogCommandHost& host);

    // The open dialog, or null.
    KensakuFrm* dialog() const { return m_dialog; }

    // menu_kenskau: loads the dialog when it is closed, centres it over the main window
    // and shows it; an open dialog is only moved and activated.
    void menu_kenskau_click();
    // menu_serch_cls: the displayed set without filter, current_sort emptied.
    void menu_serch_cls_click();
    // What KensakuBT's focus handler ran: 1 the search, 5 the result list, 7 the reset.
    // Refused while a long operation holds the Log window.
    void run_command(int code);
    // run_search with the dialog's conditions; the displayed set and counter refreshed.
    void run_search_click();

  private:
    LogCommandHost m_host;
    QPointer<KensakuFrm> m_dialog;
};

// Connects the commands to the Log window's menu items (the toolbar buttons follow them).
void install_search_commands(LogWindow& window);

}  // namespace tobrin
