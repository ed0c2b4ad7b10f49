#pragma once
// Long operations let pending window events run often enough for STOP to answer at once,
// but not after every piece: a 100,000-message import would spend its time in the event
// loop. due() says whether the interval has passed since events last ran.
#include <cstdint>

#include "platform/monotonic_clock.h"

namespace tobrin {

class EventThrottle {
  public:
    static constexpr int64_t default_interval_ms = 30;

    explicit EventThrottle(int64_t interval_ms = default_interval_ms,
                           MonotonicClock clock = monotonic_ms);

    // True on the first call and then once the interval has passed since the last true;
    // a true answer starts the next interval.
    bool due();

  private:
    int64_t m_interval;
    MonotonicClock m_clock;
    int64_t m_last = 0;
    bool m_started = false;
};

}  // namespace tobrin
