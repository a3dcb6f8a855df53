#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/analytics/AnalyticsEvent.h"

namespace gs {

// The JSON text of analytics events, one event per line:
//   {"time":"2026-12-26T08:27:33.120Z","kind":"custom","name":"shopEvent","parameters":{"shopIndex":2}}
// Texts are escaped so that any caller's bytes give valid JSON on one line:
// quote and backslash escaped, control characters as \u00XX, valid UTF-8 kept,
// each invalid UTF-8 sequence replaced by U+FFFD. Numbers that JSON cannot hold
// (NaN, infinities) are written as null.
class AnalyticsJson {
public:
    // The event as one line of JSON, without the line break.
    static std::string Line(const AnalyticsEvent& event);
    // The parameters as a JSON object, keys in their order.
    static std::string Object(const AnalyticsParameters& parameters);
    // The value as JSON: a string, an integer, a number, true/false or null.
    static std::string Value(const AnalyticsValue& value);
    // `text` as a quoted JSON string.
    static std::string Quoted(std::string_view text);
    // `text` escaped as inside a JSON string, without the quotes.
    static std::string Escaped(std::string_view text);
    // UTC ticks as ISO 8601 with milliseconds ("2026-12-26T08:27:33.120Z"),
    // clamped to the years 0001 to 9999.
    static std::string Time(int64_t ticks);

private:
    static void AppendEscaped(std::string& out, std::string_view text);
    static void AppendValue(std::string& out, const AnalyticsValue& value);
    static void AppendObject(std::string& out, const AnalyticsParameters& parameters);
};

}  // namespace gs
