#pragma once
// A long operation run with no panel and no STOP button: nothing drawn, never stopped.
#include "platform/progress.h"

namespace tobrin {

class SilentProgress : public Progress {
  public:
    void dsp_ProgressBar(int64_t, int64_t) override {}
    void process_events() override {}
    bool stop_flag() const override { return false; }
    void clear_stop_flag() override {}
    void set_stop_flag() override {}
    void set_caption(const QString&) override {}
};

}  // namespace tobrin
