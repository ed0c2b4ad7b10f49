#pragma once
// The "データを開く" panel SSPanel4 of the Log window: a list of the data folder's databases
// offered when no database is open or by the open command.
#include <QObject>

class QFrame;

namespace tobrin {

class LogWindow;

class OpenPanel : public QObject {
    Q_OBJECT
  public:
    explicit OpenPanel(LogWindow& window);

    QFrame* sspanel4() const { return m_sspanel4; }

    // Moves the panel keeping its size (twips of the Log window).
    void move_to(int left_twips, int top_twips);

  private:
    LogWindow& m_window;
    QFrame* m_sspanel4;
};

}  // namespace tobrin
