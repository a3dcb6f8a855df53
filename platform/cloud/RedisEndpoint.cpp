#include "platform/cloud/RedisEndpoint.h"

#include <charconv>

namespace gs {

// The user is left out of the text.
std::string RedisEndpoint::ToString() const {
    if (IsSocket()) return "unix:" + socketPath;
    return "redis://" + host + ":" + std::to_string(port);
}

std::optional<RedisEndpoint> RedisEndpoint::Parse(const std::string& text, std::string& error) {
    RedisEndpoint endpoint;
    // Accepts "redis.sock" or anything with a slash, but not a bare ".sock".
    auto isSocketPath = [](const std::string& path) {
        return path.find('/') != std::string::npos ||
               (path.size() > 5 && path.compare(path.size() - 5, 5, ".sock") == 0);
    };
    if (text.rfind("unix://", 0) == 0 || text.rfind("unix:", 0) == 0) {
        endpoint.socketPath = text.substr(text.rfind("unix://", 0) == 0 ? 7 : 5);
        if (endpoint.socketPath.empty()) {
            error = "no socket path in " + text;
            return std::nullopt;
        }
        return endpoint;
    }
    if (text.rfind("redis://", 0) != 0) {
        if (!text.empty() && text.find("://") == std::string::npos && isSocketPath(text)) {
            endpoint.socketPath = text;
            return endpoint;
        }
        error = "not a server address (redis://host:port or a socket path)";
        return std::nullopt;
    }
    std::string rest = text.substr(8);
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    if (const size_t at = rest.rfind('@'); at != std::string::npos) {
        endpoint.user = rest.substr(0, at);
        rest = rest.substr(at + 1);
        if (endpoint.user.find(':') != std::string::npos) {
            error = "a password in the server address; give it as a setting or in the environment";
            return std::nullopt;
        }
    }
    // A colon counts as the port separator only after any closing bracket: "[::1]:6380" has port
    // 6380, while "[::1]" has none.
    const size_t colon = rest.rfind(':');
    const size_t bracket = rest.find(']');
    if (colon != std::string::npos && (bracket == std::string::npos || bracket < colon)) {
        const std::string port = rest.substr(colon + 1);
        int number = 0;
        auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), number);
        // from_chars stops at the first non-digit, so the end check refuses "63x".
        if (ec != std::errc() || end != port.data() + port.size() || number < 1 || number > 65535) {
            error = "not a port: " + port;
            return std::nullopt;
        }
        endpoint.port = number;
        rest = rest.substr(0, colon);
    }
    if (rest.size() > 2 && rest.front() == '[' && rest.back() == ']') rest = rest.substr(1, rest.size() - 2);
    if (rest.empty()) {
        error = "no host in " + text;
        return std::nullopt;
    }
    endpoint.host = rest;
    return endpoint;
}

}  // namespace gs
