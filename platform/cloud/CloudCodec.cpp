/*
 * Turns a map of typed fields into JSON text and back without losing the types. Each leaf becomes
 * a JSON string whose first letter names its kind, a list becomes an array headed by "L", and a
 * map becomes a plain object. Encoding recurses through AppendMap and AppendValue; decoding runs a
 * Reader with one position over the text, where each method leaves the position just after what it
 * has read. The first failure stops the reading and is reported with its byte position. The two
 * directions must change together, since a kind known to only one of them would not survive the
 * round trip.
 */
#include "platform/cloud/CloudCodec.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace gs {

namespace {

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    // The unsigned type matters: as signed chars, the bytes of multi-byte UTF-8 text could be
    // negative, pass the test for control characters and be escaped. As it is, they are copied
    // through unchanged.
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

void AppendValue(std::string& out, const CloudValue& value);

void AppendMap(std::string& out, const CloudMap& map) {
    out += '{';
    bool first = true;
    for (const auto& [key, item] : map) {
        if (!first) out += ',';
        first = false;
        AppendJsonString(out, key);
        out += ':';
        AppendValue(out, item);
    }
    out += '}';
}

// Integer 42 becomes "i42" and text 42 becomes "s42", so a text cannot be mistaken for another
// kind. The uppercase S and D are the two markers, distinct from the lowercase s and d of texts
// and doubles.
void AppendValue(std::string& out, const CloudValue& value) {
    switch (value.GetType()) {
        case CloudValue::Type::NULL_VALUE:
            out += "\"n\"";
            return;
        case CloudValue::Type::BOOL:
            out += *value.AsBool() ? "\"b1\"" : "\"b0\"";
            return;
        case CloudValue::Type::INTEGER:
            AppendJsonString(out, "i" + std::to_string(*value.AsInteger()));
            return;
        case CloudValue::Type::DOUBLE: {
            char text[40];
            // Seventeen significant digits are enough for a double to read back as exactly the
            // same value.
            std::snprintf(text, sizeof text, "d%.17g", *value.AsDouble());
            AppendJsonString(out, text);
            return;
        }
        case CloudValue::Type::TEXT:
            AppendJsonString(out, "s" + *value.AsText());
            return;
        case CloudValue::Type::TIMESTAMP:
            AppendJsonString(out, "t" + CloudCodec::StampText(*value.AsTimestamp()));
            return;
        case CloudValue::Type::LIST:
            // The head goes in even for an empty list, which becomes ["L"]; each item can
            // therefore start with a comma.
            out += "[\"L\"";
            for (const CloudValue& item : *value.AsList()) {
                out += ',';
                AppendValue(out, item);
            }
            out += ']';
            return;
        case CloudValue::Type::MAP:
            AppendMap(out, *value.AsMap());
            return;
        case CloudValue::Type::SERVER_TIMESTAMP:
            out += "\"S\"";
            return;
        case CloudValue::Type::DELETE_FIELD:
            out += "\"D\"";
            return;
    }
}

// A small JSON reader for the shapes above: objects, arrays and strings only.
class Reader {
public:
    // Holds the text as a view and the error by reference, so both must outlive the reader.
    Reader(std::string_view text, std::string& error) : text(text), error(error) {}

    std::optional<CloudMap> Document() {
        SkipSpace();
        CloudValue value;
        // The outermost value is at depth 1 and the fields of the document at depth 2; leaves
        // count as a level too.
        if (!ReadValue(value, 1)) return std::nullopt;
        SkipSpace();
        if (pos != text.size()) return Fail("text after the document");
        // A list or a leaf is readable at the top level, but only a map is a document.
        CloudMap* map = value.AsMap();
        if (!map) return Fail("not a map of fields");
        return std::move(*map);
    }

private:
    // Keeps the first message, which is the closest to the cause, when callers further out fail as
    // well. Callers returning bool write `Fail(...), false` to use it as a statement and a result
    // in one.
    std::nullopt_t Fail(const std::string& why) {
        if (error.empty()) error = why + " at byte " + std::to_string(pos);
        return std::nullopt;
    }

    void SkipSpace() {
        while (pos < text.size() &&
               (text[pos] == ' ' || text[pos] == '\n' || text[pos] == '\r' || text[pos] == '\t'))
            ++pos;
    }

