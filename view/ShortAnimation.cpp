/*
 * Guards an animation against overlapping runs and builds layer masks by name. AnimateGraphics
 * wraps the overridable AnimateGraphics_local with the running flag.
 */
#include "view/ShortAnimation.h"

#include "platform/physics/LayerMask.h"
#include "platform/scene/Handle.h"

namespace gs {

Routine ShortAnimation::AnimateGraphics() {
    if (animationIsRunning) co_return;
    animationIsRunning = true;
    // The object may be destroyed while its animation waits: only touch it again
    // while the handle says it is there.
    Handle<ShortAnimation> self(this);
    co_await AnimateGraphics_local();
    // The handle is a local of the routine, so it can still be asked after the object has gone.
    if (ShortAnimation* alive = self.Get()) alive->animationIsRunning = false;
}

Routine ShortAnimation::AnimateGraphics_local() {
    co_await NextFrame();
}

void BoardLayers::Name() {
    // The static's initialiser runs on the first call only.
    static const bool named = [] {
        LayerMask::SetName(DEFAULT, "Default");
        LayerMask::SetName(IGNORE_RAYCAST, "Ignore Raycast");
        LayerMask::SetName(BOXES, "Boxes");
        LayerMask::SetName(WINDOWS, "Windows");
        LayerMask::SetName(PAWN_INFO, "PawnInfo");
        LayerMask::SetName(ROBOT_SCREENSHOT, "RobotScreenshot");
        return true;
    }();
    (void)named;
}

uint32_t BoardLayers::Mask(std::initializer_list<std::string_view> names) {
    // Names must be set before GetMask looks them up.
    Name();
    return LayerMask::GetMask(names);
}

uint32_t ShortAnimation::ShootingMask() {
    // Layers 2 and 8 give 0x104, so the complement also keeps unnamed layers.
    return ~BoardLayers::Mask({"Boxes", "Ignore Raycast"});
}

}  // namespace gs
