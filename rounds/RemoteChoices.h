#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/PlayerPlanners.h"
#include "model/Vector.h"

namespace gs {

class Consumable;
class Instruction;
class Pawn;
class PlayerHolster;
class Weapon;

// The checks a round runs on the choices of a remote player before it uses
// them. A remote record is untrusted: a choice that does not fit the robot or
// the board is refused with a log line and the caller treats it exactly as a
// choice that never arrived (a program of Dummy cards, no consumable, no shot,
// a pose of its own).
namespace RemoteChoices {

// The cards of a program sent as card names ("Forward2"), one per register.
// A program with an unknown name, or with fewer or more cards than
// `registers`, is refused: then every register holds a Dummy card.
std::vector<std::unique_ptr<Instruction>> CheckProgram(std::string_view playerName,
                                                       const std::vector<std::string>& cardNames,
                                                       int registers);

// The robot's consumables that a record names ("Toolkit" for the class
// "Consumable_Toolkit"), in record order, each held item at most once. None
// when any name is not a consumable the robot holds: the record is refused.
std::vector<const Consumable*> CheckConsumables(const Pawn& pawn, const std::vector<std::string>& names);

// Removes the first item of the class from the holster; false when it holds none.
bool RemoveByClassName(PlayerHolster& holster, std::string_view className);

// The robot's weapon of that name, or null (logged) when the robot holds no such weapon.
const Weapon* CheckWeapon(const Pawn& pawn, std::string_view weaponName);

// The pose sent for a destroyed robot when its tile is one of the candidates
// and its heading one of the four directions; none (logged) otherwise.
std::optional<SpawnPlanner::SpawnPose> CheckRespawn(const Pawn& pawn, const std::vector<Vector>& candidates,
                                                    Vector position, Vector heading);

}  // namespace RemoteChoices

}  // namespace gs
