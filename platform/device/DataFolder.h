#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace gs {

// The application's persistent data folder, where the saved records live. By
// default it is $XDG_DATA_HOME/gearsprint, or ~/.local/share/gearsprint when that
// variable is unset or not absolute; the application (--data-dir) and tests
// (a temporary folder) set it instead. File names inside it are plain names:
// FilePath refuses anything that could point elsewhere.
class DataFolder {
public:
    // The folder in use.
    static std::filesystem::path Path();
    // Uses `folder` from now on.
    static void SetPath(const std::filesystem::path& folder);
    // Goes back to the default folder.
    static void ResetPath();
    // The default folder from the environment.
    static std::filesystem::path DefaultPath();

    // True for a name that stays inside the folder: not empty, no path
    // separator, no "..", no NUL, at most 255 bytes.
    static bool IsPlainName(std::string_view name);
    // The folder joined with `name`, or none when `name` is not a plain name.
    static std::optional<std::filesystem::path> FilePath(std::string_view name);
};

}  // namespace gs
