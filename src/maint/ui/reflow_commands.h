#pragma once
// The Log window's 文字数変更 submenu: the body of the record view, or of every record of
// the displayed set, rewrapped plainly or with blanks cut.
#include <QObject>
#include <cstdint>

#include "logwin/ui/log_command_host.h"

namespace tobrin {

class ReflowCommands : public QObject {
    Q_OBJECT
  public:
    explicit ReflowCommands(const LogCommandHost& host);

    // menu_mojisu (0) and menu_mojisu_sput (3): the shown record's body rewrapped and
    // stored at once, so the body box and the data sheet both show it.
    void reflow_current(int cut_flags);
    // menu_mojisu_all (0) and menu_mojisu_all2 (3): reflow_all_records.
    void reflow_all(int cut_flags);

    // The width last entered for every record (line_width), 0 at start.
    int16_t line_width() const { return m_line_width; }

  private:
    LogCommandHost m_host;
    int16_t m_line_width = 0;
};

}  // namespace tobrin
