#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace gs {

// The layers of the board scenes that the shots, the physics and the pointer
// look at, by number and by the names that masks are made from ("Boxes",
// "Windows", "Ignore Raycast", "PawnInfo", "RobotScreenshot", "Default").
struct BoardLayers {
    static constexpr int DEFAULT = 0;
    // Objects that must never stop a shot or a ray.
    static constexpr int IGNORE_RAYCAST = 2;
    // Scenery props that shots pass through and explosions push about.
    static constexpr int BOXES = 8;
    // Window panes of the scenery, pushed about like props.
    static constexpr int WINDOWS = 9;
    // The robots' floating badges: interface that does not stop a board gesture.
    static constexpr int PAWN_INFO = 10;
    // A robot model while its portrait is rendered.
    static constexpr int ROBOT_SCREENSHOT = 11;

    // Gives the layers their names (once; later calls do nothing).
    static void Name();
    // The mask of the named layers, named first.
    static uint32_t Mask(std::initializer_list<std::string_view> names);
};

// The base of every animated board object: a robot moving, dissolving or
// materialising, a shot, the antenna pointing, a pusher pushing. The round
// engine and the guided play collect these objects after a rule has changed
// the board, start their AnimateGraphics routines and poll AnimationIsRunning
// once a frame until none of them runs.
//
// AnimateGraphics runs on the scheduler of whoever starts or awaits it, not on
// the animated object, so it goes on when the object deactivates itself; an
// animation may destroy its own object as its last step.
class ShortAnimation : public CopyableComponent<ShortAnimation> {
public:
    ShortAnimation() = default;
    // Copies the settings of an animation; the copy is not running.
    ShortAnimation(const ShortAnimation& other) : CopyableComponent(other) {}

    // Runs the object's animation once; a start while it already runs ends at once
    // and changes nothing. The running flag is raised in the frame of the start.
    Routine AnimateGraphics();
    // True for exactly the duration of one run of AnimateGraphics.
    bool AnimationIsRunning() const { return animationIsRunning; }

    // The layer mask of every layer but "Boxes" and "Ignore Raycast", for shot rays.
    static uint32_t ShootingMask();

protected:
    // The object's own animation; the base waits one frame and ends.
    virtual Routine AnimateGraphics_local();

private:
    bool animationIsRunning = false;
};

}  // namespace gs
