#pragma once
// The utility menu's "データの圧縮(&C)" and "データの修復(&R)": compact_or_repair of the open
// database, then the search reset (the Click handler of 検索条件クリアー(&C)), so the window
// shows every record of the same database.
#include <QObject>

#include "logwin/database_opening.h"

namespace tobrin {

class LogMenus;
class LogDocument;

class CompactionCommands : public QObject {
    Q_OBJECT
  public:
    // choice closes and reopens the database the way the window does.
    CompactionCommands(LogMenus& menus, LogDocument& document, DatabaseChoice choice,
                       QObject* parent);

    // mode 0 compacts, mode 1 repairs and then compacts. With no database open nothing
    // happens.
    void compact_or_repair(int mode);

  private:
    LogMenus& m_menus;
    LogDocument& m_document;
    DatabaseChoice m_choice;
};

}  // namespace tobrin
