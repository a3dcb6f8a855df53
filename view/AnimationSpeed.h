#pragma once

#include "model/Settings.h"

namespace gs {

// The animation speed of the round being executed, as the board animations
// read it when they start. The play manager publishes its play speed here
// whenever it changes; outside a game it is NORMAL. Main thread only.
class AnimationSpeed {
public:
    // The speed in use.
    static Settings::AnimationSpeed Current();
    // Makes `speed` the speed in use.
    static void Set(Settings::AnimationSpeed speed);
    // The move, rotation and minimum times of the speed in use.
    static Settings::AnimationTimes Times() { return Settings::GetAnimationTimes(Current()); }
};

}  // namespace gs
