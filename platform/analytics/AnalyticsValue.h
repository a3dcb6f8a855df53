#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <variant>

namespace gs {

// The value of one analytics event parameter: a text, an integer, a floating
// point number or a bool. Each kind converts implicitly from its C++ types, so a
// caller writes {"shopIndex", 2}, {"levelName", name} or {"value", true}; a
// string literal stays a text and never turns into a bool.
class AnalyticsValue {
public:
    enum class Kind { TEXT, INT, FLOAT, BOOL };

    // An empty text.
    AnalyticsValue() = default;
    AnalyticsValue(std::string text) : value(std::move(text)) {}
    AnalyticsValue(std::string_view text) : value(std::string(text)) {}
    AnalyticsValue(const char* text) : value(std::string(text ? text : "")) {}
    AnalyticsValue(bool flag) : value(flag) {}
    AnalyticsValue(double number) : value(number) {}
    // A float keeps the decimal digits it was written with (59.9f reads 59.9, not
    // 59.900001525878906).
    AnalyticsValue(float number);
    // Any integer type but bool; unsigned values beyond the 64-bit signed range
    // are kept as floating point numbers.
    template <std::integral T>
    requires(!std::same_as<T, bool>) AnalyticsValue(T number) {
        if constexpr (std::unsigned_integral<T> && sizeof(T) >= sizeof(int64_t)) {
            if (number > static_cast<T>(std::numeric_limits<int64_t>::max())) {
                value = static_cast<double>(number);
                return;
            }
        }
        value = static_cast<int64_t>(number);
    }

    Kind kind() const { return static_cast<Kind>(value.index()); }

    // The value of each kind; the accessor of another kind than kind() throws
    // std::bad_variant_access.
    const std::string& text() const { return std::get<std::string>(value); }
    int64_t integer() const { return std::get<int64_t>(value); }
    double number() const { return std::get<double>(value); }
    bool flag() const { return std::get<bool>(value); }

    bool operator==(const AnalyticsValue&) const = default;

private:
    // Alternatives in the order of Kind.
    std::variant<std::string, int64_t, double, bool> value;
};

}  // namespace gs
