#pragma once
// SIGTERM and SIGINT (a desktop logout, a kill, Ctrl+C in a terminal) become an ordinary
// close of the main window, so the shutdown saves the settings as a close box would.
// The signal handler only writes a byte to a pipe; the event loop does the rest.
#include <QObject>
#include <functional>

class QSocketNotifier;
class QWidget;

namespace tobrin {

class TerminationSignals : public QObject {
    Q_OBJECT
  public:
    // Installs the handlers for the whole process; one object at a time.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    bool installed() const { return m_notifier != nullptr; }

  signals:
    // Emitted in the event loop after SIGTERM or SIGINT arrived.
    void termination_requested(int signal_number);

  private:
    void read_signal();
    QSocketNotifier* m_notifier = nullptr;
};

// On termination: open dialogs are dismissed (the code that opened them goes on with their
// escape answers) and `window` is closed from the main event loop, never from inside a
// dialog's loop or while `starting` says the start sequence is still running.
// `main_loop_level`: the event loop level of the main loop (1 under QApplication::exec()).
void close_on_termination(TerminationSignals& termination, QWidget& window, int main_loop_level,
                          std::function<bool()> starting);

}  // namespace tobrin
