/*
 * A strict recursive-descent JSON parser that lets tests check written JSON independently of the
 * writer. Json::Parse runs one Parser over the text; Value looks at the next character and hands
 * over to the method for that kind, which calls Value again for nested content. All methods share
 * one read position, and a failure travels up as nullopt, so a single error rejects the whole
 * document. Strings are decoded and checked as UTF-8, while numbers keep their original spelling.
 */
#include "tests/analytics/JsonChecker.h"

#include <stdexcept>

#include "platform/core/Utf8.h"

namespace gs::test {

namespace {

// Meant for one pass: after a failure the position stays where the error was found. It only views
// the text, which must outlive it, but the strings in the result are copies.
class Parser {
public:
    explicit Parser(std::string_view text) : text(text) {}

    std::optional<Json> Document() {
        auto value = Value();
        Space();
        // Only white space may follow the value, so "1 2" or two objects on one line are rejected.
        if (!value || at != text.size()) return std::nullopt;
        return value;
    }

private:
    std::string_view text;
    // Moves only past characters known to exist, so it never exceeds the text size; Literal needs
    // this, because substr throws for a start beyond the end.
    size_t at = 0;

    bool End() const { return at >= text.size(); }
    // NUL stands for the end of the text. No token starts with it, so callers can compare without
    // testing for the end first.
    char Peek() const { return End() ? '\0' : text[at]; }
    void Space() {
        while (!End() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) ++at;
    }
    // Leaves the position alone on a mismatch, which lets Value try one word after another.
    bool Literal(std::string_view word) {
        if (text.substr(at, word.size()) != word) return false;
        at += word.size();
        return true;
    }

    std::optional<Json> Value() {
        Space();
        char c = Peek();
        if (c == '{') return ObjectValue();
        if (c == '[') return ArrayValue();
        if (c == '"') {
            auto s = StringValue();
            if (!s) return std::nullopt;
            return Json{*s};
        }
        if (Literal("true")) return Json{true};
        if (Literal("false")) return Json{false};
        if (Literal("null")) return Json{Json::Null{}};
        // Whatever fits nothing else ends up here and fails for lack of digits, including an empty
        // text.
        return NumberValue();
    }

    std::optional<Json> ObjectValue() {
        ++at;
        Json::Object members;
        Space();
        // The empty object is handled before the loop, so inside it a key is required after each
        // comma and {"a":1,} fails.
        if (Peek() == '}') {
            ++at;
            return Json{members};
        }
        while (true) {
            Space();
            if (Peek() != '"') return std::nullopt;
            auto key = StringValue();
            if (!key) return std::nullopt;
            Space();
            if (Peek() != ':') return std::nullopt;
            ++at;
            auto value = Value();
            if (!value) return std::nullopt;
            // Duplicate keys are kept in document order, not merged, so Keys can reveal them.
            members.emplace_back(*key, *value);
            Space();
            if (Peek() == ',') {
                ++at;
                continue;
            }
            if (Peek() != '}') return std::nullopt;
            ++at;
            return Json{members};
        }
    }

    std::optional<Json> ArrayValue() {
        ++at;
        Json::Array items;
        Space();
        if (Peek() == ']') {
            ++at;
            return Json{items};
        }
        while (true) {
            // After a comma a closing bracket is no value, so [1,] is rejected.
            auto value = Value();
            if (!value) return std::nullopt;
            items.push_back(*value);
            Space();
            if (Peek() == ',') {
                ++at;
                continue;
            }
            if (Peek() != ']') return std::nullopt;
            ++at;
            return Json{items};
        }
    }

    std::optional<Json> NumberValue() {
        size_t start = at;
        auto digits = [&] {
            size_t from = at;
            while (!End() && text[at] >= '0' && text[at] <= '9') ++at;
            return at > from;
        };
        if (Peek() == '-') ++at;
        // A leading zero must stand alone: for "01" the number ends after the 0, and the leftover
        // 1 makes the caller fail.
        if (Peek() == '0') {
            ++at;
        } else if (!digits()) {
            return std::nullopt;
        }
        if (Peek() == '.') {
            ++at;
            if (!digits()) return std::nullopt;
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++at;
            if (Peek() == '+' || Peek() == '-') ++at;
            if (!digits()) return std::nullopt;
        }
        // Keeping the text instead of converting it lets tests tell 3 from 3.0 and compare
        // integers that a double can't hold exactly.
        return Json{Json::Number{std::string(text.substr(start, at - start))}};
    }

