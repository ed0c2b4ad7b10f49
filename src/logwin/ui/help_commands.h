#pragma once
// The Log window's help commands: バージョン情報(&A) (menu_ver, toolbar "ver") shows the
// About box, サポートページ (menu_saport, toolbar "home") opens the support page in the
// browser, ReadMe.txt (menu_readme) shows the application folder's ReadMe in the Editor.
#include <QObject>

#include "logwin/ui/log_command_host.h"

namespace tobrin {

class HelpCommands : public QObject {
    Q_OBJECT
  public:
    explicit HelpCommands(const LogCommandHost& host);

    void menu_ver_click();
    void menu_saport_click();
    void menu_readme_click();

  private:
    LogCommandHost m_host;
};

}  // namespace tobrin
