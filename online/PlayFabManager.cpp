/*
 * Logs the device in, keeps the ids the backend returns and passes the entity id on to
 * matchmaking. A successful login triggers the three data loads, and the title data they bring is
 * what cloudVersionRequirement later parses. The same backend object serves login, data and
 * tickets, and Update pumps its queued answers, so login callbacks depend on the component being
 * updated. UseBackend has to come before PlayFabLogin, and StartMatchMaking works only after the
 * login has succeeded.
 */
#include "online/PlayFabManager.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/core/Guid.h"
#include "platform/core/Log.h"
#include "platform/device/DataFolder.h"

namespace gs {

void PlayFabManager::UseBackend(std::shared_ptr<GameBackend> backend) {
    authService = backend;
    dataService.UseBackend(backend);
    // The matchmaking component may not be set yet; StartMatchMaking hands the backend over again,
    // so a component assigned later still gets it.
    if (PlayFabMatchmakingService* service = matchmakingService.Get()) service->UseBackend(backend);
}

void PlayFabManager::PlayFabLogin() {
    Log::Info("PlayFab: Trying login");
    pendingPlayFabSetup = true;
    dataService.IsLoggedIn = false;
    dataService.IsTitleDataLoaded = false;
    // Emptied together with the flags, so that a failed new login leaves no version requirement
    // from an earlier session.
    dataService.ClearTitleData();
    if (!authService) {
        Log::Warning("PlayFab: ServiceUnavailable: no game backend");
        pendingPlayFabSetup = false;
        return;
    }
    if (deviceId.empty()) deviceId = LoginDeviceId();
    // The callback holds only a weak reference to `self`, which ends with the manager, so an
    // answer that comes later returns without touching the destroyed object.
    std::weak_ptr<PlayFabManager*> alive = self;
    authService->LoginWithDevice(deviceId, true, [alive](const GameBackend::LoginResult& result) {
        auto owner = alive.lock();
        if (!owner) return;
        PlayFabManager& manager = **owner;
        if (result.error) {
            Log::Warning("PlayFab: " + result.error->code + ": " + result.error->report);
            manager.dataService.IsLoggedIn = false;
            manager.pendingPlayFabSetup = false;
            return;
        }
        Log::Info("PlayFab: Logged In as: " + result.playerId + ", " + result.entityId);
        manager.backendPlayerId = result.playerId;
        manager.entityId = result.entityId;
        manager.dataService.LoadUserData();
        manager.dataService.LoadAccountData();
        manager.dataService.LoadTitleData();
        manager.dataService.IsLoggedIn = true;
        manager.pendingPlayFabSetup = false;
    });
}

std::optional<double> PlayFabManager::cloudVersionRequirement() const {
    const std::optional<std::string> text = dataService.GetTitleDataValue("versionReq");
    if (!text) return std::nullopt;
    double value = 0;
    auto [end, ec] =
        std::from_chars(text->data(), text->data() + text->size(), value, std::chars_format::fixed);
    // The whole text must be a number: "1.25" gives 1.25, but "1.25b" stops at the b and gives
    // none, as does "1e3", because the fixed format takes no exponent.
    if (ec != std::errc() || end != text->data() + text->size() || text->empty()) return std::nullopt;
    return value;
}

// True means only that the request was handed on; a later failure shows in matchMakingError. With
// a key and 2 players the queue is "Friends2"; without a key it is "Open4" whatever playerCount
// is.
bool PlayFabManager::StartMatchMaking(int giveUpSeconds, const std::optional<std::string>& key,
                                      int playerCount) {
    PlayFabMatchmakingService* service = matchmakingService.Get();
    if (!dataService.IsLoggedIn || !service) return false;
    service->queueName = key ? "Friends" + std::to_string(playerCount) : "Open4";
    service->error = false;
    service->entityId = entityId;
    // The old match and error are cleared before the ticket is filed, or matchMakingReady would at
    // once report the previous match.
    service->matchResult.reset();
    service->UseBackend(authService);
    service->CreateMatchmakingTicket(entityId, giveUpSeconds, key);
    return true;
}

void PlayFabManager::CancelMatchMaking() {
    if (PlayFabMatchmakingService* service = matchmakingService.Get()) service->CancelMatch();
}

bool PlayFabManager::matchMakingReady() const {
    const PlayFabMatchmakingService* service = matchmakingService.Get();
    return service && service->matchResult.has_value();
}

bool PlayFabManager::matchMakingError() const {
    const PlayFabMatchmakingService* service = matchmakingService.Get();
    return service && service->error;
}

std::string PlayFabManager::matchMakingId() const {
    const PlayFabMatchmakingService* service = matchmakingService.Get();
    return service && service->matchResult ? service->matchResult->matchId : std::string();
}

std::vector<std::string> PlayFabManager::matchMakingPlayersIds() const {
    const PlayFabMatchmakingService* service = matchmakingService.Get();
    return service && service->matchResult ? service->matchResult->members : std::vector<std::string>();
}

std::string PlayFabManager::LoginDeviceId() {
    const auto path = DataFolder::FilePath("deviceId");
    if (path) {
        std::ifstream in(*path);
        std::string id;
        if (in && std::getline(in, id) && GameBackend::IsUsableId(id)) return id;
    }
    // Without a usable path this id lives only in the caller, and the next run logs in with a
    // different one.
    std::string id = Guid::NewGuid().ToString();
    if (path) {
        std::error_code ignored;
        std::filesystem::create_directories(path->parent_path(), ignored);
        // Written beside the target and renamed over it, so that a reader never meets a
        // half-written id. The inner block closes the stream, and so flushes it, before the
        // rename.
        const auto temporary = path->string() + ".tmp";
        {
            std::ofstream out(temporary, std::ios::trunc);
            out << id << '\n';
        }
        // The error code overload does not throw; a failed rename costs only the stored copy, and
        // the new id is still returned.
        std::filesystem::rename(temporary, *path, ignored);
        if (ignored) Log::Warning("PlayFab: the device id could not be kept in " + path->string());
    }
    return id;
}

void PlayFabManager::Update() {
    if (authService) authService->Pump();
}

}  // namespace gs
