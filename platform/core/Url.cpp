/*
 * Escapes text for use in a link and opens links through a replaceable handler. Open uses the
 * installed opener if there is one, otherwise it starts xdg-open and waits for it.
 */
#include "platform/core/Url.h"

#include <spawn.h>
#include <sys/wait.h>

#include <string>

#include "platform/core/Log.h"

extern char** environ;

namespace gs {

std::string Url::Escape(std::string_view text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    // Worst case: each byte grows to three characters.
    out.reserve(text.size() * 3);
    for (char c : text) {
        // Unsigned, so bytes from 0x80 up give a valid digit index: 0xE9 becomes "%E9".
        auto byte = static_cast<unsigned char>(c);
        bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                          (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.' ||
                          byte == '~';
        if (unreserved) {
            out.push_back(c);
        } else if (byte == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(digits[byte >> 4]);
            out.push_back(digits[byte & 0x0F]);
        }
    }
    return out;
}

namespace {

bool OpenWithDesktop(std::string_view link) {
    std::string program = "xdg-open";
    std::string argument(link);
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // Searches PATH for the program and returns an error number, not -1, on failure.
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("Url: could not start xdg-open");
        return false;
    }
    int status = 0;
    // Blocks until the child exits, which also reaps it and provides the exit code.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Returns a reference so that SetOpener can replace the stored handler in place.
Url::Opener& CurrentOpener() {
    static Url::Opener opener;
    return opener;
}

}  // namespace

bool Url::Open(std::string_view link) {
    auto& opener = CurrentOpener();
    return opener ? opener(link) : OpenWithDesktop(link);
}

void Url::SetOpener(Opener opener) {
    CurrentOpener() = std::move(opener);
}

}  // namespace gs
