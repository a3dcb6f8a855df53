#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "platform/analytics/AnalyticsValue.h"
#include "platform/core/OrderedMap.h"

namespace gs {

// The key-value parameters of one analytics event, in the order the caller
// added them. Keys are unique: setting a key again replaces its value and keeps
// its place, so the written event never holds the same key twice.
class AnalyticsParameters {
public:
    using Entry = std::pair<std::string, AnalyticsValue>;

    AnalyticsParameters() = default;
    // The entries in list order, as if set one after another:
    // {{"shopIndex", 2}, {"levelName", name}}.
    AnalyticsParameters(std::initializer_list<Entry> entries);

    // Sets `key` to `value`: a new key goes to the end.
    void Set(const std::string& key, AnalyticsValue value);
    // The value of `key`, or nullptr.
    const AnalyticsValue* Get(const std::string& key) const;

    size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

    bool operator==(const AnalyticsParameters&) const = default;

private:
    OrderedMap<std::string, AnalyticsValue> entries;
};

}  // namespace gs
