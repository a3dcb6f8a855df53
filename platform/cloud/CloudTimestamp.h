#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace gs {

// A point in time as the document store keeps it: signed seconds since the Unix
// epoch (UTC) and nanoseconds within that second (0 to 999,999,999).
struct CloudTimestamp {
    int64_t seconds = 0;
    int32_t nanos = 0;

    auto operator<=>(const CloudTimestamp&) const = default;

    // The current system time.
    static CloudTimestamp Now();
    // The very next representable time after this one.
    CloudTimestamp Next() const;
    // True when `nanos` lies within its second.
    bool IsValid() const { return nanos >= 0 && nanos < 1000000000; }
    // UTC date and time with nanoseconds: "2026-12-26 07:50:01.000000042 UTC".
    std::string ToString() const;
};

}  // namespace gs
