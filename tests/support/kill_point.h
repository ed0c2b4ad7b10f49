#pragma once
// The progress a child process of a kill test runs with: silent, but at its kill point it
// tells the parent "ready" and waits to be killed. The test's own point decides where that is.
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/silent_progress.h"

namespace tobrin::test {

class KillPointProgress : public SilentProgress {
  protected:
    [[noreturn]] static void wait_for_kill() {
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
};

}  // namespace tobrin::test
