#pragma once
// The progress panel SSPanel2 of the Log window (dsp_ProgressBar) and its stop button.
#include <QObject>

class QFrame;

namespace tobrin {

class LogWindow;

class ProgressPanel : public QObject {
    Q_OBJECT
  public:
    explicit ProgressPanel(LogWindow& window);

    QFrame* sspanel2() const { return m_sspanel2; }

  private:
    LogWindow& m_window;
    QFrame* m_sspanel2;
};

}  // namespace tobrin
