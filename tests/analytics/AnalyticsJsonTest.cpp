/*
 * Pins the exact text that the analytics JSON writer produces, from single strings and values up
 * to a whole event line. Most cases sit in tables: an input goes through one AnalyticsJson
 * function, and the result is compared byte for byte with the expected text. Escaped strings and
 * single values are also read back by the strict test parser, so an expected text that is itself
 * invalid JSON would fail too. The tests touch no file or sink, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/analytics/AnalyticsJson.h"
#include "platform/core/UtcTicks.h"
#include "tests/analytics/JsonChecker.h"

namespace gs {
namespace {

using test::Json;

// For malformed UTF-8 the decoded text differs from the input, because the replacement character
// has taken the place of the bad bytes. The texts are std::string rather than char pointers so
// that a NUL byte can sit in the middle, given an explicit length.
struct EscapeCase {
    const char* label;
    std::string input;
    std::string escaped;  // between the quotes
    std::string decoded;  // what a JSON reader gets back
};

// Malformed bytes follow the usual Unicode replacement practice: a valid beginning that is cut
// short becomes one U+FFFD, while bytes that can't start or continue a sequence become one each.
// So E2 82 before "z" gives one replacement, but E0 80 AF gives three, since 80 is not allowed
// after E0.
TEST(AnalyticsJson, EscapesEveryTextIntoValidJson) {
    const std::string fffd = "\xEF\xBF\xBD";
    const EscapeCase cases[] = {
        {"plain", "Course1", "Course1", "Course1"},
        {"quote", "say \"hi\"", "say \\\"hi\\\"", "say \"hi\""},
        {"backslash", "C:\\x", "C:\\\\x", "C:\\x"},
        {"slash stays", "a/b", "a/b", "a/b"},
        {"newline and return", "a\nb\r", "a\\u000ab\\u000d", "a\nb\r"},
        {"tab", "\t", "\\u0009", "\t"},
        {"nul byte", std::string("a\0b", 3), "a\\u0000b", std::string("a\0b", 3)},
        {"unit separator", "\x1f", "\\u001f", "\x1f"},
        {"delete is no control for JSON", "\x7f", "\x7f", "\x7f"},
        {"two-byte letter", "Caf\xC3\xA9", "Caf\xC3\xA9", "Caf\xC3\xA9"},
        {"three-byte sign", "\xE2\x82\xAC", "\xE2\x82\xAC", "\xE2\x82\xAC"},
        {"four-byte symbol", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"line separator", "\xE2\x80\xA8", "\xE2\x80\xA8", "\xE2\x80\xA8"},
        {"lone continuation byte", "a\x80z", "a" + fffd + "z", "a" + fffd + "z"},
        {"byte never in UTF-8", "\xFF", fffd, fffd},
        {"cut sequence is one replacement", "\xE2\x82z", fffd + "z", fffd + "z"},
        {"cut at the end", "a\xF0\x9F\x98", "a" + fffd, "a" + fffd},
        {"overlong slash", "\xC0\xAF", fffd + fffd, fffd + fffd},
        {"overlong three-byte", "\xE0\x80\xAF", fffd + fffd + fffd, fffd + fffd + fffd},
        {"surrogate", "\xED\xA0\x80", fffd + fffd + fffd, fffd + fffd + fffd},
        {"past U+10FFFF", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd, fffd + fffd + fffd + fffd},
        {"last code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(AnalyticsJson::Escaped(c.input), c.escaped);
        // The round trip catches an escape that looks right in the table but reads back as
        // something else.
        auto parsed = Json::Parse(AnalyticsJson::Quoted(c.input));
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->String(), c.decoded);
    }
}

// The value's C++ type picks its kind, with one exception by range: the largest uint64_t doesn't
// fit a signed 64-bit integer, so it becomes FLOAT and rounds to 2^64. A float keeps its own short
// form: 59.9f is "59.9", not the longer digits of its double value. JSON has no NaN or infinity,
// so these are written as null while their kind stays FLOAT.
TEST(AnalyticsJson, WritesEachValueKind) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        AnalyticsValue value;
        AnalyticsValue::Kind kind;
        const char* json;
    } cases[] = {
        {"text", AnalyticsValue::Kind::TEXT, "\"text\""},
        {std::string("owned"), AnalyticsValue::Kind::TEXT, "\"owned\""},
        {true, AnalyticsValue::Kind::BOOL, "true"},
        {false, AnalyticsValue::Kind::BOOL, "false"},
        {0, AnalyticsValue::Kind::INT, "0"},
        {-7, AnalyticsValue::Kind::INT, "-7"},
        {std::numeric_limits<int64_t>::min(), AnalyticsValue::Kind::INT, "-9223372036854775808"},
        {std::numeric_limits<uint64_t>::max(), AnalyticsValue::Kind::FLOAT, "18446744073709551616"},
        {0.1, AnalyticsValue::Kind::FLOAT, "0.1"},
        {59.9f, AnalyticsValue::Kind::FLOAT, "59.9"},
        {1e300, AnalyticsValue::Kind::FLOAT, "1e+300"},
        {-0.0, AnalyticsValue::Kind::FLOAT, "-0"},
        {nan, AnalyticsValue::Kind::FLOAT, "null"},
        {inf, AnalyticsValue::Kind::FLOAT, "null"},
        {-inf, AnalyticsValue::Kind::FLOAT, "null"},
        {std::numeric_limits<float>::infinity(), AnalyticsValue::Kind::FLOAT, "null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(c.value.kind(), c.kind);
        std::string json = AnalyticsJson::Value(c.value);
        EXPECT_EQ(json, c.json);
        EXPECT_TRUE(Json::Parse(json)) << json;
    }
}

// Covers both ends of the range: negative ticks are held at the first instant of year 1, and the
// largest int64_t at the last millisecond of year 9999. One tick before the epoch must step back
// to 23:59:59.999 of the previous day.
TEST(AnalyticsJson, TimeIsUtcIso8601WithMilliseconds) {
    const int64_t epoch = UtcTicks::unixEpoch;
    const int64_t second = UtcTicks::perSecond;
    const struct {
        int64_t ticks;
        const char* text;
    } cases[] = {
        {epoch, "1970-01-01T00:00:00.000Z"},
        // 2026-12-26 08:27:33.1239999: milliseconds are cut, not rounded.
        {epoch + 1798273653LL * second + 1239999, "2026-12-26T08:27:33.123Z"},
        {epoch + 951782400LL * second, "2000-02-29T00:00:00.000Z"},
        {epoch - 1, "1969-12-31T23:59:59.999Z"},
        {0, "0001-01-01T00:00:00.000Z"},
        {-5, "0001-01-01T00:00:00.000Z"},
        {std::numeric_limits<int64_t>::max(), "9999-12-31T23:59:59.999Z"},
    };
    for (const auto& c : cases) EXPECT_EQ(AnalyticsJson::Time(c.ticks), c.text);
}

TEST(AnalyticsJson, LineHoldsTimeKindNameAndOrderedParameters) {
    AnalyticsEvent event;
    event.kind = AnalyticsEvent::Kind::LEVEL_COMPLETE;
    event.name = "Course \"A\"";
    event.parameters = {{"name", "Course1"}, {"stars", 3}, {"meanFrameRate", 58.5f}, {"lowGraphics", false}};
    event.ticks = UtcTicks::unixEpoch;
    EXPECT_EQ(
        AnalyticsJson::Line(event),
        "{\"time\":\"1970-01-01T00:00:00.000Z\",\"kind\":\"levelComplete\",\"name\":\"Course \\\"A\\\"\","
        "\"parameters\":{\"name\":\"Course1\",\"stars\":3,\"meanFrameRate\":58.5,\"lowGraphics\":false}}");

    // Without parameters the line still carries an empty object. Were the key left out, the lookup
    // below would throw.
    event.parameters = {};
    auto parsed = Json::Parse(AnalyticsJson::Line(event));
    ASSERT_TRUE(parsed);
    EXPECT_TRUE((*parsed)["parameters"].Members().empty());
}

// A repeated key overwrites in place: "a" stays first but ends as 3, and "b" stays second although
// its value changes from a number to a bool.
TEST(AnalyticsJson, ParametersKeepFirstPlaceAndLastValueOfAKey) {
    AnalyticsParameters parameters{{"a", 1}, {"b", 2}, {"a", 3}};
    parameters.Set("c", "x");
    parameters.Set("b", true);
    EXPECT_EQ(AnalyticsJson::Object(parameters), "{\"a\":3,\"b\":true,\"c\":\"x\"}");
    ASSERT_TRUE(parameters.Get("c"));
    EXPECT_EQ(parameters.Get("c")->text(), "x");
    EXPECT_EQ(parameters.Get("d"), nullptr);
}

}  // namespace
}  // namespace gs