    bool ReadValue(CloudValue& out, int depth) {
        // Bounds the recursion through ReadMap and ReadList, so deeply nested input ends in an
        // error instead of exhausting the stack.
        if (depth > CloudCodec::maxDepth) return Fail("nested too deeply"), false;
        SkipSpace();
        if (pos >= text.size()) return Fail("the text ends early"), false;
        const char c = text[pos];
        if (c == '{') return ReadMap(out, depth);
        if (c == '[') return ReadList(out, depth);
        if (c == '"') {
            std::string leaf;
            if (!ReadString(leaf)) return false;
            return Leaf(leaf, out);
        }
        return Fail("a value of no known kind"), false;
    }

    bool ReadMap(CloudValue& out, int depth) {
        ++pos;
        CloudMap map;
        SkipSpace();
        // The empty map is handled apart because the loop demands a key on each pass; that also
        // makes a comma before the closing brace an error.
        if (pos < text.size() && text[pos] == '}') {
            ++pos;
            out = std::move(map);
            return true;
        }
        while (true) {
            SkipSpace();
            std::string key;
            if (pos >= text.size() || text[pos] != '"') return Fail("a map key that is not a text"), false;
            if (!ReadString(key)) return false;
            SkipSpace();
            if (pos >= text.size() || text[pos] != ':') return Fail("a missing ':'"), false;
            ++pos;
            CloudValue item;
            if (!ReadValue(item, depth + 1)) return false;
            // When a key appears twice, the later value replaces the earlier one.
            map.insert_or_assign(std::move(key), std::move(item));
            SkipSpace();
            if (pos < text.size() && text[pos] == ',') {
                ++pos;
                continue;
            }
            if (pos < text.size() && text[pos] == '}') {
                ++pos;
                break;
            }
            return Fail("a map that does not close"), false;
        }
        out = std::move(map);
        return true;
    }

    bool ReadList(CloudValue& out, int depth) {
        ++pos;
        SkipSpace();
        std::string head;
        // If the head is a broken string, ReadString has already set the message and this Fail
        // leaves it in place.
        if (pos >= text.size() || text[pos] != '"' || !ReadString(head) || head != "L")
            return Fail("an array that is not a list"), false;
        CloudList list;
        while (true) {
            SkipSpace();
            if (pos < text.size() && text[pos] == ']') {
                ++pos;
                break;
            }
            if (pos >= text.size() || text[pos] != ',') return Fail("a list that does not close"), false;
            ++pos;
            CloudValue item;
            if (!ReadValue(item, depth + 1)) return false;
            // The markers are accepted as values of map fields, not as list items.
            if (item.IsServerTimestamp() || item.IsDeleteField())
                return Fail("a marker inside a list"), false;
            list.push_back(std::move(item));
        }
        out = std::move(list);
        return true;
    }

    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Writes one to four bytes depending on the size of the code: the first byte's high bits give
    // the length and each further byte carries 6 bits. For example 0xE9 becomes C3 A9.
    static void AppendUtf8(std::string& out, uint32_t code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // Moves the position only when all four digits are valid; on failure it stays at the first
    // digit.
    bool ReadHex4(uint32_t& code) {
        if (pos + 4 > text.size()) return false;
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = Hex(text[pos + i]);
            if (digit < 0) return false;
            code = code * 16 + static_cast<uint32_t>(digit);
        }
        pos += 4;
        return true;
    }

