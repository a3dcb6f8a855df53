#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/Vector.h"
#include "platform/core/OrderedMap.h"

namespace gs {

class Board;
class Instruction;
class Pawn;
class Tile;
class Weapon;

// The move planner a player asks for its program: the computer players' search
// and the auto-play of a person. The computer opponents implement it above the
// model; the player sees only these operations.
class MovePlanner {
public:
    // One candidate program of the last calculation, as the player logs it.
    struct Score {
        // The tile the program ends on; candidates are grouped by it.
        const Tile* tile = nullptr;
        // The text form of the end position.
        std::string position;
        float total = 0;
        float direction = 0;
        float distance = 0;
        float life = 0;
        float pushEnemy = 0;
        float shop = 0;
        float checkpoint = 0;
        float deathByBelt = 0;
        float closeEnemies = 0;
    };

    virtual ~MovePlanner() = default;

    // One calculation for the hand and the locked cards (in register order).
    // May run on a worker thread; the planner takes its own copy of the board
    // at the start and reads the two lists while the main thread leaves them alone.
    virtual void Start(const Board& board, const std::vector<Instruction*>& cards,
                       const std::vector<Instruction*>& lockedCards) = 0;
    // The chosen program, or none before the first calculation. Cards the
    // planner made itself (Repair, Dummy) need stay valid only until its next Start.
    virtual std::optional<std::vector<Instruction*>> GetCardsInRegister() const = 0;
    // The cards the planner would keep in the cache, or none.
    virtual std::optional<std::vector<Instruction*>> GetCardsInCache() const = 0;
    // The scores of the candidates tried in the last calculation, in the order
    // they were tried; none when the planner kept none.
    virtual std::optional<std::vector<Score>> GetScores() const = 0;
};

// The weapon planner: which of a robot's weapons to fire.
class WeaponPlanner {
public:
    // Each robot that can be hit, in the order found, with the shooter's weapons that reach it.
    using Targets = OrderedMap<Pawn*, std::vector<const Weapon*>>;

    virtual ~WeaponPlanner() = default;

    // The weapon to fire among the targets, or nullptr for none.
    virtual const Weapon* SelectWeapon(const Pawn& shooter, const Targets& targets, const Board& board) = 0;
};

// The respawn planner: where and facing which way a destroyed robot comes back.
class SpawnPlanner {
public:
    // A respawn pose and what it costs.
    struct SpawnPose {
        Vector orientation;
        Vector position;
        float cost = 0;
    };

    virtual ~SpawnPlanner() = default;

    // The cheapest pose among the candidate positions (which must not be empty)
    // on the board where the robot is to be placed.
    virtual SpawnPose SelectSpawnPoint(const Board& localBoard,
                                       const std::vector<Vector>& spawnCandidates) = 0;
    // The cost of the robot's present pose on that board.
    virtual float CalculateCost(const Board& localBoard, const Pawn& pawn) = 0;
};

// Makes the three planners of a player. The computer opponents install their
// factory at start-up; with none installed, players have no planners.
class PlannerFactory {
public:
    virtual ~PlannerFactory() = default;

    // A new move planner for the player of that name and uid.
    virtual std::unique_ptr<MovePlanner> CreateMovePlanner(const std::string& name,
                                                           const std::string& uid) = 0;
    // A new weapon planner for that player.
    virtual std::unique_ptr<WeaponPlanner> CreateWeaponPlanner(const std::string& name,
                                                               const std::string& uid) = 0;
    // A new respawn planner for that player.
    virtual std::unique_ptr<SpawnPlanner> CreateSpawnPlanner(const std::string& name,
                                                             const std::string& uid) = 0;

    // Makes `factory` the one players are created with; nullptr removes it.
    // The factory is not owned and must outlive its installation.
    static void Install(PlannerFactory* factory);
    // The installed factory, or nullptr.
    static PlannerFactory* Installed();
};

}  // namespace gs
