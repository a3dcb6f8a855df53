#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "platform/scene/Handle.h"
#include "view/ShortAnimation.h"

namespace gs {

class RigidBody;

// The pressor and tractor beam shot: its beam lines (children of the shot)
// reach from the muzzle to the first thing the ray meets and show for
// `rayTime`, whatever the animation speed, with the beam sound looping; then
// the shot removes itself. Meanwhile the loose props in a 4 x 4 x 4 box round
// the point it meets are pushed away from the shooter (`push`, the pressor
// beam) or pulled towards it (the tractor beam), at every physics step.
// Moving the robot it aims at is the board rules' business.
class MagneticRay : public CopyableComponent<MagneticRay, ShortAnimation> {
public:
    MagneticRay() = default;
    MagneticRay(const MagneticRay& other);

    float rayTime = 1.0f;
    float power = 1.0f;
    bool push = true;
    // Raised while the beam pushes or pulls `bodys` by `force`.
    bool applyForce = false;
    std::vector<Handle<RigidBody>> bodys;
    glm::vec3 force{0.0f};

    // Half the size of the box round the point the beam meets.
    static constexpr float REACH = 2.0f;

protected:
    void FixedUpdate() override;
    Routine AnimateGraphics_local() override;
};

}  // namespace gs
