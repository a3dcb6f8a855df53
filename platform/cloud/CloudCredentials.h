#pragma once

#include <string>

namespace gs {

// The accounts a client uses on the online server: the game's user, and the
// administrator that may load the server's function library (optional; most
// clients have none). They come from settings or the environment, never from
// the code:
//   GS_CLOUD_USER             the game's user ("game" when unset)
//   GS_CLOUD_PASSWORD         its password, or GS_CLOUD_PASSWORD_FILE naming a file that holds it
//   GS_CLOUD_ADMIN_USER       the administrator ("admin" when unset)
//   GS_CLOUD_ADMIN_PASSWORD   its password, or GS_CLOUD_ADMIN_PASSWORD_FILE
// Nothing here is ever logged.
struct CloudCredentials {
    std::string user = "game";
    std::string password;
    std::string adminUser = "admin";
    std::string adminPassword;

    // True when an administrator password is known.
    bool HasAdmin() const { return !adminPassword.empty(); }

    // The credentials the environment gives.
    static CloudCredentials FromEnvironment();
    // The first line of a password file, without its line break; empty when it cannot be read.
    static std::string ReadPasswordFile(const std::string& path);
};

}  // namespace gs
