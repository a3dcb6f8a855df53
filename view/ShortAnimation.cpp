#include "view/ShortAnimation.h"

#include "platform/scene/Handle.h"

namespace gs {

Routine ShortAnimation::AnimateGraphics() {
    if (animationIsRunning) co_return;
    animationIsRunning = true;
    // The object may be destroyed while its animation waits: only touch it again
    // while the handle says it is there.
    Handle<ShortAnimation> self(this);
    co_await AnimateGraphics_local();
    if (ShortAnimation* alive = self.Get()) alive->animationIsRunning = false;
}

Routine ShortAnimation::AnimateGraphics_local() {
    co_await NextFrame();
}

uint32_t ShortAnimation::ShootingMask() {
    return ~((uint32_t{1} << BoardLayers::BOXES) | (uint32_t{1} << BoardLayers::IGNORE_RAYCAST));
}

}  // namespace gs
