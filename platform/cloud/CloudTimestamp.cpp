/*
 * Reads the system clock, steps a time by one nanosecond and prints it in UTC.
 */
#include "platform/cloud/CloudTimestamp.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace gs {

CloudTimestamp CloudTimestamp::Now() {
    namespace chrono = std::chrono;
    const auto since = chrono::system_clock::now().time_since_epoch();
    // floor rounds down even before the epoch, so the remainder is never negative: a quarter
    // second before it gives seconds -1 and nanos 750,000,000.
    const auto whole = chrono::floor<chrono::seconds>(since);
    return {whole.count(),
            static_cast<int32_t>(chrono::duration_cast<chrono::nanoseconds>(since - whole).count())};
}

CloudTimestamp CloudTimestamp::Next() const {
    // The last nanosecond carries over: {5, 999999999} becomes {6, 0}.
    if (nanos + 1 < 1000000000) return {seconds, nanos + 1};
    return {seconds + 1, 0};
}

std::string CloudTimestamp::ToString() const {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    char text[80];
    // gmtime_r fails when the year does not fit its int field; the raw numbers are printed then.
    if (!gmtime_r(&t, &utc)) {
        std::snprintf(text, sizeof text, "%lld.%09d", static_cast<long long>(seconds),
                      static_cast<int>(nanos));
        return text;
    }
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%09d UTC", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(nanos));
    return text;
}

}  // namespace gs
