/*
 * Resolves the data folder and builds file paths inside it. A chosen folder takes precedence;
 * otherwise the default is worked out from the environment on each call. The mutex guards the
 * choice, so Path returns a copy.
 */
#include "platform/device/DataFolder.h"

#include <cstdlib>
#include <mutex>

namespace gs {

namespace {

std::mutex folderMutex;
std::optional<std::filesystem::path> chosenFolder;

}  // namespace

std::filesystem::path DataFolder::DefaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "gearsprint";
    const char* home = std::getenv("HOME");
    // Without a usable HOME the folder goes under the current working directory.
    std::filesystem::path base =
        home && *home ? std::filesystem::path(home) : std::filesystem::current_path();
    return base / ".local" / "share" / "gearsprint";
}

std::filesystem::path DataFolder::Path() {
    std::lock_guard lock(folderMutex);
    return chosenFolder ? *chosenFolder : DefaultPath();
}

void DataFolder::SetPath(const std::filesystem::path& folder) {
    std::lock_guard lock(folderMutex);
    chosenFolder = folder;
}

void DataFolder::ResetPath() {
    std::lock_guard lock(folderMutex);
    chosenFolder.reset();
}

bool DataFolder::IsPlainName(std::string_view name) {
    if (name.empty() || name.size() > 255) return false;
    // The explicit length 3 keeps the NUL in the search set; a plain literal would end before it.
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
    // Refuses ".." anywhere, so "a..b" fails too, while "a.b" passes.
    return name.find("..") == std::string_view::npos && name != ".";
}

std::optional<std::filesystem::path> DataFolder::FilePath(std::string_view name) {
    if (!IsPlainName(name)) return std::nullopt;
    return Path() / std::filesystem::path(std::string(name));
}

}  // namespace gs
