#pragma once

#include "platform/scene/Handle.h"
#include "platform/scene/SceneObject.h"
#include "view/Graphics.h"

namespace gs {

// A laser head mounted on a wall. Its aiming beam ("Sight") is always shown
// unless the wall's weapons are switched off.
class LaserTurret : public CopyableComponent<LaserTurret, Graphics> {
public:
    // The beam object of the head, found by name when first needed.
    SceneObject* LaserSight();
    // Shows or hides the beam.
    void ShowSight(bool show);

    static constexpr const char* SIGHT = "Sight";

private:
    Handle<SceneObject> laserSight;
};

}  // namespace gs
