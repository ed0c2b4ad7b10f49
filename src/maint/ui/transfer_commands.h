#pragma once
// The data sheet's 移動 (into a database chosen in SelectFile) and コピー.
#include <QObject>
#include <QString>

#include "logwin/ui/log_command_host.h"

namespace tobrin {

class TransferCommands : public QObject {
    Q_OBJECT
  public:
    explicit TransferCommands(const LogCommandHost& host);

    // menu_pop_mov: SelectFile centred on the screen; a file chosen this time receives the
    // selected messages, then the counts are told.
    void menu_pop_mov_click();
    // menu_pop_cpy: the selected messages copied as new messages of the open database.
    void menu_pop_cpy_click();

    // The chooser's result, kept for the run of the program.
    const QString& selected_file() const { return m_selected_file; }

  private:
    LogCommandHost m_host;
    QString m_selected_file;
};

}  // namespace tobrin
