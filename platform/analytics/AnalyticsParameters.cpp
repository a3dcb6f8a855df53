/*
 * Keeps one event's parameters in an insertion-ordered map; the list constructor goes through Set,
 * so a repeated key keeps its first place and its last value.
 */
#include "platform/analytics/AnalyticsParameters.h"

namespace gs {

AnalyticsParameters::AnalyticsParameters(std::initializer_list<Entry> list) {
    for (const auto& [key, value] : list) Set(key, value);
}

void AnalyticsParameters::Set(const std::string& key, AnalyticsValue value) {
    entries.insert_or_assign(key, std::move(value));
}

const AnalyticsValue* AnalyticsParameters::Get(const std::string& key) const {
    return entries.get(key);
}

}  // namespace gs
