/*
 * Answers whether an injected clock has moved on by the interval since the last true answer,
 * keeping only the last time and whether any call has happened.
 */
#include "platform/event_throttle.h"

namespace tobrin {

EventThrottle::EventThrottle(int64_t interval_ms, MonotonicClock clock)
    : m_interval(interval_ms), m_clock(std::move(clock)) {}

bool EventThrottle::due() {
    const int64_t now = m_clock();
    // m_started makes the first call true even when the clock reads 0, the starting value of
    // m_last; with an interval of 30 and a last time of 100, now 129 gives false and 130 gives
    // true.
    if (m_started && now - m_last < m_interval) return false;
    m_started = true;
    m_last = now;
    return true;
}

}  // namespace tobrin
