/*
 * Loads title, account and user data from the game backend and keeps the answers for later
 * reading. Each load does nothing without a backend; otherwise its callback first locks a weak
 * pointer and drops the answer if the service is gone. A failed load is logged and leaves the
 * earlier data and loaded flag as they were, so a flag that stays false means there is nothing to
 * read yet.
 */
#include "online/PlayFabDataService.h"

#include "platform/core/Log.h"

namespace gs {

void PlayFabDataService::LoadTitleData() {
    if (!backend) return;
    std::weak_ptr<PlayFabDataService*> alive = self;
    backend->GetTitleData([alive](const GameBackend::TitleData& data) {
        auto owner = alive.lock();
        if (!owner) return;
        PlayFabDataService& service = **owner;
        if (data.error) {
            Log::Error("GetTitleData failed.");
            Log::Error(data.error->code + ": " + data.error->report);
            return;
        }
        Log::Info("GetTitleData completed.");
        for (const auto& [key, value] : data.values) {
            // Merges into what is there: keys missing from a later answer keep their old values.
            service.TitleData.insert_or_assign(key, value);
            Log::Info("PlayFab title data: " + key + ": " + value);
        }
        service.IsTitleDataLoaded = true;
    });
}

void PlayFabDataService::LoadAccountData() {
    if (!backend) return;
    std::weak_ptr<PlayFabDataService*> alive = self;
    backend->GetAccountInfo([alive](const GameBackend::AccountInfo& info) {
        auto owner = alive.lock();
        if (!owner) return;
        if (info.error) {
            Log::Error("GetAccountInfo failed.");
            Log::Error(info.error->code + ": " + info.error->report);
            return;
        }
        Log::Info("GetAccountInfo completed.");
        (*owner)->IsAccountInfoLoaded = true;
        (*owner)->UserDisplayName = info.displayName;
    });
}

void PlayFabDataService::LoadUserData() {
    if (!backend) return;
    std::weak_ptr<PlayFabDataService*> alive = self;
    // Asks only for userDataKeys, and the answer replaces UserData whole instead of merging.
    backend->GetUserData({std::begin(userDataKeys), std::end(userDataKeys)},
                         [alive](const GameBackend::UserData& data) {
                             auto owner = alive.lock();
                             if (!owner) return;
                             if (data.error) {
                                 Log::Error("GetUserData failed.");
                                 Log::Error(data.error->code + ": " + data.error->report);
                                 return;
                             }
                             Log::Info("GetUserData completed.");
                             (*owner)->IsUserDataLoaded = true;
                             (*owner)->UserData = data.values;
                         });
}

// Gives a copy, or nullopt for an unknown key, which includes any key asked for before the title
// data arrives.
std::optional<std::string> PlayFabDataService::GetTitleDataValue(const std::string& key) const {
    auto it = TitleData.find(key);
    if (it == TitleData.end()) return std::nullopt;
    return it->second;
}

}  // namespace gs
