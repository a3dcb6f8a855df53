/*
 * Chooses a weapon by trial shots. SelectWeapon scores every weapon listed under every target,
 * CalculateWeaponScore fires it on a copy of the board, and CalculatePawnStatusScore rates each
 * playing robot afterwards. The real board is never fired on here.
 */
#include "ai/WeaponAi.h"

#include <algorithm>
#include <charconv>

#include "model/Board.h"
#include "model/Equipment.h"
#include "model/Pawn.h"
#include "platform/core/Log.h"

namespace gs {

namespace {

// The shortest text that reads back as the same float.
std::string FloatText(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the text's end comes from result.ptr.
    return std::string(buffer, result.ptr);
}

}  // namespace

WeaponAi::WeaponAi(std::string name, std::string uid) : name(std::move(name)), uid(std::move(uid)) {}

const Weapon* WeaponAi::SelectWeapon(const Pawn& shooter, const Targets& targets, const Board& board) {
    const Weapon* best = nullptr;
    // Equals the score given when the shooter is missing from the copy; as the comparison is
    // strict, such a weapon is never chosen.
    float bestScore = -1000.0f;
    for (const auto& [target, weapons] : targets) {
        if (target == nullptr) continue;
        for (const Weapon* weapon : weapons) {
            if (weapon == nullptr) continue;
            float score = CalculateWeaponScore(shooter, *target, *weapon, board);
            Log::Info("WeaponAi " + name + ": " + weapon->name + ", score = " + FloatText(score));
            if (score > bestScore) {
                bestScore = score;
                best = weapon;
            }
        }
    }
    return best;
}

float WeaponAi::CalculateWeaponScore(const Pawn& shooter, const Pawn& /*target*/, const Weapon& weapon,
                                     const Board& board) const {
    // The weapon hits whatever lies along its own line; the target only told us it reaches one.
    Board copy = board.Copy();
    Pawn* shooterCopy = copy.GetPawn(shooter.uid);
    if (shooterCopy == nullptr) return -1000.0f;
    weapon.Shoot(copy, *shooterCopy, false);
    float score = 0.0f;
    for (const Pawn* pawn : copy.playingPawns()) {
        float status = CalculatePawnStatusScore(copy, *pawn);
        score += pawn->uid == shooter.uid ? -status : status;
    }
    return score;
}

float WeaponAi::CalculatePawnStatusScore(const Board& board, const Pawn& pawn) {
    if (!pawn.IsAlive()) return 100.0f;
    int life = pawn.life;
    // Above 5 lives each life lost adds 1 point, from 5 down it adds 5: life 9 gives 0, life 5
    // gives 4, life 3 gives 14. Life 1 with a belt risk of 1 gives 24 + 50 = 74, still below the
    // 100 of a destroyed robot.
    return static_cast<float>(29 - life - 4 * std::min(life, 5)) +
           50.0f * CalculateDeathByBeltRisk(board, pawn);
}

}  // namespace gs
