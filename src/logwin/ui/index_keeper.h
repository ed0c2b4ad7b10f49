#pragma once
// The upkeep of the open archive's full-text index while the Log window is idle: built on
// first opening, caught up after every write (the window's or another program's), removed
// when the option turns it off. Each step is short and runs between the user's events, so
// the window stays usable; searches read every message until the index is ready. The
// status line tells how far a build has come.
#include <QObject>
#include <QRect>
#include <QTimer>

class QLabel;
class QWidget;

namespace tobrin {

struct AppState;
class LogDocument;

class IndexKeeper : public QObject {
    Q_OBJECT
  public:
    // The progress line is a child of `owner`, which places it.
    IndexKeeper(LogDocument& document, const AppState& state, QWidget* owner);

    // The progress line ("IndexStatus"), shown only while a build is going on, in the
    // bottom right corner of `area` (the body box: the window has no other free place).
    QLabel* status_line() const { return m_status; }
    void place_status_line(const QRect& area);
    // Does the next step now (the window calls it too after an option changed).
    void step();

  private:
    LogDocument& m_document;
    const AppState& m_state;
    QTimer m_timer;
    QLabel* m_status;
    QRect m_area;
};

}  // namespace tobrin
