#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace gs {

// The player's preferences: a few values (whole numbers, decimals, texts)
// under text keys, kept in one small file ("prefs") in the data folder. The
// values live in memory from the first use on; Save writes them all to a
// temporary file that is renamed over the old one, as the saved records are.
// The file is untrusted input: a damaged line is skipped with a warning, a
// file that cannot be read counts as empty, and nothing of it can reach
// beyond the keys and values it holds. Main thread only.
class PlayerPrefs {
public:
    // Name of the file in the data folder.
    static constexpr std::string_view fileName = "prefs";
    // Largest file that is read, and longest key or value kept.
    static constexpr size_t maxFileBytes = 256 * 1024;
    static constexpr size_t maxTextBytes = 16 * 1024;

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // The value under `key`, or `fallback` when there is none or it is of another kind.
    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0.0f);
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    // Sets a value (in memory until Save); a key or text over maxTextBytes is refused with a warning.
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    // Writes every value to the file; false, logged, when that failed.
    static bool Save();
    // Forgets the values in memory, so the next use reads the file again
    // (a changed data folder, tests).
    static void Reload();

private:
    using Value = std::variant<int, float, std::string>;
    static std::map<std::string, Value, std::less<>>& Values();
    static void Set(std::string_view key, Value value);
    static const Value* Find(std::string_view key);
};

}  // namespace gs
