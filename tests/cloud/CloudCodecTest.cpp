/*
 * Sends a map of fields through CloudCodec::Encode and back through Decode, then gives Decode
 * hand-written text: one piece it must accept and a list it must refuse. A refusal is an empty
 * result together with a filled error string.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cloud/CloudCodec.h"

namespace gs {
namespace {

TEST(CloudCodec, EveryKindOfValueComesBackAsItWent) {
    // The size of `big` is 2^53 + 1, which a double cannot hold, so a detour through floating
    // point would change it.
    const CloudMap fields{
        {"null", nullptr},
        {"yes", true},
        {"big", int64_t{-9'007'199'254'740'993}},
        {"half", 0.5},
        {"text", "quote \" backslash \\ slash / line\n tab\t bell\x07 \xc3\xa9"},
        {"when", CloudTimestamp{-5, 999'999'999}},
        {"list", CloudList{1, "two", CloudList{}, CloudMap{}}},
        {"map", CloudMap{{"", CloudMap{{"inner", 3}}}, {"1", "key looks like a number"}}},
        {"markers", CloudMap{{"stamp", CloudValue::ServerTimestamp()}, {"gone", CloudValue::DeleteField()}}},
    };
    std::string error;
    const auto back = CloudCodec::Decode(CloudCodec::Encode(fields), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, fields);
    // The server's JSON library escapes '/' and writes \u escapes.
    const auto escaped = CloudCodec::Decode(R"({"a":"s\/\u00e9\ud83d\ude00"})", error);
    ASSERT_TRUE(escaped) << error;
    // The surrogate pair has to become one four-byte UTF-8 character.
    EXPECT_EQ(*escaped->at("a").AsText(), "/\xc3\xa9\xf0\x9f\x98\x80");
}

TEST(CloudCodec, ShapesOtherThanItsOwnAreRefused) {
    std::string deep = "\"i1\"";
    // Puts maxDepth + 1 maps around a valid integer, so depth is the only ground for refusal.
    for (int i = 0; i < CloudCodec::maxDepth + 1; ++i) deep = "{\"k\":" + deep + "}";
    const std::vector<std::string> refused{
        "",
        "[\"L\"]",
        "{\"a\":1}",
        "{\"a\":\"x\"}",
        "{\"a\":\"i12x\"}",
        "{\"a\":\"b2\"}",
        "{\"a\":\"t1.5\"}",
        "{\"a\":[\"i1\"]}",
        "{\"a\":[\"L\",\"D\"]}",
        "{\"a\":\"s}",
        "{\"a\":\"s\"} x",
        "{\"a\" \"s\"}",
        "{\"a\":\"s\\q\"}",
        deep,
    };
    for (const std::string& text : refused) {
        std::string error;
        EXPECT_FALSE(CloudCodec::Decode(text, error)) << text.substr(0, 40);
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace gs
