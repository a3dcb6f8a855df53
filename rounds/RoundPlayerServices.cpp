#include "rounds/RoundPlayerServices.h"

#include "model/GameSettings.h"
#include "online/MultiplayerManager.h"
#include "rounds/PlayManager.h"

namespace gs {

namespace {

// The online facade when the running game is online, else null.
MultiplayerManager* OnlineFacade() {
    if (!GameSettings::Get().cloudBased) return nullptr;
    return MultiplayerManager::instance.Get();
}

}  // namespace

RoundPlayerServices::RoundPlayerServices(const PlayManager& manager) : manager(manager) {}

RoundPlayerServices::~RoundPlayerServices() {
    Deactivate();
}

void RoundPlayerServices::Activate() {
    PlayerServices::Install(this);
}

void RoundPlayerServices::Deactivate() {
    if (PlayerServices::Installed() == this) PlayerServices::Install(nullptr);
}

std::vector<Instruction*> RoundPlayerServices::GetCardsInRegister() {
    return manager.CardsInRegisterSlots();
}

std::vector<Instruction*> RoundPlayerServices::GetCardsInCache() {
    return manager.CardsInCacheSlots();
}

int RoundPlayerServices::Round() const {
    return manager.round;
}

int RoundPlayerServices::Phase() const {
    return manager.phase;
}

void RoundPlayerServices::WriteInstructionsData(const std::string& playerUid, int round,
                                                const std::vector<std::string>& instructions) {
    if (MultiplayerManager* online = OnlineFacade())
        online->WriteInstructionsData(playerUid, round, instructions);
}

void RoundPlayerServices::WriteShoppingData(const std::string& playerUid, int round, int phase,
                                            const std::optional<std::string>& itemClassName) {
    if (MultiplayerManager* online = OnlineFacade())
        online->WriteShoppingData(playerUid, round, phase, itemClassName);
}

}  // namespace gs
