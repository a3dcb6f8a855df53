#pragma once

#include "platform/scene/Component.h"

namespace gs {

// Marks a muzzle of a robot or wall model from which forward-firing shots
// start; its position and rotation are the start pose of the shot.
class ShotForwardStartLocation : public CopyableComponent<ShotForwardStartLocation> {};

// Marks a muzzle from which backward-firing shots start.
class ShotBackStartLocation : public CopyableComponent<ShotBackStartLocation> {};

}  // namespace gs
