#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/Board.h"
#include "model/CommonGameData.h"
#include "model/Instructions.h"
#include "platform/core/Clock.h"
#include "platform/scene/Handle.h"
#include "platform/scene/SceneRuntime.h"
#include "rounds/PlayManager.h"
#include "ui/HeadlessScreens.h"
#include "ui/RoundTexts.h"

namespace gs::test {

// A play scene on a manual clock of 1/16 s frames with a play manager, robot
// models for the robots of a board and the cards of a fixed program.
class RoundFixture {
public:
    static constexpr float FRAME = 1.0f / 16.0f;

    RoundFixture();
    ~RoundFixture();

    // Gives every robot of the board a model under "Pawns", standing on its pose.
    void AddModels(Board& board);
    // A deckless card of the kind ("Forward", "RTurn", ...), kept by the fixture.
    Instruction* Card(const std::string& name);
    // A program of one register per entry: each entry lists (uid, card name) pairs.
    PlayManager::Program Program(
        const std::vector<std::vector<std::pair<std::string, std::string>>>& registers);
    // Runs WaitForMove with the usual round switches (no shopping) to its end;
    // returns the frames it took (or -1 after `limit` frames).
    int RunRound(const PlayManager::Program& program, Board& board, int nInstructions = -1,
                 int limit = 100000);
    // Starts WaitForMove and returns its handle without running frames.
    RoutineHandle StartRound(const PlayManager::Program& program, Board& board, int nInstructions = -1);
    // Runs frames until `routine` ends; the frames taken, or -1 after `limit`.
    int RunUntilDone(const RoutineHandle& routine, int limit = 100000);

    ManualClock clock{FRAME};
    ScopedClock scopedClock{clock};
    SceneRuntime runtime;
    PlayManager* playManager = nullptr;
    // The shot record handed to WaitForMove (none by default).
    RecordPlayer* recordPlayer = nullptr;
    SceneObject* pawns = nullptr;

private:
    std::vector<std::unique_ptr<Instruction>> cards;
    int savedStartLife;
    Settings::AnimationSpeed savedSpeed;
};

// Hands a game record with the player timer switched on or off and the
// seconds of a choice to the game manager while it lives.
class ScopedPlayerTimer {
public:
    ScopedPlayerTimer(bool usePlayerTimer, int playerActionTime);
    ~ScopedPlayerTimer();

private:
    CommonGameData data;
    CommonGameData* saved;
};

// A screen on which a person makes the choices of a round: the play manager
// shows the round on it while it lives; it answers each overlay `chooseAfter`
// seconds of real time after it opened with the choice set for it (none: the
// person never chooses), and notes what the round showed on it.
class ChoiceDisplay : public HeadlessScreens {
public:
    explicit ChoiceDisplay(PlayManager& manager);
    ~ChoiceDisplay() override;

    // --- What the person does ---
    bool canChoose = true;
    double chooseAfter = 0;
    // The weapon name fired by each shooter's uid.
    std::map<std::string, std::string> weapons;
    // The pose picked on the respawn overlay.
    std::optional<SpawnPlanner::SpawnPose> spawn;
    // The offered item bought, by its index in the offer; -1 leaves the
    // window without buying; none leaves it open.
    std::optional<int> purchase;

    // --- What the round showed ---
    std::vector<std::string> clockSymbols;
    std::vector<int> clockValues;
    int clocksClosed = 0;
    // The texts of the notices, messages and waiting displays, as the game words them.
    std::vector<std::string> notices;
    std::vector<std::string> messages;
    std::vector<std::string> waitingTexts;
    // Name label changes: the player's name, or "" when emptied.
    std::vector<std::string> names;
    // Each info symbol as "uid symbol seconds".
    std::vector<std::string> infoSymbols;
    // Shooters whose indicators were shown and cleared, in order.
    std::vector<std::string> targetsShown;
    std::vector<std::string> targetsCleared;
    std::vector<std::vector<Vector>> spawnOffers;
    std::vector<size_t> shopOffers;
    int shopsClosed = 0;

    bool CanChoose() const override { return canChoose; }
    void OpenClock(const std::string& symbol) override;
    void SetClock(int seconds) override { clockValues.push_back(seconds); }
    void AbortClock() override { ++clocksClosed; }
    Routine WaitForPlayerNotifier(const RoundEvent& event) override;
    void ShowMessage(const RoundEvent& event) override { messages.push_back(RoundTexts::Of(event)); }
    void StartWaitingDisplay(const RoundEvent& event) override {
        waitingTexts.push_back(RoundTexts::Of(event));
    }
    void SetMainPlayerName(const Player* player) override;
    Routine DisplayInfoSymbol(const Pawn& pawn, const std::string& symbol, float time,
                              uint32_t color) override;
    void ShowTargets(const Pawn& shooter, const WeaponPlanner::Targets& targets, uint32_t color) override;
    const Weapon* SelectedWeapon(const Pawn& shooter) const override;
    void ClearTargets(const Pawn& shooter) override;
    void StartSpawnSelection(const std::vector<Vector>& candidates) override;
    std::optional<SpawnPlanner::SpawnPose> SelectedSpawn() const override;
    void AbortSpawnSelection() override { spawnOpen = false; }
    void StartShopping(const std::vector<std::shared_ptr<Equipment>>& items, Player& player,
                       int shopIndex) override;
    bool ShoppingInProgress() const override;
    void ExitShopping() override;

private:
    // True once the overlay opened at `since` has been up for chooseAfter seconds.
    bool Due(double since) const;

    Handle<PlayManager> manager;

    std::map<std::string, std::pair<double, WeaponPlanner::Targets>> shownTargets;
    bool spawnOpen = false;
    double spawnSince = 0;
    // Polling the window lets the person act on it.
    mutable bool shopOpen = false;
    double shopSince = 0;
    std::vector<std::shared_ptr<Equipment>> offer;
    Player* buyer = nullptr;
};

// A screen nobody chooses on that keeps the cards last shown in its register
// slots and reports them, as a person's screen does; a new start step or a new
// dealing empties them.
class SlotDisplay : public HeadlessScreens {
public:
    void StartNewRound(bool, std::function<void(int)>) override { slots.clear(); }
    void StartDrawInstructionSequence(const Player&) override { slots.clear(); }
    void DisplayInstructions(const std::vector<Instruction*>& instructions) override { slots = instructions; }
    std::vector<Instruction*> GetCardsInRegister() const override { return slots; }
    // Lays a Repair card in every register slot, as Power down does.
    void PowerDown();

    std::vector<Instruction*> slots;

private:
    std::vector<std::unique_ptr<Instruction>> repairs;
};

// The state of every robot of a board in one text: uid, pose, life, alive,
// checkpoints and kills, in the order of all robots.
std::string RobotStates(const Board& board);

}  // namespace gs::test
