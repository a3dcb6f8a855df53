#pragma once

#include <optional>
#include <string>

namespace gs {

// Where the online server listens: a unix socket or a TCP address. The text
// forms: "redis://host[:port]" (6379 by default), "redis://user@host[:port]",
// "unix:///path/to/socket", or a plain socket path (one holding '/' or ending
// in ".sock"). A password in the address is refused: it would show in the
// process list; passwords come from CloudCredentials.
struct RedisEndpoint {
    std::string socketPath;
    std::string host;
    int port = 6379;
    // The user named in the address, or empty.
    std::string user;

    bool IsSocket() const { return !socketPath.empty(); }
    // The address without any user, for log lines.
    std::string ToString() const;
    // The endpoint of `text`, or none with the reason.
    static std::optional<RedisEndpoint> Parse(const std::string& text, std::string& error);
};

}  // namespace gs
