#pragma once
// The progress panel as one line on a terminal's standard error, for the commands that run
// long; Ctrl+C is the STOP button while stop_on_interrupt is in force.
#include <QString>

#include "platform/progress.h"
#include "platform/progress_steps.h"

namespace tobrin::cli {

class TerminalProgress : public Progress {
  public:
    TerminalProgress();

    void set_subject(const QString& subject) { m_subject = subject; }

    void dsp_ProgressBar(int64_t code, int64_t value) override;
    void process_events() override {}
    bool stop_flag() const override;
    void clear_stop_flag() override;
    void set_stop_flag() override;
    void set_caption(const QString&) override {}

  private:
    void draw();

    bool m_terminal;
    ProgressSteps m_steps;
    QString m_subject;
};

// Ctrl+C sets the stop flag from here on; a second Ctrl+C ends the program at once.
void stop_on_interrupt();
// Ctrl+C ends the program again.
void end_on_interrupt();

}  // namespace tobrin::cli
