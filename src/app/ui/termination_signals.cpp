/*
 * Turns SIGTERM and SIGINT into Qt signals through a nonblocking socket pair shared by the whole
 * process. The handler writes the signal number as one byte, a QSocketNotifier wakes the event
 * loop, and read_signal emits termination_requested once for each byte. close_on_termination
 * dismisses dialogs and keeps retrying the window close until the start has finished and no nested
 * loop runs. The destructor restores the default handlers before it closes the sockets.
 */
#include "app/ui/termination_signals.h"

#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "platform/ui/dialog_dismissal.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace tobrin {

#ifdef Q_OS_UNIX
namespace {

int signal_pipe[2] = {-1, -1};  // [0] read by the event loop, [1] written by the handler

void on_signal(int signal_number) {
    // Only async-signal-safe calls here; errno is kept for the interrupted code.
    const int saved_errno = errno;
    const unsigned char byte = static_cast<unsigned char>(signal_number);
    // The socket is nonblocking, so a full buffer drops the byte instead of stalling the handler.
    [[maybe_unused]] const ssize_t written = ::write(signal_pipe[1], &byte, 1);
    errno = saved_errno;
}

void set_handler(int signal_number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets most system calls interrupted by the signal resume rather than fail with
    // EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(signal_number, &action, nullptr);
}

}  // namespace
#endif

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
#ifdef Q_OS_UNIX
    // A second object, or a failed socketpair, leaves m_notifier null, so installed() reports
    // false.
    if (signal_pipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, signal_pipe) != 0) return;
    // Nonblocking reads let read_signal's loop stop when the socket is empty; FD_CLOEXEC keeps the
    // sockets out of child processes.
    for (int fd : signal_pipe) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    m_notifier = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::read_signal);
    set_handler(SIGTERM, on_signal);
    set_handler(SIGINT, on_signal);
#endif
}

TerminationSignals::~TerminationSignals() {
#ifdef Q_OS_UNIX
    if (!m_notifier) return;
    // The default handlers come back before the sockets close, so a late signal never writes to a
    // closed descriptor.
    set_handler(SIGTERM, SIG_DFL);
    set_handler(SIGINT, SIG_DFL);
    delete m_notifier;
    m_notifier = nullptr;
    ::close(signal_pipe[0]);
    ::close(signal_pipe[1]);
    signal_pipe[0] = signal_pipe[1] = -1;
#endif
}

void TerminationSignals::read_signal() {
#ifdef Q_OS_UNIX
    unsigned char byte = 0;
    while (::read(signal_pipe[0], &byte, 1) == 1) emit termination_requested(byte);
#endif
}

void close_on_termination(TerminationSignals& termination, QWidget& window, int main_loop_level,
                          std::function<bool()> starting) {
    // The attempt re-arms itself until the start has finished and control is back in the
    // main loop; a dialog's exec() is a nested loop.
    auto attempt = std::make_shared<std::function<void()>>();
    *attempt = [&window, main_loop_level, starting = std::move(starting),
                weak = std::weak_ptr(attempt)] {
        // Retries every 20 ms while the start runs or a dialog's nested loop is active.
        if (starting() || QThread::currentThread()->loopLevel() > main_loop_level) {
            // The lambda holds itself only weakly; the connection owns the shared_ptr, so there is
            // no ownership cycle.
            if (const auto again = weak.lock()) QTimer::singleShot(20, &window, *again);
            return;
        }
        window.close();
    };
    QObject::connect(&termination, &TerminationSignals::termination_requested, &window,
                     [attempt](int) {
                         // Dialogs are dismissed first, so their nested loops can end and the
                         // close attempt can succeed.
                         set_dialogs_dismissed(true);
                         (*attempt)();
                     });
}

}  // namespace tobrin
