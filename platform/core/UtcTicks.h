#pragma once

#include <chrono>
#include <cstdint>

namespace gs {

// Dates as UTC ticks: 100-nanosecond units since 0001-01-01 00:00:00 UTC (the
// form saved records and card ids use).
class UtcTicks {
public:
    // Ticks of the Unix epoch, 1970-01-01.
    static constexpr int64_t unixEpoch = 621355968000000000LL;
    static constexpr int64_t perSecond = 10000000LL;

    // The current time in ticks.
    static int64_t Now();
    // A system time point in ticks.
    static int64_t FromTimePoint(std::chrono::system_clock::time_point time);
};

}  // namespace gs
