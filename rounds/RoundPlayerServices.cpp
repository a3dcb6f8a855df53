/*
 * Answers players' questions about the running round by forwarding them to the play manager's
 * choosers and counters, keeping no copies, so the manager must outlive this object.
 */
#include "rounds/RoundPlayerServices.h"

#include "rounds/PlayManager.h"

namespace gs {

RoundPlayerServices::RoundPlayerServices(const PlayManager& manager) : manager(manager) {}

RoundPlayerServices::~RoundPlayerServices() {
    // Otherwise the installed pointer could outlive this object.
    Deactivate();
}

void RoundPlayerServices::Activate() {
    PlayerServices::Install(this);
}

void RoundPlayerServices::Deactivate() {
    if (PlayerServices::Installed() == this) PlayerServices::Install(nullptr);
}

std::vector<Instruction*> RoundPlayerServices::GetCardsInRegister() {
    // A random fill drops registers left empty, so when the hand runs short a card's position here
    // can be lower than its register index.
    return manager.screenChooser.CardsInRegisterSlots();
}

std::vector<Instruction*> RoundPlayerServices::GetCardsInCache() {
    return manager.screenChooser.CardsInCacheSlots();
}

bool RoundPlayerServices::ProgramLaidOnScreen(const std::string& playerUid) {
    // Stays false after a time-out fill, which never notes the player's uid.
    return manager.screenChooser.ProgramLaidOnScreen(playerUid);
}

int RoundPlayerServices::Round() const {
    return manager.round;
}

int RoundPlayerServices::Phase() const {
    return manager.phase;
}

void RoundPlayerServices::WriteInstructionsData(const std::string& playerUid, int round,
                                                const std::vector<std::string>& instructions) {
    // The round is the caller's argument, not the manager's current one.
    manager.remoteChooser.SendProgram(playerUid, round, instructions);
}

void RoundPlayerServices::WriteShoppingData(const std::string& playerUid, int round, int phase,
                                            const std::optional<std::string>& itemClassName) {
    manager.remoteChooser.SendPurchase(playerUid, round, phase, itemClassName);
}

}  // namespace gs
