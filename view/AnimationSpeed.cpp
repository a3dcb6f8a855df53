/*
 * Keeps the speed in one file-local variable, NORMAL until Set replaces it for later Current
 * calls.
 */
#include "view/AnimationSpeed.h"

namespace gs {

namespace {
Settings::AnimationSpeed currentSpeed = Settings::AnimationSpeed::NORMAL;
}

Settings::AnimationSpeed AnimationSpeed::Current() {
    return currentSpeed;
}

void AnimationSpeed::Set(Settings::AnimationSpeed speed) {
    currentSpeed = speed;
}

}  // namespace gs
