#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "rounds/Chooser.h"

namespace gs {

// The choices of the players of scripted play. A script may decide a robot's
// next choices before a register runs: the weapon it fires (by class name, or
// none to hold fire), its respawn pose and the workshop item it buys (by its
// place in the offer, or none to buy nothing). Each answer is used once. A
// choice the script has not answered is made the way the player's kind
// makes it (the chooser the play manager would give that player otherwise).
class ScriptedChooser : public Chooser {
public:
    // The chooser of a player's kind, for the choices no script answered.
    using Fallback = std::function<Chooser&(const Player&)>;

    explicit ScriptedChooser(Fallback fallback);

    // The next weapon of the robot with `uid`: a weapon class it holds, or none to hold fire.
    void SetWeapon(const std::string& uid, std::optional<std::string> weaponClassName);
    // The next respawn pose of the robot.
    void SetSpawn(const std::string& uid, SpawnPlanner::SpawnPose pose);
    // The next purchase of the robot: its place in the offer, or none to buy nothing.
    void SetItem(const std::string& uid, std::optional<int> offerIndex);
    // Forgets every answer not used yet.
    void Clear();

    Routine ChooseWeapon(WeaponChoice& choice) override;
    Routine ChooseSpawn(SpawnChoice& choice) override;
    Routine ChooseItem(ItemChoice& choice) override;

private:
    Fallback fallback;
    std::map<std::string, std::optional<std::string>> weapons;
    std::map<std::string, SpawnPlanner::SpawnPose> spawns;
    std::map<std::string, std::optional<int>> items;
};

}  // namespace gs
