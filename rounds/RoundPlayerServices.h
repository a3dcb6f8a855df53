#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/PlayerServices.h"

namespace gs {

class PlayManager;

// The services a play manager gives its players while a game runs: the cards
// a person laid in the screen's register and cache slots (as its screen
// chooser holds them), the manager's round and register, and the per-round
// writes of an online game, sent through the remote chooser: they reach the
// online layer only when its facade exists and the game is online; otherwise
// they are dropped. The play manager owns one, activates it when it wakes and
// deactivates it when it is destroyed.
class RoundPlayerServices : public PlayerServices {
public:
    explicit RoundPlayerServices(const PlayManager& manager);
    // Deactivates itself when it is still the installed one.
    ~RoundPlayerServices() override;
    RoundPlayerServices(const RoundPlayerServices&) = delete;
    RoundPlayerServices& operator=(const RoundPlayerServices&) = delete;

    // Makes these the services every player uses.
    void Activate();
    // Removes them, unless other services have been installed since.
    void Deactivate();

    // The cards in the register slots, in register order (the random fill once
    // the person's time ran out).
    std::vector<Instruction*> GetCardsInRegister() override;
    // The cards in the screen's cache slots, in slot order.
    std::vector<Instruction*> GetCardsInCache() override;
    // The screen chooser's answer: the person's program was laid on the screen this turn.
    bool ProgramLaidOnScreen(const std::string& playerUid) override;
    // The manager's round.
    int Round() const override;
    // The manager's register index.
    int Phase() const override;
    // Writes the program to the round's online record.
    void WriteInstructionsData(const std::string& playerUid, int round,
                               const std::vector<std::string>& instructions) override;
    // Writes the workshop purchase to the round's online record.
    void WriteShoppingData(const std::string& playerUid, int round, int phase,
                           const std::optional<std::string>& itemClassName) override;

private:
    const PlayManager& manager;
};

}  // namespace gs
