/*
 * Gathers two accounts from environment variables, keeping the struct's default user names where a
 * variable is unset or empty. A password set directly wins over one in a file, and one found
 * nowhere ends as an empty string, not as an error.
 */
#include "platform/cloud/CloudCredentials.h"

#include <cstdlib>
#include <fstream>

namespace gs {

namespace {

// The null check matters because getenv returns null for an unset variable, and a std::string
// cannot be built from null.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string Password(const char* name, const char* fileName) {
    std::string value = Environment(name);
    if (value.empty()) {
        const std::string file = Environment(fileName);
        if (!file.empty()) value = CloudCredentials::ReadPasswordFile(file);
    }
    return value;
}

}  // namespace

CloudCredentials CloudCredentials::FromEnvironment() {
    CloudCredentials credentials;
    if (std::string user = Environment("GS_CLOUD_USER"); !user.empty()) credentials.user = user;
    if (std::string user = Environment("GS_CLOUD_ADMIN_USER"); !user.empty()) credentials.adminUser = user;
    credentials.password = Password("GS_CLOUD_PASSWORD", "GS_CLOUD_PASSWORD_FILE");
    credentials.adminPassword = Password("GS_CLOUD_ADMIN_PASSWORD", "GS_CLOUD_ADMIN_PASSWORD_FILE");
    return credentials;
}

std::string CloudCredentials::ReadPasswordFile(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) return {};
    // getline removes only '\n', so a file with CRLF line ends would otherwise leave '\r' in the
    // password.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace gs