    std::optional<unsigned> Hex4() {
        if (at + 4 > text.size()) return std::nullopt;
        unsigned code = 0;
        for (int i = 0; i < 4; ++i) {
            char c = text[at++];
            // Each digit adds four bits at the bottom, so "000a" gives 10.
            code <<= 4;
            if (c >= '0' && c <= '9')
                code |= c - '0';
            else if (c >= 'a' && c <= 'f')
                code |= c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                code |= c - 'A' + 10;
            else
                return std::nullopt;
        }
        return code;
    }

    // A raw UTF-8 sequence at `at`, strictly well formed; appended to `out`.
    bool RawUtf8(std::string& out) {
        // char may be signed; the cast keeps bytes from 0x80 up positive for the comparisons and
        // masks.
        auto b = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
        unsigned char lead = b(at);
        size_t length;
        unsigned code;
        if (lead < 0x80)
            length = 1, code = lead;
        else if ((lead & 0xE0) == 0xC0)
            length = 2, code = lead & 0x1F;
        else if ((lead & 0xF0) == 0xE0)
            length = 3, code = lead & 0x0F;
        else if ((lead & 0xF8) == 0xF0)
            length = 4, code = lead & 0x07;
        else
            return false;
        // Checked before the continuation bytes are read, so a sequence cut off at the end of the
        // text is not read past it.
        if (at + length > text.size()) return false;
        for (size_t i = 1; i < length; ++i) {
            if ((b(at + i) & 0xC0) != 0x80) return false;
            code = (code << 6) | (b(at + i) & 0x3F);
        }
        // Smallest code point that needs each length, indexed by length. C0 AF decodes to 0x2F,
        // below the 0x80 required for two bytes, so it is rejected as overlong; ED A0 80 decodes
        // to 0xD800 and fails as a surrogate.
        static constexpr unsigned least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        out.append(text.substr(at, length));
        at += length;
        return true;
    }

    std::optional<std::string> StringValue() {
        ++at;
        std::string out;
        while (true) {
            if (End()) return std::nullopt;
            unsigned char c = static_cast<unsigned char>(text[at]);
            if (c == '"') {
                ++at;
                return out;
            }
            // JSON requires control characters to be escaped, so a raw line break inside a string
            // is an error.
            if (c < 0x20) return std::nullopt;
            if (c != '\\') {
                if (!RawUtf8(out)) return std::nullopt;
                continue;
            }
            ++at;
            if (End()) return std::nullopt;
            char e = text[at++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    auto code = Hex4();
                    if (!code) return std::nullopt;
                    // A low surrogate is valid only as the second half of a pair, which the next
                    // branch consumes.
                    if (*code >= 0xDC00 && *code <= 0xDFFF) return std::nullopt;
                    if (*code >= 0xD800 && *code <= 0xDBFF) {
                        if (!Literal("\\u")) return std::nullopt;
                        auto low = Hex4();
                        if (!low || *low < 0xDC00 || *low > 0xDFFF) return std::nullopt;
                        *code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
                    }
                    Utf8::Append(out, static_cast<char32_t>(*code));
                    break;
                }
                default:
                    return std::nullopt;
            }
        }
    }
};

}  // namespace

std::optional<Json> Json::Parse(std::string_view text) {
    return Parser(text).Document();
}

// Scans in order, so the first of several equal keys wins. A missing key throws, which GoogleTest
// reports as a failure of the running test.
const Json& Json::operator[](std::string_view key) const {
    for (const auto& [name, member] : Members())
        if (name == key) return member;
    throw std::out_of_range("no member " + std::string(key));
}

// Keeps document order and duplicates, so a test can compare the exact key sequence.
std::vector<std::string> Json::Keys() const {
    std::vector<std::string> keys;
    for (const auto& member : Members()) keys.push_back(member.first);
    return keys;
}

}  // namespace gs::test
