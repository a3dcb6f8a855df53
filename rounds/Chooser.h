#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "model/PlayerPlanners.h"
#include "model/Vector.h"
#include "platform/scene/Routine.h"

namespace gs {

class Board;
class Equipment;
class Pawn;
class Player;
class Weapon;

// How the choices of one kind of player are made while registers execute: by
// a computer player's planners, by a person on this device's screen, by a
// remote player on its own device, and by a script in guided play. The play
// manager gives every player the chooser of its kind (PlayManager::ChooserOf).
// Each step asks the chooser of every player concerned in turn, then waits
// for the remote players (the remote chooser's exchange, which also sends this
// device's choices), then applies the choices. A chooser writes its choice
// into the request; a choice left empty takes the step's default.
//
// The round's programs are not asked player by player, since the kinds
// program at different moments: the computer players search on the play
// manager's workers from the start of the round, the people at the device
// program in turn (ScreenChooser), and the remote programs come with the
// exchange (RemoteChooser). Main thread only.
class Chooser {
public:
    // A shooter's weapon, one of those that reach a target.
    struct WeaponChoice {
        Pawn& pawn;
        Player& player;
        Board& board;
        // The shooter's targets, each with the weapons that hit it.
        WeaponPlanner::Targets targets;
        // Seconds left of the step's time to choose, shared by its requests:
        // a timed choice on the screen lowers it, the online wait adds to it.
        int& secondsLeft;
        // The weapon fired; none fires nothing.
        const Weapon* weapon = nullptr;
        // The choice arrives with the online exchange.
        bool pending = false;
    };
    // The pose of a destroyed robot on one of the free tiles nearest its home.
    struct SpawnChoice {
        Pawn& pawn;
        Player& player;
        Board& board;
        std::vector<Vector> candidates;
        int& secondsLeft;
        // The chosen pose; none takes a random one.
        std::optional<SpawnPlanner::SpawnPose> pose = std::nullopt;
        bool pending = false;
    };
    // The purchase of a robot at a workshop: the chooser hands it to
    // Player::Shopping (or nothing; a full holster buys nothing).
    struct ItemChoice {
        Pawn& pawn;
        Player& player;
        // The workshop's offer and the workshop's index.
        std::vector<std::shared_ptr<Equipment>> offer;
        int shopIndex = -1;
        // The player's holster has room for another item.
        bool hasRoom = true;
        int& secondsLeft;
        // The items the player held before its purchase: those after them are bought.
        int ownedBefore = 0;
        bool pending = false;
    };

    virtual ~Chooser() = default;

    // Chooses the shooter's weapon.
    virtual Routine ChooseWeapon(WeaponChoice& choice) = 0;
    // Chooses the destroyed robot's pose.
    virtual Routine ChooseSpawn(SpawnChoice& choice) = 0;
    // Buys at the workshop, or leaves without buying.
    virtual Routine ChooseItem(ItemChoice& choice) = 0;
};

}  // namespace gs
