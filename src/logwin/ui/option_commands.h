#pragma once
// "オプション(&O)" of the Log window's その他 menu (and its toolbar button "etc"): the options
// dialog centred over the main window; after it has closed the folder tree is rebuilt and
// the view options applied. Accepted options reach the settings files at once.
#include <QObject>
#include <functional>

namespace tobrin {

class LogWindow;

class OptionCommands : public QObject {
    Q_OBJECT
  public:
    explicit OptionCommands(LogWindow& window);

    void menu_option_click();

    // Ends the program at once, nothing saved: the user declined to store folders without
    // which it cannot go on. Tests put their own in.
    std::function<void()> end_program;

  private:
    LogWindow& m_log;
};

}  // namespace tobrin