    bool ReadString(std::string& out) {
        ++pos;  // the opening quote
        while (pos < text.size()) {
            const char c = text[pos++];
            if (c == '"') return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash as the very last character leaves the loop and is reported as a text
            // that does not close.
            if (pos >= text.size()) break;
            const char e = text[pos++];
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    out += e;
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
                    uint32_t code;
                    if (!ReadHex4(code)) return Fail("a malformed \\u escape"), false;
                    // Codes above 0xFFFF come as two escapes, a high and a low surrogate carrying
                    // 10 bits each. For D83D and DE00 the sum is 0x10000 + 0xF400 + 0x200 =
                    // 0x1F600.
                    if (code >= 0xD800 && code < 0xDC00 && pos + 1 < text.size() && text[pos] == '\\' &&
                        text[pos + 1] == 'u') {
                        // If the second escape is not a low surrogate, the position returns to its
                        // backslash and the main loop reads it as a character of its own.
                        const size_t save = pos;
                        pos += 2;
                        uint32_t low;
                        if (ReadHex4(low) && low >= 0xDC00 && low < 0xE000)
                            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                        else
                            pos = save;
                    }
                    AppendUtf8(out, code);
                    break;
                }
                default:
                    return Fail("a malformed escape"), false;
            }
        }
        return Fail("a text that does not close"), false;
    }

    // The first letter selects the kind and the rest is its content. A case that breaks out
    // instead of returning ends at the shared failure at the bottom, and so does an unknown
    // letter.
    bool Leaf(const std::string& leaf, CloudValue& out) {
        if (leaf.empty()) return Fail("an empty value"), false;
        const std::string_view rest = std::string_view(leaf).substr(1);
        switch (leaf[0]) {
            case 's':
                out = CloudValue(std::string(rest));
                return true;
            case 'n':
                // Null and the two markers carry no content, so extra characters make them
                // malformed rather than being ignored.
                if (!rest.empty()) break;
                out = CloudValue();
                return true;
            case 'b':
                if (rest != "0" && rest != "1") break;
                out = CloudValue(rest == "1");
                return true;
            case 'i': {
                int64_t number = 0;
                auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
                // The number must fill the whole rest: "i12x" fails, and so does a value outside
                // 64 bits, which from_chars reports through ec.
                if (ec != std::errc() || end != rest.data() + rest.size() || rest.empty()) break;
                out = CloudValue(number);
                return true;
            }
            case 'd': {
                // strtod needs a terminating zero, which a view does not promise, hence the copy.
                // The limit of 40 leaves ample room for what the encoder writes.
                const std::string digits(rest);
                if (digits.empty() || digits.size() > 40) break;
                char* end = nullptr;
                errno = 0;
                const double number = std::strtod(digits.c_str(), &end);
                if (end != digits.c_str() + digits.size()) break;
                out = CloudValue(number);
                return true;
            }
            case 't': {
                auto stamp = CloudCodec::ParseStamp(rest);
                if (!stamp) break;
                out = CloudValue(*stamp);
                return true;
            }
            case 'S':
                if (!rest.empty()) break;
                out = CloudValue::ServerTimestamp();
                return true;
            case 'D':
                if (!rest.empty()) break;
                out = CloudValue::DeleteField();
                return true;
            default:
                break;
        }
        return Fail("a malformed value"), false;
    }

    std::string_view text;
    std::string& error;
    size_t pos = 0;
};

}  // namespace

std::string CloudCodec::Encode(const CloudMap& fields) {
    std::string out;
    AppendMap(out, fields);
    return out;
}

std::optional<CloudMap> CloudCodec::Decode(std::string_view json, std::string& error) {
    // Fail writes only into an empty error, so a message left from an earlier call would hide the
    // new one.
    error.clear();
    return Reader(json, error).Document();
}

std::string CloudCodec::StampText(CloudTimestamp time) {
    char text[40];
    // The nanoseconds are padded to nine digits: 5 seconds and 1200 nanoseconds give
    // "5.000001200". ParseStamp depends on that fixed width.
    std::snprintf(text, sizeof text, "%lld.%09d", static_cast<long long>(time.seconds),
                  static_cast<int>(time.nanos));
    return text;
}

std::optional<CloudTimestamp> CloudCodec::ParseStamp(std::string_view text) {
    const size_t dot = text.find('.');
    // Needs at least one character before the dot and exactly nine after it. A shorter fraction is
    // refused, since "5.5" would otherwise read as 5 nanoseconds.
    if (dot == std::string_view::npos || dot == 0 || text.size() - dot - 1 != 9) return std::nullopt;
    CloudTimestamp stamp;
    auto [end, ec] = std::from_chars(text.data(), text.data() + dot, stamp.seconds);
    if (ec != std::errc() || end != text.data() + dot) return std::nullopt;
    int32_t nanos = 0;
    // Checked digit by digit so that a sign is refused here; nine digits reach at most 999999999,
    // which fits in 32 bits.
    for (size_t i = dot + 1; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        nanos = nanos * 10 + (text[i] - '0');
    }
    stamp.nanos = nanos;
    return stamp;
}

}  // namespace gs
