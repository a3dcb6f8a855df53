#pragma once

namespace gs {

class SceneRuntime;

// Gives the board's templates their physics and the scenery its behaviour:
// box colliders fitted to every drawn part of the tiles, walls, frame, flag
// poles, antenna and decoration; a kinematic body on the robot models (tagged
// "Pawn"); belt triggers that carry props, the turning collider of the gears,
// the pit and void triggers that let robots fall, the board's off-board
// trigger; the loose props (cardboard boxes, barrels, canisters, windows) on
// the "Boxes" and "Windows" layers with their bodies and kinds; and the
// swinging and flickering lamps.
class SceneryTemplates {
public:
    // A flat part's collider is this thick.
    static constexpr float THIN = 0.01f;
    // A gear turns this many degrees per second.
    static constexpr float GEAR_SPEED = 45.0f;
    // A robot model's mass, which the push of a fall moves by a unit or so per second.
    static constexpr float ROBOT_MASS = 40.0f;

    // Called by BoardTemplates::Register once the board's templates are there.
    static void Register(SceneRuntime& runtime);
};

}  // namespace gs
