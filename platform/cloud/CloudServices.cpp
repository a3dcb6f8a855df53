/*
 * Picks the database and the backend as a matching pair: an empty server setting builds both in
 * this process, and any other is parsed as an endpoint for two Redis clients that get the same
 * credentials. An address that does not parse or a missing password returns none, before either
 * client is constructed.
 */
#include "platform/cloud/CloudServices.h"

#include "platform/cloud/InProcessBackendStore.h"
#include "platform/cloud/InProcessCloudClient.h"
#include "platform/cloud/InProcessCloudStore.h"
#include "platform/cloud/InProcessGameBackend.h"
#include "platform/cloud/RedisCloudDatabase.h"
#include "platform/cloud/RedisEndpoint.h"
#include "platform/cloud/RedisGameBackend.h"

namespace gs {

std::optional<CloudServices> CloudServices::Make(const std::string& server, std::string& error) {
    return Make(server, CloudCredentials::FromEnvironment(), error);
}

std::optional<CloudServices> CloudServices::Make(const std::string& server, const CloudCredentials& given,
                                                 std::string& error) {
    CloudServices services;
    if (server.empty()) {
        auto backendStore = std::make_shared<InProcessBackendStore>();
        // With no server to supply title data, the required version comes from this build's own
        // constant.
        backendStore->SetTitleData("versionReq", GS_VERSION_REQUIRED);
        services.database = std::make_shared<InProcessCloudClient>(std::make_shared<InProcessCloudStore>());
        services.backend = std::make_shared<InProcessGameBackend>(backendStore);
        // The in-process branch takes the credentials as given, so an empty password does not stop
        // local play.
        services.user = given.user;
        services.password = given.password;
        services.description = "in-process services";
        return services;
    }
    auto endpoint = RedisEndpoint::Parse(server, error);
    if (!endpoint) return std::nullopt;
    CloudCredentials credentials = given;
    // A user named in the address wins over the one in the credentials. This runs before the
    // password check so that its message names the account that would be used.
    if (!endpoint->user.empty()) credentials.user = endpoint->user;
    if (credentials.password.empty()) {
        error = "no password for the server's user " + credentials.user +
                ": set GS_CLOUD_PASSWORD or GS_CLOUD_PASSWORD_FILE";
        return std::nullopt;
    }
    services.database =
        std::make_shared<RedisCloudDatabase>(*endpoint, credentials, RedisCloudDatabase::Options{});
    services.backend = std::make_shared<RedisGameBackend>(*endpoint, credentials);
    services.user = credentials.user;
    services.password = credentials.password;
    services.description = "the server at " + endpoint->ToString() + " as " + credentials.user;
    return services;
}

}  // namespace gs
