/*
 * Builds JSON text by appending to one string and keeps no state between calls. Line writes the
 * time, kind and name and then the parameters through AppendObject, which passes each value to
 * AppendValue. Event names, keys and text values go through AppendEscaped, which asks Utf8Sequence
 * how many bytes to keep or replace. The other public methods wrap the same appenders for callers
 * that need only a fragment.
 */
#include "platform/analytics/AnalyticsJson.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/core/UtcTicks.h"

namespace gs {

namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";  // U+FFFD

// Length of the well-formed UTF-8 sequence at the start of `text`, or the
// length of its longest ill-formed prefix as a negative number (at least one
// byte), which is what one replacement character stands for.
int Utf8Sequence(std::string_view text) {
    // `text` must not be empty, since the first byte is read unchecked. The cast matters where
    // char is signed, as bytes from 0x80 up would compare as negative.
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    int length;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;  // no overlong forms
        else if (lead == 0xED)
            high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;  // no overlong forms
        else if (lead == 0xF4)
            high = 0x8F;  // nothing past U+10FFFF
    } else {
        // A continuation byte without a lead, 0xC0, 0xC1 and anything above 0xF4 cannot begin a
        // sequence.
        return -1;
    }
    for (int i = 1; i < length; ++i) {
        // The text ends inside the sequence: a final E2 82 returns -2, and one replacement stands
        // for both bytes.
        if (static_cast<size_t>(i) >= text.size()) return -i;
        unsigned char b = byte(i);
        bool fits = i == 1 ? (b >= low && b <= high) : (b >= 0x80 && b <= 0xBF);
        // The byte that does not fit is not counted: E2 82 41 returns -2, and the 41 is then read
        // by itself as "A".
        if (!fits) return -i;
    }
    return length;
}

}  // namespace

void AnalyticsJson::AppendEscaped(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++i;
        } else if (c < 0x20) {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 0xF];
            ++i;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
        } else {
            int length = Utf8Sequence(text.substr(i));
            if (length > 0) {
                out.append(text.substr(i, length));
                i += length;
            } else {
                out += replacement;
                // The negative length is at least one byte, so the loop moves on even over invalid
                // input.
                i += -length;
            }
        }
    }
}

void AnalyticsJson::AppendValue(std::string& out, const AnalyticsValue& value) {
    switch (value.kind()) {
        case AnalyticsValue::Kind::TEXT:
            out += '"';
            AppendEscaped(out, value.text());
            out += '"';
            return;
        case AnalyticsValue::Kind::INT: {
            char digits[24];
            // to_chars adds no terminating zero, so the end of the digits comes from written.ptr.
            auto written = std::to_chars(digits, digits + sizeof digits, value.integer());
            out.append(digits, written.ptr);
            return;
        }
        case AnalyticsValue::Kind::FLOAT: {
            double number = value.number();
            // to_chars would write "inf" or "nan" here, which JSON does not allow.
            if (!std::isfinite(number)) {
                out += "null";
                return;
            }
            // Shortest text that reads back as the same double; always valid
            // JSON for a finite number ("1e+300", "-0", "0.1").
            char digits[32];
            // The shortest form of a double takes at most 24 characters, so the buffer suffices.
            auto written = std::to_chars(digits, digits + sizeof digits, number);
            out.append(digits, written.ptr);
            return;
        }
        case AnalyticsValue::Kind::BOOL:
            out += value.flag() ? "true" : "false";
            return;
    }
}

void AnalyticsJson::AppendObject(std::string& out, const AnalyticsParameters& parameters) {
    out += '{';
    bool first = true;
    for (const auto& [key, value] : parameters) {
        // The comma goes before each pair except the first, so no trailing comma can appear and an
        // empty list gives "{}".
        if (!first) out += ',';
        first = false;
        out += '"';
        AppendEscaped(out, key);
        out += "\":";
        AppendValue(out, value);
    }
    out += '}';
}

std::string AnalyticsJson::Line(const AnalyticsEvent& event) {
    std::string out = "{\"time\":\"" + Time(event.ticks) + "\",\"kind\":\"";
    // Needs no escaping, as KindName returns only fixed plain words.
    out += AnalyticsEvent::KindName(event.kind);
    out += "\",\"name\":\"";
    AppendEscaped(out, event.name);
    out += "\",\"parameters\":";
    AppendObject(out, event.parameters);
    out += '}';
    return out;
}

std::string AnalyticsJson::Object(const AnalyticsParameters& parameters) {
    std::string out;
    AppendObject(out, parameters);
    return out;
}

std::string AnalyticsJson::Value(const AnalyticsValue& value) {
    std::string out;
    AppendValue(out, value);
    return out;
}

std::string AnalyticsJson::Quoted(std::string_view text) {
    std::string out = "\"";
    AppendEscaped(out, text);
    out += '"';
    return out;
}

std::string AnalyticsJson::Escaped(std::string_view text) {
    std::string out;
    AppendEscaped(out, text);
    return out;
}

std::string AnalyticsJson::Time(int64_t ticks) {
    using namespace std::chrono;
    // 9999-12-31T23:59:59.9999999, the last tick the four-digit year can show.
    constexpr int64_t lastTick = 3155378975999999999LL;
    // Clamped before the arithmetic, which keeps the year within four digits and the subtraction
    // and negation below from overflowing.
    if (ticks < 0) ticks = 0;
    if (ticks > lastTick) ticks = lastTick;
    int64_t sinceEpoch = ticks - UtcTicks::unixEpoch;
    // 10000 ticks make a millisecond, and both branches round down. One tick before 1970 gives
    // -(10000 / 10000) = -1 ms, shown as 1969-12-31T23:59:59.999Z; plain division would give 0 and
    // so the wrong year.
    int64_t millis = sinceEpoch >= 0 ? sinceEpoch / 10000 : -((-sinceEpoch + 9999) / 10000);
    sys_time<milliseconds> time{milliseconds(millis)};
    // Rounds down to midnight for dates before 1970 too, so the time of day left over is never
    // negative.
    auto day = floor<days>(time);
    year_month_day date{day};
    hh_mm_ss<milliseconds> clock{time - day};
    char text[64];
    // The casts are required because snprintf's variable arguments must match the format exactly,
    // and the chrono types do not.
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
    return text;
}

}  // namespace gs
