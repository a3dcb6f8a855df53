#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/ClassicStats.h"
#include "model/PlayerPlanners.h"
#include "model/Vector.h"
#include "platform/scene/Routine.h"

namespace gs {

class Equipment;
class Instruction;
class Pawn;
class Player;
class Weapon;

// The in-game screen as the round engine and the game modes see it: the
// programming step of a human player (start, dealing, registers, execute),
// the register slots and their highlight, the waiting display and notices,
// the countdown clock of timed choices, the target, respawn and workshop
// overlays, the robots' badges, the game messages and the end screens.
//
// The in-game screen implements it and installs itself while the play scene's
// interface is up. This base is the screen of a game without one (tests,
// tools, headless races): it shows nothing, every wait ends at once, nobody
// can make a choice on it (`CanChoose` is false, so a timed choice falls back
// on its default at once) and it holds no cards. Main thread only.
class RoundDisplay {
public:
    virtual ~RoundDisplay() = default;

    // The installed screen, or null.
    static RoundDisplay* Installed();
    // Installs `display` (null removes it); the caller keeps it alive while installed.
    static void Install(RoundDisplay* display);
    // The installed screen, or the shared screen of a game without one.
    static RoundDisplay& Current();

    // --- Register slots and messages ---
    // Shows the register slots, the last `lockedSlots` of them locked by damage (0 or fewer: none).
    virtual void DisplayRegisterSlotVisuals(bool showCards, int lockedSlots);
    // Makes register `instruction` blink; -1 stops every blink.
    virtual void HighLightRegister(int instruction);
    // Shows the cards in the register slots; an empty list clears them.
    virtual void DisplayInstructions(const std::vector<Instruction*>& instructions);
    // Shows the player's register cards and its damage-locked cards.
    virtual void DisplayLockedCards(const Player& player);
    // Locks every card of the register and hand rows and every register slot not damaged.
    virtual void LockCardsAndSlots();
    // Queues a game message shown for `time` seconds (negative: by the length of the text).
    virtual void ShowMessage(const std::string& text, float time);
    // Sets the current-player name label (null empties it).
    virtual void SetMainPlayerName(const Player* player);

    // --- Robot badges ---
    // Adds a robot to the player information drawer with the portrait.
    virtual void SetupPlayerInfo(const Pawn& pawn, int selfieIndex);
    // Shows or hides a robot's information badge.
    virtual void ActivatePawnInfo(const Pawn& pawn);
    virtual void DeactivatePawnInfo(const Pawn& pawn);
    // Refreshes a robot's information badge, with flying damage tokens when asked.
    virtual void UpdatePawnInfo(const Pawn& pawn, bool withDamageIndicator);
    // Shows a symbol ("InfoFlag", "InfoShop") over the robot's badge in `color`,
    // shrinking away over `time` seconds; ends when it has gone.
    virtual Routine DisplayInfoSymbol(const Pawn& pawn, const std::string& symbol, float time,
                                      uint32_t color);

    // --- Programming step ---
    // Starts the current human's programming step; `tick` receives the remaining
    // seconds of an online round-start countdown.
    virtual void StartNewRound(bool usePlayerTimer, std::function<void(int)> tick);
    // Ends once Start, Power down or Execute has been pressed.
    virtual Routine WaitForStartOrExecute();
    // Shows the person's dealt hand and lets it lay cards into the registers
    // (on auto-play it only shows the hand).
    virtual void StartDrawInstructionSequence(const Player& player);
    // Shows the person's hand and registers at once, as a saved step left them.
    virtual void SetupInstructions(const Player& player);
    // True once Execute has been pressed.
    virtual bool ExecutePressed() const;
    // The cards in the register slots, in register order, and in the cache slots.
    virtual std::vector<Instruction*> GetCardsInRegister();
    virtual std::vector<Instruction*> GetCardsInCache();
    // Fast-forward presses and frame-rate figures of the game.
    virtual int fastForwards() const;
    virtual float maxFrameRate() const;
    virtual float minFrameRate() const;
    virtual float averageFrameRate() const;

    // --- Waits and notices ---
    // The full-screen hand-over notice; ends when dismissed.
    virtual Routine WaitForPlayerNotifier(const std::string& text);
    // The waiting display; shown since a real time the screen notes.
    virtual void StartWaitingDisplay(const std::string& text);
    virtual void StopWaitingDisplay();
    // Ends when the waiting display has been up for at least 2 s of real time, then hides it.
    virtual Routine WaitForStopWaitingDisplay();
    // The execution panel (with a fast-forward button unless `noButtons`).
    virtual void DisplayWaitForNextActionPanel(bool noButtons);
    // The online end panel: a passing text, or the end text with `endGame`.
    virtual void DisplayDroppedFromCloud(const std::string& text, bool endGame);
    // The classic result screen; with `observe` it can be closed to watch on.
    virtual void DisplayClassicGameEndMenu(const std::vector<Player*>& players,
                                           const std::vector<ClassicStats::CourseEntry>& entries,
                                           bool observe);
    // Enables or disables the in-game menu.
    virtual void InGameMenuActive(bool active);

    // --- Timed choices ---
    // True when a person can make choices on this screen.
    virtual bool CanChoose() const;
    // The countdown clock of a timed choice with its symbol ("PawnTarget", "Home", "InfoShop").
    virtual void OpenClock(const std::string& symbol);
    virtual void SetClock(int seconds);
    virtual void AbortClock();
    // Target indicators over each target of the shooter, in the player's colour;
    // the weapon chosen on one of them, or null; removal of the shooter's indicators.
    virtual void ShowTargets(const Pawn& shooter, const WeaponPlanner::Targets& targets, uint32_t color);
    virtual const Weapon* SelectedWeapon(const Pawn& shooter) const;
    virtual void ClearTargets(const Pawn& shooter);
    // The respawn overlay on the candidate tiles; the chosen pose once both tile and heading are chosen.
    virtual void StartSpawnSelection(const std::vector<Vector>& candidates);
    virtual std::optional<SpawnPlanner::SpawnPose> SelectedSpawn() const;
    virtual void AbortSpawnSelection();
    // The workshop window for the player (workshop index -1 for none); the
    // purchase goes to Player::Shopping. True while the window is open.
    virtual void StartShopping(const std::vector<std::shared_ptr<Equipment>>& items, Player& player,
                               int shopIndex);
    virtual bool ShoppingInProgress() const;
    virtual void ExitShopping();
};

}  // namespace gs
