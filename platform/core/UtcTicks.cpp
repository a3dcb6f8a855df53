/*
 * Converts system clock times to ticks: 1.5 s after the Unix epoch is unixEpoch + 15,000,000.
 */
#include "platform/core/UtcTicks.h"

namespace gs {

int64_t UtcTicks::Now() {
    return FromTimePoint(std::chrono::system_clock::now());
}

int64_t UtcTicks::FromTimePoint(std::chrono::system_clock::time_point time) {
    using Tick = std::chrono::duration<int64_t, std::ratio<1, perSecond>>;
    return unixEpoch + std::chrono::duration_cast<Tick>(time.time_since_epoch()).count();
}

}  // namespace gs
