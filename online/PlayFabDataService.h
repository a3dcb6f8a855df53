#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/cloud/GameBackend.h"

namespace gs {

// What the game backend tells about the logged-in player and the game: the
// login state, the title data (with "versionReq", the least application version
// allowed online), the account's display name and the player's user data. The
// loads are asked for after every successful login; their answers come on the
// main thread through the backend's queue.
class PlayFabDataService {
public:
    // The user data keys read at login.
    static constexpr const char* userDataKeys[] = {"ShipStyle", "ShipColor"};

    bool IsLoggedIn = false;
    bool IsTitleDataLoaded = false;
    std::map<std::string, std::string> TitleData;
    bool IsAccountInfoLoaded = false;
    std::string UserDisplayName;
    bool IsUserDataLoaded = false;
    std::map<std::string, std::string> UserData;

    // The backend the loads go to.
    void UseBackend(std::shared_ptr<GameBackend> backend) { this->backend = std::move(backend); }

    // Loads all title data into TitleData (keys already there are overwritten).
    void LoadTitleData();
    // Loads the account's display name.
    void LoadAccountData();
    // Loads the user data of userDataKeys.
    void LoadUserData();
    // The cached title data value, or none when the key is absent.
    std::optional<std::string> GetTitleDataValue(const std::string& key) const;
    // Empties the cached title data.
    void ClearTitleData() { TitleData.clear(); }

private:
    std::shared_ptr<GameBackend> backend;
    // Tells answers still queued in the backend whether this service lives.
    std::shared_ptr<PlayFabDataService*> self = std::make_shared<PlayFabDataService*>(this);
};

}  // namespace gs
