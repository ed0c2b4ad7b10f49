#pragma once
// 一覧表示(&V) (menu_dsp and the toolbar's "dsp"): the result list of the displayed set put
// on the clipboard and shown in the Editor window, centred over the main window. The text
// comes from the search subsystem; this file hands it the open database, the prompts and
// the progress panel.
#include <QObject>

#include "logwin/ui/log_command_host.h"

namespace tobrin {

class ResultListWindowCommand : public QObject {
    Q_OBJECT
  public:
    explicit ResultListWindowCommand(const LogCommandHost& host);

    void menu_dsp_click();

  private:
    LogCommandHost m_host;
};

}  // namespace tobrin
