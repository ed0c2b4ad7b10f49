#pragma once
// The Log window's 文字数変更 submenu: the body of the record view, or of every record of
// the displayed set, rewrapped plainly or with blanks cut.
#include <QObject>
#include <cstdint>

namespace tobrin {

class LogWindow;

class ReflowCommands : public QObject {
    Q_OBJECT
  public:
    explicit ReflowCommands(LogWindow& window);

    // menu_mojisu (0) and menu_mojisu_sput (3): the record view's body box rewrapped in
    // place; the record stores it as any edit of the box, when the view next saves.
    void reflow_current(int cut_flags);
    // menu_mojisu_all (0) and menu_mojisu_all2 (3): reflow_all_records.
    void reflow_all(int cut_flags);

    // The width last entered for every record (line_width), 0 at start.
    int16_t line_width() const { return m_line_width; }

  private:
    LogWindow& m_window;
    int16_t m_line_width = 0;
};

}  // namespace tobrin
