/*
 * Holds the process-wide quit, focus and minimise state and hands links and shared text to the
 * desktop. OpenURL lets a link through to Url::Open only after IsOpenableLink accepts it. Version
 * and identifier come from macros that the build may define, with fallbacks here.
 */
#include "platform/device/Application.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <thread>

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/core/Url.h"
#include "platform/device/DataFolder.h"

#ifndef GS_APP_VERSION
#define GS_APP_VERSION "0.0.0"
#endif
#ifndef GS_APP_IDENTIFIER
#define GS_APP_IDENTIFIER "gearsprint"
#endif

namespace gs {

namespace {
// Atomic, so a quit request may come from another thread; the two plain flags below must stay on
// one thread.
std::atomic<bool> quitRequested{false};
bool focused = true;
bool minimised = false;
}  // namespace

bool Application::runInBackground = false;

std::string Application::version() {
    return GS_APP_VERSION;
}

std::string Application::identifier() {
    return GS_APP_IDENTIFIER;
}

std::filesystem::path Application::persistentDataPath() {
    return DataFolder::Path();
}

int Application::ProcessorCount() {
    // hardware_concurrency may return 0 when the count is unknown.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void Application::Quit() {
    quitRequested.store(true);
}

bool Application::QuitRequested() {
    return quitRequested.load();
}

void Application::ResetQuit() {
    quitRequested.store(false);
}

bool Application::IsOpenableLink(std::string_view link) {
    // A scheme of letters, then a colon: "https:", "mailto:"; never an option for the handler.
    const size_t colon = link.find(':');
    // The leading hyphen is refused because the handler would read such an argument as an option.
    if (link.empty() || link.front() == '-' || colon == std::string_view::npos) return false;
    std::string scheme(link.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "http" && scheme != "https" && scheme != "mailto") return false;
    // Control characters have no place in a link.
    return std::none_of(link.begin(), link.end(), [](char c) {
        // Where char is signed, UTF-8 bytes would be negative and count as control characters
        // without this cast.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

bool Application::OpenURL(std::string_view link) {
    if (!IsOpenableLink(link)) {
        // Logs at most the first 80 bytes, so a huge link cannot flood the log.
        Log::Warning("Application: refusing to open the link \"" + std::string(link.substr(0, 80)) + "\"");
        return false;
    }
    return Url::Open(link);
}

bool Application::Share(std::string_view subject, std::string_view text) {
    // The clipboard needs SDL's video subsystem, so that is checked first; SDL_SetClipboardText
    // returns 0 on success.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_SetClipboardText(std::string(text).c_str()) != 0) {
        Log::Warning("Application: nothing to share \"" + std::string(subject) + "\" with");
        return false;
    }
    Log::Info("Application: \"" + std::string(subject) + "\" is on the clipboard");
    return true;
}

bool Application::isFocused() {
    return focused;
}

bool Application::isMinimised() {
    return minimised;
}

void Application::SetFocused(bool value) {
    focused = value;
}

void Application::SetMinimised(bool value) {
    minimised = value;
}

bool Application::ShouldIdle() {
    // Being minimised wins over runInBackground, which only excuses a missing focus.
    return minimised || (!focused && !runInBackground);
}

}  // namespace gs
