#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online/PlayFabDataService.h"
#include "online/PlayFabMatchmakingService.h"
#include "platform/cloud/GameBackend.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace gs {

// The online layer's way into the game backend: a silent device login that
// creates the backend account on first use (its entity id is the player's id
// everywhere online), the title data with the least application version
// allowed online, and matchmaking through the matchmaking component: the queue
// "Friends<n>" for a private lobby of n players (with the lobby's key as match
// key) and "Open4" otherwise. It pumps the backend's answers once per frame,
// on the main thread.
class PlayFabManager : public Component {
public:
    // The entity type of players.
    static constexpr const char* entityType = "title_player_account";

    // The matchmaking component, set in the scene.
    Handle<PlayFabMatchmakingService> matchmakingService;
    // A login is under way.
    bool pendingPlayFabSetup = false;
    PlayFabDataService dataService;
    // The device's identity for the silent login; when empty, LoginDeviceId gives it.
    std::string deviceId;
    // The backend's player id of the logged-in account.
    std::string backendPlayerId;

    // The backend to log in to (the application sets it from its services).
    void UseBackend(std::shared_ptr<GameBackend> backend);
    // Starts the silent device login.
    void PlayFabLogin();

    // Logged in with the title data loaded.
    bool connected() const { return dataService.IsLoggedIn && dataService.IsTitleDataLoaded; }
    bool connectedOrTrying() const { return connected() || pendingPlayFabSetup; }
    // The logged-in player's entity id.
    const std::string& playerId() const { return entityId; }
    // The title data's "versionReq" as a number (read with a decimal point,
    // whatever the device's language); none when it is missing or not a number.
    std::optional<double> cloudVersionRequirement() const;

    // Files a matchmaking ticket: false, with nothing done, when not logged in.
    bool StartMatchMaking(int giveUpSeconds, const std::optional<std::string>& key, int playerCount);
    // Cancels every ticket of the player on the current queue.
    void CancelMatchMaking();
    bool matchMakingReady() const;
    bool matchMakingError() const;
    std::string matchMakingId() const;
    std::vector<std::string> matchMakingPlayersIds() const;

    // The device id kept in the data folder's file "deviceId", made once when
    // the file is missing or does not hold a usable id.
    static std::string LoginDeviceId();

protected:
    void Update() override;

private:
    std::shared_ptr<GameBackend> authService;
    std::string entityId;
    std::shared_ptr<PlayFabManager*> self = std::make_shared<PlayFabManager*>(this);
};

}  // namespace gs
