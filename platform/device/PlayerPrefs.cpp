/*
 * Loads typed key and value lines into one map, answers reads and changes from it, and turns the
 * whole map back into lines on Save. Lookups, accepted changes and Save itself reach the map
 * through Values(), which parses the file when the loaded flag is down, so callers need no
 * separate load step. Escape and Unescape are each other's inverse and keep the line format
 * unambiguous. A change not saved before Reload is lost, because the next use clears the map and
 * parses the file again.
 */
#include "platform/device/PlayerPrefs.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/core/Log.h"
#include "platform/device/DataFolder.h"
#include "platform/serial/RecordFile.h"

namespace gs {

namespace {

// The file holds one value a line: a kind letter (i, f or s), a tab, the key,
// a tab, the value; tabs, line breaks and backslashes inside keys and values
// are written as \t, \n and \\.
std::string Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // One pass over the input means a backslash added here is not escaped again. A key made of a,
    // a tab and b becomes the four characters a\tb, so raw tabs and line breaks in the file are
    // separators only.
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out.push_back(c);
    }
    return out;
}

// Reverses Escape and returns nothing for text Escape cannot have produced, which makes the caller
// count the line as damaged.
std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out.push_back(text[i]);
            continue;
        }
        // Steps onto the letter after the backslash; a backslash at the very end has no letter to
        // read.
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\':
                out.push_back('\\');
                break;
            case 't':
                out.push_back('\t');
                break;
            case 'n':
                out.push_back('\n');
                break;
            case 'r':
                out.push_back('\r');
                break;
            default:
                return std::nullopt;
        }
    }
    return out;
}

// Kept outside Values() so that Reload can lower it without touching the map.
bool loaded = false;

}  // namespace

// Returns the one map, filling it first if needed. References and pointers into it stay valid
// until their entry is erased, or until the first use after a Reload clears the map.
std::map<std::string, PlayerPrefs::Value, std::less<>>& PlayerPrefs::Values() {
    static std::map<std::string, Value, std::less<>> values;
    if (loaded) return values;
    // Raised before reading, so a missing or unreadable file is tried once and not again on every
    // lookup.
    loaded = true;
    values.clear();
    const std::optional<std::filesystem::path> path = DataFolder::FilePath(fileName);
    if (!path || !std::filesystem::exists(*path)) return values;
    std::string error;
    const std::optional<std::vector<uint8_t>> bytes = serial::RecordFile::Read(*path, maxFileBytes, error);
    if (!bytes) {
        Log::Warning("PlayerPrefs: cannot read the preferences: " + error);
        return values;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    int lineNumber = 0;
    int damaged = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        // Steps past the line break. For a last line without one, start becomes size + 1 and the
        // loop ends.
        start = end + 1;
        ++lineNumber;
        if (line.empty()) continue;
        const size_t tab1 = line.find('\t');
        const size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        std::optional<std::string> key, value;
        // The first tab must be at index 1, so the kind is exactly one character. For i, tab,
        // level, tab, 3 the tabs are at 1 and 7: the key is the 5 characters from index 2 and the
        // value starts at index 8.
        if (tab1 == 1 && tab2 != std::string_view::npos) {
            key = Unescape(line.substr(2, tab2 - 2));
            value = Unescape(line.substr(tab2 + 1));
        }
        // The limits apply to the unescaped text, as they do in Set, so an entry Set accepted is
        // not refused here for its length.
        bool ok =
            key && value && !key->empty() && key->size() <= maxTextBytes && value->size() <= maxTextBytes;
        if (ok) {
            const char kind = line[0];
            // strtol reports overflow through errno but does not reset it on success, so an old
            // error would otherwise reject a good number.
            errno = 0;
            char* stop = nullptr;
            if (kind == 's') {
                // When a key occurs twice the later good line wins; a damaged later line leaves
                // the earlier value in place.
                values[*key] = *value;
            } else if (kind == 'i') {
                const long number = std::strtol(value->c_str(), &stop, 10);
                // Empty text would parse as 0, and text such as 12x would stop at the x, so both
                // are ruled out. The explicit range matters where long is 64 bits: 3000000000
                // parses without an error but does not fit an int.
                ok = !value->empty() && *stop == '\0' && errno == 0 && number >= INT32_MIN &&
                     number <= INT32_MAX;
                if (ok) values[*key] = static_cast<int>(number);
            } else if (kind == 'f') {
                const float number = std::strtof(value->c_str(), &stop);
                // errno is not consulted: overflow gives infinity, which isfinite rejects, while a
                // tiny value may set errno and still be usable.
                ok = !value->empty() && *stop == '\0' && std::isfinite(number);
                if (ok) values[*key] = number;
            } else {
                ok = false;
            }
        }
        if (!ok) ++damaged;
    }
    if (damaged > 0)
        Log::Warning("PlayerPrefs: skipped " + std::to_string(damaged) + " damaged line(s) of " +
                     std::to_string(lineNumber));
    return values;
}

