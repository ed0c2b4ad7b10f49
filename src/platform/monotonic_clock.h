#pragma once
// The one clock of long operations: the progress panel's times and the pace at which
// pending events run. Milliseconds from a fixed origin, never going backwards, so a run
// across midnight or a change of the system time still shows sensible times. Tests pass a
// clock of their own.
#include <cstdint>
#include <functional>

namespace tobrin {

using MonotonicClock = std::function<int64_t()>;

int64_t monotonic_ms();

}  // namespace tobrin
