#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/PlayerHolster.h"
#include "model/RotationMatrix.h"
#include "model/Shooter.h"
#include "model/Vector.h"
#include "platform/scene/Handle.h"

namespace gs {

class PawnGraphics;
class PawnInfo;

// One robot: a plain data object holding its pose, life, destroyed and
// finished state, power-down flag, progress over checkpoints and workshops,
// match statistics and its equipment. It has no loop of its own: the board
// rules, the cards, the weapons and the play managers change it, and the
// computer players run the same operations on copies. A robot is identified
// everywhere by its `uid`, which equals its player's uid.
//
// A robot standing on a board changes its position only through that board's
// operations, which keep the board's robot map in step.
//
// Copying (Copy, or the copy constructor) gives an independent robot with its
// own lists and holster; it refers to the same view objects and the same
// position trail as the source, which board copies never write. Board copies
// (the computer players' boards) drop the view links, so no planner holds on to
// a scene object, and a link reads as empty once its scene object is gone.
class Pawn : public Shooter {
public:
    // The longest position trail the board keeps.
    static constexpr size_t kMaxTrail = 2048;

    // A new robot at full life on its start pose, which is also its home pose.
    Pawn(std::string name, std::string uid, Vector position, Vector orientation);
    // A fresh robot with another robot's name, uid and start pose.
    static Pawn Fresh(const Pawn& pawn);

    Pawn(const Pawn&) = default;
    Pawn& operator=(const Pawn&) = default;
    Pawn(Pawn&&) = default;
    Pawn& operator=(Pawn&&) = default;

    // A copy for simulation and saving.
    Pawn Copy() const { return *this; }

    // Queries.
    bool IsAlive() const { return inGame && life > 0; }
    // False while the holster holds an anchor: nothing can push the robot.
    bool IsMoveable() const;
    // The first weapon in holster order, or nullptr.
    const Weapon* GetWeapon() const override;
    // The number of checkpoints reached, which is the index of the next one.
    int NextCptIndex() const { return static_cast<int>(visitedCheckpoints.size()); }
    int NumberOfVisitedCheckpoints() const { return NextCptIndex(); }
    bool IsCptVisited(int index) const { return index < NextCptIndex(); }
    // The arrival order at checkpoint `index`, or -1 when it has not been reached.
    int CptVisitedOrder(int index) const;
    // The number of checkpoints this robot reached first.
    int FirstToCptCount() const;
    bool IsShopVisited(int id) const;

    // Changes.
    // Takes the robot out of the game (finished or removed).
    void RemoveFromGame() { inGame = false; }
    void Freeze(int order);
    // Powers down for the round, which repairs the robot fully.
    void PowerDown();
    void PowerUp() { isPoweredDown = false; }
    // A hit: shields absorb what they can, from the last towards the first, and
    // life takes the rest; the robot's destruction is recorded once.
    void TakeDamage(int damage, int nextDestroyedIndex) override;
    // This robot hits `victim`; a kill counts when the victim is out afterwards.
    void GiveDamage(int damage, Pawn& victim, int nextDestroyedIndex) override;
    void AddKill() override { ++kills; }
    // Destroyed by a fall: life 0 and the destruction recorded; only while alive.
    void Die(int nextDestroyedIndex);
    // Records a destruction without touching life.
    void ResolveDeath(int nextDestroyedIndex);
    void RecoverFullHealth();
    // Regains `health` points up to the start life; logs and does nothing when not alive.
    void RecoverHealth(int health);
    // Puts the robot on its spawn pose at full life; no orientation means the home heading.
    void MoveToHome(Vector spawnPosition, std::optional<Vector> spawnOrientation);
    // Records the previous position and the distance travelled.
    void UpdatePositionTo(Vector newPosition);
    void UpdateOrientationTo(Vector newOrientation) { orientation = newOrientation; }
    void TurnRight() { orientation = orientation.TurnRight(); }
    void TurnLeft() { orientation = orientation.TurnLeft(); }
    void UTurn() { orientation = -orientation; }
    void Turn(const RotationMatrix& rotation) { orientation = rotation * orientation; }
    void SetHomePosition(Vector position) { homePosition = position; }
    void SetCptVisited(int order) { visitedCheckpoints.push_back(order); }
    void SetShopVisited(int id) { visitedShops.push_back(id); }
    // Adds whole seconds of programming time (cut towards zero); the total
    // stops at the largest int instead of overflowing.
    void AddTime(float time);
    // Logs the robot's state.
    void PrintStatus() const;

    // The view objects of the robot; not stored, never touched by the model.
    Handle<PawnGraphics> graphics;
    Handle<PawnInfo> info;
    // Every position at which the live board placed the robot, oldest first;
    // the board keeps at most kMaxTrail of them (see Board::SetPawn).
    std::shared_ptr<std::vector<Vector>> positionTrail;
    PlayerHolster holster;
    int life = 0;
    bool inGame = true;
    bool frozen = false;
    int frozenIndex = -1;
    // Destruction stamp of the latest destruction; -1 since the last full repair.
    int destroyedIndex = -1;
    std::optional<Vector> previousPosition;
    Vector startPosition;
    Vector startOrientation;
    Vector homePosition;
    Vector homeOrientation;
    bool isPoweredDown = false;
    int inShoopingQueue = 0;
    int damageTaken = 0;
    int damageGiven = 0;
    int traversedTiles = 0;
    int kills = 0;
    int deaths = 0;
    int timeUsed = 0;
    // Entry i: the arrival order at checkpoint i (0 for the first robot there).
    std::vector<int> visitedCheckpoints;
    // Ids of the workshops visited, in visiting order.
    std::vector<int> visitedShops;
};

}  // namespace gs