// The map's transparent comparison lets it search by string_view without building a string. The
// pointer refers to the stored value, so it must not be kept across a delete or a reload.
const PlayerPrefs::Value* PlayerPrefs::Find(std::string_view key) {
    auto& values = Values();
    auto found = values.find(key);
    return found == values.end() ? nullptr : &found->second;
}

// Shared by the three typed setters. It replaces the old value whatever its kind, so setting a
// text under a key that held a number changes the kind too.
void PlayerPrefs::Set(std::string_view key, Value value) {
    const std::string* text = std::get_if<std::string>(&value);
    if (key.empty() || key.size() > maxTextBytes || (text && text->size() > maxTextBytes)) {
        Log::Warning("PlayerPrefs: refusing a key or value of that size");
        return;
    }
    auto& values = Values();
    auto found = values.find(key);
    if (found == values.end())
        values.emplace(std::string(key), std::move(value));
    else
        found->second = std::move(value);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return Find(key) != nullptr;
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    auto& values = Values();
    auto found = values.find(key);
    if (found != values.end()) values.erase(found);
}

void PlayerPrefs::DeleteAll() {
    // Going through Values() loads first and leaves the flag raised; otherwise the next lookup
    // would bring the file's entries back.
    Values().clear();
}

int PlayerPrefs::GetInt(std::string_view key, int fallback) {
    const Value* value = Find(key);
    // Kinds are not converted: after SetFloat stores 1 under a key, GetInt on that key with
    // fallback 5 returns 5.
    const int* number = value ? std::get_if<int>(value) : nullptr;
    return number ? *number : fallback;
}

float PlayerPrefs::GetFloat(std::string_view key, float fallback) {
    const Value* value = Find(key);
    const float* number = value ? std::get_if<float>(value) : nullptr;
    return number ? *number : fallback;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view fallback) {
    const Value* value = Find(key);
    const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string(fallback);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Set(key, value);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

bool PlayerPrefs::Save() {
    std::string text;
    // Values() loads the file if nothing has yet, so saving first thing does not replace existing
    // entries with an empty set. The map is ordered by key, so equal contents give the same text.
    for (const auto& [key, value] : Values()) {
        char kind = 's';
        std::string written;
        if (const int* number = std::get_if<int>(&value)) {
            kind = 'i';
            written = std::to_string(*number);
        } else if (const float* decimal = std::get_if<float>(&value)) {
            kind = 'f';
            char buffer[32];
            // Nine significant digits are enough to read back the same float; 0.1f is written as
            // 0.100000001.
            std::snprintf(buffer, sizeof(buffer), "%.9g", static_cast<double>(*decimal));
            written = buffer;
        } else {
            written = std::get<std::string>(value);
        }
        text += kind;
        text += '\t' + Escape(key) + '\t' + Escape(written) + '\n';
    }
    const std::optional<std::filesystem::path> path = DataFolder::FilePath(fileName);
    std::string error;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    if (!path || !serial::RecordFile::Write(*path, std::span<const uint8_t>(bytes, text.size()), error)) {
        Log::Warning("PlayerPrefs: cannot save the preferences: " + error);
        return false;
    }
    return true;
}

void PlayerPrefs::Reload() {
    loaded = false;
}

}  // namespace gs
