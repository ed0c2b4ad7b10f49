#pragma once
// The data sheet DBGrid1 of the Log window: the displayed set as a table in the body box's
// place, its column widths, its context menu, the sort order and the font sizes.
#include <QObject>

class QTableView;

namespace tobrin {

class LogWindow;
struct LogWindowLayout;

class DataSheet : public QObject {
    Q_OBJECT
  public:
    explicit DataSheet(LogWindow& window);

    QTableView* dbgrid1() const { return m_dbgrid1; }

    void apply_layout(const LogWindowLayout& layout);

  private:
    LogWindow& m_window;
    QTableView* m_dbgrid1;
};

}  // namespace tobrin
