#pragma once

#include "platform/scene/Handle.h"
#include "view/Graphics.h"

namespace gs {

class LaserSight;

// A laser head mounted on a wall. Its aiming beam is always shown unless the
// wall's weapons are switched off.
class LaserTurret : public CopyableComponent<LaserTurret, Graphics> {
public:
    // The head's aiming beam, set on the template.
    Handle<gs::LaserSight> laserSight;

    // Shows or hides the beam.
    void ShowSight(bool show);

    void RemapReferences(const CloneMap& map) override;
};

}  // namespace gs
