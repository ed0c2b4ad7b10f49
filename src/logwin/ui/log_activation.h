#pragma once
// When the Log window's Activate handler runs: when the window becomes the active child of
// the main window again, after another child or another window of the application (a modal
// dialog) had the focus. The application getting the focus back from another program
// changes nothing inside it, and message and input boxes belong to the window that asked.
#include <QObject>

class QMdiArea;
class QMdiSubWindow;
class QWindow;

namespace tobrin {

class LogWindow;

class LogActivation : public QObject {
    Q_OBJECT
  public:
    // `sub_window` holds `window` in `area`; the handler runs at once when it is active.
    LogActivation(LogWindow& window, QMdiArea& area, QMdiSubWindow& sub_window);

  private:
    void child_activated(QMdiSubWindow* active);
    void focus_window_changed(QWindow* focus);
    void activated();

    LogWindow& m_window;
    QMdiArea& m_area;
    QMdiSubWindow& m_sub_window;
    bool m_active = false;  // the Log window is the active form since its Activate ran
};

}  // namespace tobrin
