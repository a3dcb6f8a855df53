#include "platform/analytics/AnalyticsValue.h"

#include <charconv>

namespace gs {

AnalyticsValue::AnalyticsValue(float number) {
    // Through the shortest decimal text of the float, so the double is the one
    // nearest to the digits the caller meant.
    char digits[32];
    auto written = std::to_chars(digits, digits + sizeof digits, number);
    double wide = number;
    if (written.ec == std::errc()) std::from_chars(digits, written.ptr, wide);
    value = wide;
}

}  // namespace gs
