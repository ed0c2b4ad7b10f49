#pragma once
// The progress a child process of a kill test runs with: at its kill point it tells the
// parent "ready" and waits to be killed. The test's own point decides where that is.
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/progress.h"

namespace tobrin::test {

class KillPointProgress : public Progress {
  public:
    void dsp_ProgressBar(int64_t, int64_t) override {}
    void process_events() override {}
    bool stop_flag() const override { return false; }
    void clear_stop_flag() override {}
    void set_stop_flag() override {}
    void set_caption(const QString&) override {}

  protected:
    [[noreturn]] static void wait_for_kill() {
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
};

}  // namespace tobrin::test
