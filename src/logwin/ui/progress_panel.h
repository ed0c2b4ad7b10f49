#pragma once
// The progress panel SSPanel2 of the Log window: the window's Progress for every long
// operation (dsp_ProgressBar), drawn from ProgressSteps, and its STOP button SSCommand9.
// The pointer is the hourglass from the panel's opening to its completion.
// While the panel is open, or the document is busy, the rest of the window takes no input,
// so a long operation is never re-entered or left without its database by a click; closing
// the window asks the operation to stop and closes the window when it has ended.
#include <QObject>
#include <cstdint>
#include <optional>

#include "platform/event_throttle.h"
#include "platform/progress.h"
#include "platform/progress_steps.h"
#include "platform/ui/wait_cursor.h"

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

namespace tobrin {

struct AppState;
class LogDocument;

class ProgressPanel : public QObject, public Progress {
    Q_OBJECT
  public:
    // The panel lies on window and follows the document's busy state; the stop flag is the
    // application state's.
    ProgressPanel(QWidget& window, LogDocument& document);
    ~ProgressPanel() override;

    QFrame* sspanel2() const { return m_sspanel2; }
    QFrame* sspanel1() const { return m_sspanel1; }
    QLabel* label6() const { return m_label6; }
    QProgressBar* progress_bar1() const { return m_progress_bar1; }
    QLabel* label4(int index) const;
    QLabel* label5() const { return m_label5; }
    QPushButton* sscommand9() const { return m_sscommand9; }
    const ProgressSteps& steps() const { return m_steps; }
    // SSPanel1's own caption (the last result of the continuous processing).
    QString caption() const;

    // -3 opens for a total of value, -4 completes, -2 closes, a positive code is the
    // position; every call ends by letting pending events run (at most every 30 ms).
    void dsp_ProgressBar(int64_t code, int64_t value) override;
    void process_events() override;
    // stop_flag of the application state.
    bool stop_flag() const override;
    void clear_stop_flag() override;
    void set_stop_flag() override;
    void set_caption(const QString& text) override;

    // The Click handler of SSCommand9.
    void sscommand9_click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void draw();
    void begin_busy();
    void end_busy();
    // The hourglass from the opening to the completion of the panel.
    void set_wait_cursor(bool wait);

    QWidget& m_window;
    AppState& m_state;
    QFrame* m_sspanel2;
    QLabel* m_label6;
    QFrame* m_sspanel1;
    QLabel* m_caption;
    QProgressBar* m_progress_bar1;
    QLabel* m_label4[3];
    QLabel* m_label5;
    QPushButton* m_sscommand9;
    ProgressSteps m_steps;
    EventThrottle m_throttle;
    int64_t m_bar_scale = 1;  // totals beyond the bar's int range are drawn scaled down
    bool m_open = false;      // between -3 and -2
    int m_busy = 0;
    bool m_close_pending = false;  // the window was closed while busy: close it afterwards
    std::optional<WaitCursor> m_wait_cursor;  // this panel has set the hourglass
};

}  // namespace tobrin
