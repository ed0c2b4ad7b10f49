#pragma once
// The utility menu's "データの圧縮(&C)" and "データの修復(&R)": compact_or_repair of the Log
// window, then the search reset (the Click handler of 検索条件クリアー(&C)), so the window
// shows every record of the same database.
#include <QObject>

namespace tobrin {

class LogWindow;

class CompactionCommands : public QObject {
    Q_OBJECT
  public:
    explicit CompactionCommands(LogWindow& window);

    // mode 0 compacts, mode 1 repairs and then compacts. With no database open nothing
    // happens.
    void compact_or_repair(int mode);

  private:
    LogWindow& m_log;
};

}  // namespace tobrin
