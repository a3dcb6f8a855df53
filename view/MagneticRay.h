#pragma once

#include "view/ShortAnimation.h"

namespace gs {

// The pressor and tractor beam shot: its beam lines (children of the shot)
// reach from the muzzle to the first thing the ray meets and show for
// `rayTime`, whatever the animation speed, with the beam sound looping; then
// the shot removes itself. Pushing or pulling the target is the board rules'
// business; the scenery props near the target stay where they are, as the
// board view has no physics to move them.
class MagneticRay : public CopyableComponent<MagneticRay, ShortAnimation> {
public:
    float rayTime = 1.0f;

protected:
    Routine AnimateGraphics_local() override;
};

}  // namespace gs
