#pragma once
// SIGTERM and SIGINT (a desktop logout, a kill, Ctrl+C in a terminal) become an ordinary
// close of the main window, so the shutdown saves the settings as a close box would.
// The signal handler only writes a byte to a pipe; the event loop does the rest.
#include <QObject>

class QSocketNotifier;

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

}  // namespace tobrin
