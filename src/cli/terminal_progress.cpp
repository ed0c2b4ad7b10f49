/*
 * Shows long-running work as one line on standard error that is rewritten in place, and turns
 * Ctrl+C into the stop flag. Progress codes update the ProgressSteps before each redraw. The
 * SIGINT handler and the stop-flag methods share one file-level flag.
 */
#include "cli/terminal_progress.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace tobrin::cli {

namespace {

// The flag is sig_atomic_t and volatile so that the handler's write is seen by stop_flag, which
// polls it.
volatile std::sig_atomic_t interrupted = 0;

extern "C" void on_interrupt(int) {
    interrupted = 1;
    std::signal(SIGINT, SIG_DFL);  // a second Ctrl+C ends the program at once
}

}  // namespace

void stop_on_interrupt() { std::signal(SIGINT, on_interrupt); }
void end_on_interrupt() { std::signal(SIGINT, SIG_DFL); }

// Drawing happens only when stderr is a terminal, so redirected output gets no escape codes.
TerminalProgress::TerminalProgress() : m_terminal(isatty(fileno(stderr)) != 0) {}

void TerminalProgress::dsp_ProgressBar(int64_t code, int64_t value) {
    if (code == progress_code::open) {
        m_steps.open(value);
        draw();
    } else if (code == progress_code::complete) {
        m_steps.complete();
        draw();
    } else if (code == progress_code::close) {
        m_steps.close();
        if (m_terminal) std::fputs("\r\033[K", stderr);
    } else if (code > 0 && m_steps.position(code)) {
        draw();
    }
}

bool TerminalProgress::stop_flag() const { return interrupted != 0; }
void TerminalProgress::clear_stop_flag() { interrupted = 0; }
void TerminalProgress::set_stop_flag() { interrupted = 1; }

void TerminalProgress::draw() {
    if (!m_terminal) return;
    const int64_t total = m_steps.bar_maximum();
    // For example, a value of 30 against a maximum of 120 shows 25%, and a zero maximum shows 0%.
    const int64_t percent = total > 0 ? m_steps.bar_value() * 100 / total : 0;
    const QString line =
        QStringLiteral("\r\033[K%1  %2%  %3").arg(m_subject).arg(percent, 3).arg(m_steps.label());
    std::fputs(line.toUtf8().constData(), stderr);
    std::fflush(stderr);
}

}  // namespace tobrin::cli
