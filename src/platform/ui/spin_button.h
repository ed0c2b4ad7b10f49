#pragma once
// The old spin button: two small arrows beside a box, each reporting a click; the box and
// its number belong to the caller.
#include <QWidget>

class QToolButton;

namespace tobrin {

class SpinButton : public QWidget {
    Q_OBJECT
  public:
    explicit SpinButton(QWidget* parent = nullptr);
    QToolButton* up_arrow() const { return m_up; }
    QToolButton* down_arrow() const { return m_down; }

  signals:
    void spin_up();
    void spin_down();

  private:
    QToolButton* m_up;
    QToolButton* m_down;
};

}  // namespace tobrin
