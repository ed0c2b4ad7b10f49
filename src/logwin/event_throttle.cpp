/*
 * Lets an event through only once interval_ms has passed since the last one let through; the first
 * always passes.
 */
#include "logwin/event_throttle.h"

#include <QElapsedTimer>

namespace tobrin {

namespace {
int64_t monotonic_ms() {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}
}  // namespace

EventThrottle::EventThrottle(int64_t interval_ms, Clock clock)
    : m_interval(interval_ms), m_clock(clock ? std::move(clock) : Clock(monotonic_ms)) {}

bool EventThrottle::due() {
    const int64_t now = m_clock();
    // With interval 100 and last 1000, now 1050 is refused and now 1100 passes.
    if (m_started && now - m_last < m_interval) return false;
    m_started = true;
    m_last = now;
    return true;
}

}  // namespace tobrin
