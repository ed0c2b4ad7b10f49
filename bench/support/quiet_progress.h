#pragma once
// The progress panel and the message boxes of an unattended benchmark run: nothing drawn,
// never stopped; a message box's text goes to standard error.
#include <cstdio>

#include "platform/progress.h"
#include "platform/prompts.h"

namespace tobrin::bench {

class QuietProgress : public Progress {
  public:
    void dsp_ProgressBar(int64_t, int64_t) override {}
    void process_events() override {}
    bool stop_flag() const override { return false; }
    void clear_stop_flag() override {}
    void set_stop_flag() override {}
    void set_caption(const QString&) override {}
};

class QuietPrompts : public Prompts {
  public:
    int message_box(const QString& text, int, const QString&) override {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        return box_answer::ok;
    }
    QString input_box(const QString&, const QString&, const QString&) override { return {}; }
};

}  // namespace tobrin::bench
