#pragma once
// The About box: a borderless box above every window, centred over the window that asked
// for it, which closes itself two seconds after it was first shown.
#include <QTimer>
#include <QWidget>

namespace tobrin {

class AboutBox : public QWidget {
    Q_OBJECT
  public:
    // The Load handler: the design's controls, the height of SSPanel1, Timer1 started.
    AboutBox();

    QTimer* timer1() const { return m_timer1; }

  private:
    QTimer* m_timer1;
};

// バージョン情報: shows the About box centred over `over` (never beyond the screen's top
// left corner); one already shown is centred again and keeps its first timer.
AboutBox* show_about_box(const QWidget* over);

// The box that is shown, or null.
AboutBox* shown_about_box();

}  // namespace tobrin
