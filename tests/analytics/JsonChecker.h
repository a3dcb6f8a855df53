#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace gs::test {

// A strict reader of one JSON text (RFC 8259), enough to check what the
// analytics sink writes: it refuses raw control characters and invalid UTF-8
// in strings, bad escapes, unpaired surrogates, bad numbers and trailing text,
// and decodes strings so a test can compare them with what was sent.
struct Json {
    struct Null {};
    // Numbers keep their text, so a test sees exactly what was written.
    struct Number {
        std::string text;
    };
    using Array = std::vector<Json>;
    using Object = std::vector<std::pair<std::string, Json>>;

    std::variant<Null, bool, Number, std::string, Array, Object> value;

    // The parsed text, or none when it is not valid JSON.
    static std::optional<Json> Parse(std::string_view text);

    bool IsNull() const { return std::holds_alternative<Null>(value); }
    const std::string& String() const { return std::get<std::string>(value); }
    const std::string& NumberText() const { return std::get<Number>(value).text; }
    bool Bool() const { return std::get<bool>(value); }
    const Object& Members() const { return std::get<Object>(value); }
    // The member `key` of an object; throws when missing.
    const Json& operator[](std::string_view key) const;
    // The keys of an object, in order.
    std::vector<std::string> Keys() const;
};

}  // namespace gs::test
