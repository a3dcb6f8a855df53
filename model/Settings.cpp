/*
 * Looks up fixed animation durations by speed.
 */
#include "model/Settings.h"

namespace gs {

Settings::AnimationTimes Settings::GetAnimationTimes(AnimationSpeed speed) {
    switch (speed) {
        case AnimationSpeed::NORMAL:
            return {1.0f, 0.5f, 0.5f};
        case AnimationSpeed::FAST:
            return {0.5f, 0.25f, 0.25f};
        // OFF ends here, as does a value outside the enumeration.
        default:
            return {0.0f, 0.0f, 0.0f};
    }
}

}  // namespace gs
