#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace gs {

// URL helpers of the platform.
class Url {
public:
    // Form escaping of a text (UTF-8 bytes): letters, digits and "-_.~" stay, a
    // blank becomes "+", every other byte becomes "%" and two uppercase hex digits.
    static std::string Escape(std::string_view text);

    // Opens a link (a web page, a mail link) with the system's handler; false when
    // that failed. The link is passed as one argument, never through a shell.
    static bool Open(std::string_view link);

    // Replaces the handler Open uses (tests, other platforms); an empty one restores the default.
    using Opener = std::function<bool(std::string_view)>;
    static void SetOpener(Opener opener);
};

}  // namespace gs
