#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/cloud/CloudCredentials.h"
#include "platform/cloud/CloudDatabase.h"
#include "platform/cloud/GameBackend.h"

namespace gs {

// The online services a game runs with: the document database, the game
// backend beside it, and the shared account to sign in to the database with.
// Without a server they live in this process (one device, local play and
// tests); with one they are the game's online server.
struct CloudServices {
    std::shared_ptr<CloudDatabase> database;
    std::shared_ptr<GameBackend> backend;
    // The shared account's name and password (for FirebaseManager's sign-in).
    std::string user;
    std::string password;
    // Where the services are, for log lines; never holds a password.
    std::string description;

    // The services of the server setting (the launcher's --server): empty for
    // the in-process services, else a server address or socket path as
    // RedisEndpoint reads it. Credentials come from the environment
    // (CloudCredentials::FromEnvironment). None, with the reason, when the
    // setting cannot be used.
    static std::optional<CloudServices> Make(const std::string& server, std::string& error);
    // The same with the credentials given.
    static std::optional<CloudServices> Make(const std::string& server, const CloudCredentials& credentials,
                                             std::string& error);
};

}  // namespace gs
