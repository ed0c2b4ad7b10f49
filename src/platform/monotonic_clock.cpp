/*
 * Reads std::chrono::steady_clock, which never goes backwards, as whole milliseconds since its own
 * fixed origin.
 */
#include "platform/monotonic_clock.h"

#include <chrono>

namespace tobrin {

int64_t monotonic_ms() {
    // duration_cast truncates, so 1.9 ms since the origin counts as 1.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace tobrin
