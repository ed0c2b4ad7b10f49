#pragma once
// "スレッドログの取り込み" in the Log window's 編集 menu, and thread files or folders dropped
// on the window: the import with the progress panel and STOP, its summary in a message box.
#include <QObject>
#include <QStringList>

#include "logwin/ui/log_command_host.h"

class QAction;

namespace tobrin {

class LogWindow;

class ThreadImportCommand : public QObject {
    Q_OBJECT
  public:
    explicit ThreadImportCommand(const LogCommandHost& host);

    QAction* action() const { return m_action; }

    // Asks for files or a folder and imports them.
    void menu_click();
    // Imports the thread files among the paths (folders walked); other files are left out.
    void import_paths(const QStringList& paths);

  private:
    LogCommandHost m_host;
    QAction* m_action;
};

// Adds the command to the Log window's menu and takes the window's drops.
void install_thread_import(LogWindow& window);

}  // namespace tobrin
