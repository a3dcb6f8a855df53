#pragma once

#include <optional>
#include <string>
#include <vector>

namespace gs {

class Instruction;

// What a player needs of the screens, the play manager and the online layer
// above the model: the cards a person laid in the HUD's register and cache
// slots, the round and phase being played, and the per-round writes of an
// online game. The play scene installs one implementation; with none installed
// nothing is read (no cards) and nothing is written.
class PlayerServices {
public:
    virtual ~PlayerServices() = default;

    // The cards in the HUD's register slots, in register order.
    virtual std::vector<Instruction*> GetCardsInRegister() = 0;
    // The cards in the HUD's cache slots, in slot order.
    virtual std::vector<Instruction*> GetCardsInCache() = 0;
    // True when the program of the player with that uid was laid on the HUD
    // this round (by the person, or by the HUD's own auto-play): it is then
    // taken from the HUD's slots even while the player is on auto-play.
    virtual bool ProgramLaidOnScreen(const std::string& /*playerUid*/) { return false; }
    // The play manager's round.
    virtual int Round() const = 0;
    // The play manager's phase (register index).
    virtual int Phase() const = 0;
    // Writes a player's program (its card names) for a round of an online game.
    virtual void WriteInstructionsData(const std::string& playerUid, int round,
                                       const std::vector<std::string>& instructions) = 0;
    // Writes a player's workshop purchase (a class name, or none) for a round and phase.
    virtual void WriteShoppingData(const std::string& playerUid, int round, int phase,
                                   const std::optional<std::string>& itemClassName) = 0;

    // Makes `services` the one players use; nullptr removes it. Not owned; it
    // must outlive its installation. Main thread only.
    static void Install(PlayerServices* services);
    // The installed services, or nullptr.
    static PlayerServices* Installed();
};

}  // namespace gs
