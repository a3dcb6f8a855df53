/*
 * Keeps a robot's life, position and score counters as the game damages, heals and moves it.
 * Damage passes through the holster's shields before it reaches life, and a death records its
 * order in destroyedIndex, which a full recovery sets back to -1. Start life comes from the
 * settings in use at each call, so it is both the first value and the cap for healing.
 */
#include "model/Pawn.h"

#include <algorithm>
#include <limits>

#include "model/Device_Anchor.h"
#include "model/GameSettings.h"
#include "platform/core/Log.h"

namespace gs {

namespace {
int StartLife() {
    return GameSettings::Get().startLife;
}
}  // namespace

Pawn::Pawn(std::string name, std::string uid, Vector position, Vector orientation)
    : Shooter(std::move(uid), std::move(name), position, orientation),
      positionTrail(std::make_shared<std::vector<Vector>>()),
      life(StartLife()),
      startPosition(position),
      startOrientation(orientation),
      homePosition(position),
      homeOrientation(orientation) {
    // The home fields are already set by the initialisers; this call puts the robot there and
    // clears its destroyed state.
    MoveToHome(position, orientation);
}

// Starts from the start position, not the current home, and carries over no damage, visits or
// counters.
Pawn Pawn::Fresh(const Pawn& pawn) {
    return Pawn(pawn.name, pawn.uid, pawn.startPosition, pawn.startOrientation);
}

bool Pawn::IsMoveable() const {
    return !holster.Has<Device_Anchor>();
}

const Weapon* Pawn::GetWeapon() const {
    return holster.GetFirst<Weapon>();
}

// Gives -1 for an index with no visited checkpoint. NextCptIndex() must not exceed the size of
// visitedCheckpoints.
int Pawn::CptVisitedOrder(int index) const {
    if (index < 0 || index >= NextCptIndex()) return -1;
    return visitedCheckpoints[static_cast<size_t>(index)];
}

// Counts the entries with order 0: {0, 2, 0} gives 2.
int Pawn::FirstToCptCount() const {
    return static_cast<int>(std::count(visitedCheckpoints.begin(), visitedCheckpoints.end(), 0));
}

bool Pawn::IsShopVisited(int id) const {
    return std::find(visitedShops.begin(), visitedShops.end(), id) != visitedShops.end();
}

void Pawn::Freeze(int order) {
    frozen = true;
    frozenIndex = order;
}

void Pawn::PowerDown() {
    isPoweredDown = true;
    RecoverFullHealth();
}

void Pawn::TakeDamage(int damage, int nextDestroyedIndex) {
    const int lifeBefore = life;
    // Counts the full damage, including the part that shields absorb.
    damageTaken += damage;
    const int shields = holster.TakeShieldPoints();
    // With damage 5, shields 3 and life 4, the excess is 2, no shield points go back and life
    // becomes 2. With damage 2, the excess is 0 and one shield point is returned.
    const int excess = std::max(damage - shields, 0);
    holster.ReturnShieldPoints(std::max(shields - damage, 0));
    life = std::max(lifeBefore - excess, 0);
    // Only the hit that takes life from above zero to zero counts as a death; later hits on a
    // destroyed robot do not count again.
    if (lifeBefore - excess <= 0 && lifeBefore > 0) {
        destroyedIndex = nextDestroyedIndex;
        ++deaths;
    }
}

void Pawn::GiveDamage(int damage, Pawn& victim, int nextDestroyedIndex) {
    damageGiven += damage;
    victim.TakeDamage(damage, nextDestroyedIndex);
    // Checked after the damage, so the hit that destroys the victim earns the kill.
    if (!victim.inGame || victim.life <= 0) AddKill();
}

void Pawn::Die(int nextDestroyedIndex) {
    if (!IsAlive()) return;
    life = 0;
    destroyedIndex = nextDestroyedIndex;
    ++deaths;
}

// Unlike Die, this neither checks nor changes life, so each call adds a death.
void Pawn::ResolveDeath(int nextDestroyedIndex) {
    destroyedIndex = nextDestroyedIndex;
    ++deaths;
}

void Pawn::RecoverFullHealth() {
    life = StartLife();
    destroyedIndex = -1;
}

void Pawn::RecoverHealth(int health) {
    if (!IsAlive()) {
        Log::Warning("Pawn: Trying to revive pawn illegaly");
        return;
    }
    // Healing stops at start life: with a start life of 10, life 8 plus 5 gives 10.
    life = std::min(life + health, StartLife());
}

void Pawn::MoveToHome(Vector spawnPosition, std::optional<Vector> spawnOrientation) {
    position = spawnPosition;
    orientation = spawnOrientation.value_or(homeOrientation);
    // A placement is not a step, so it leaves no previous position and adds nothing to
    // traversedTiles.
    previousPosition.reset();
    RecoverFullHealth();
}

void Pawn::UpdatePositionTo(Vector newPosition) {
    previousPosition = position;
    // Must run before position is overwritten. A move of two tiles along one axis and one along
    // the other adds 3.
    traversedTiles += (newPosition - position).ManhattanDistance();
    position = newPosition;
}

void Pawn::AddTime(float time) {
    // Not a number, and less than a second, adds nothing; the sum stops at the largest int.
    if (!(time >= 1.0f)) return;
    constexpr int largest = std::numeric_limits<int>::max();
    const double room = static_cast<double>(largest) - timeUsed;
    // Fractions are dropped, so 2.9 adds 2. The comparison with `room` prevents overflow of the
    // sum, and the second one keeps the cast within int even if timeUsed is negative.
    timeUsed = time >= room || time >= 2147483648.0f ? largest : timeUsed + static_cast<int>(time);
}

void Pawn::PrintStatus() const {
    Log::Info("Pawn: " + name + "\nlife = " + std::to_string(life) + "\nisPoweredDown = " +
              (isPoweredDown ? "True" : "False") + "\nisAlive = " + (IsAlive() ? "True" : "False") +
              "\ninShoppingQueue = " + std::to_string(inShoopingQueue) +
              "\nvisitedShops = " + std::to_string(visitedShops.size()) +
              "\nvisitedCheckpoints = " + std::to_string(visitedCheckpoints.size()));
}

}  // namespace gs
