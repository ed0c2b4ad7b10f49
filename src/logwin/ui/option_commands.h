#pragma once
// "オプション(&O)" of the Log window's その他 menu (and its toolbar button "etc"): the options
// dialog centred over the main window; after it has closed the folder tree is rebuilt and
// the view options applied. Accepted options reach the settings files at once.
#include <QObject>
#include <functional>

class QWidget;

namespace tobrin {

class LogMenus;
class LogWindowState;
class MdiHost;
class Prompts;
struct AppState;

class OptionCommands : public QObject {
    Q_OBJECT
  public:
    // The dialog belongs to window; host (null when the window stands alone) stores the
    // accepted options.
    OptionCommands(LogMenus& menus, AppState& state, LogWindowState& window_state, Prompts& prompts,
                   MdiHost* host, QWidget& window);

    void menu_option_click();

    // Ends the program at once, nothing saved: the user declined to store folders without
    // which it cannot go on. Tests put their own in.
    std::function<void()> end_program;

  signals:
    // The dialog has closed: the view options are to be applied again.
    void options_closed();

  private:
    AppState& m_state;
    LogWindowState& m_window_state;
    Prompts& m_prompts;
    MdiHost* m_host;
    QWidget& m_window;
};

}  // namespace tobrin
