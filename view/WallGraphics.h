#pragma once

#include <vector>

#include "model/Vector.h"
#include "platform/scene/Handle.h"
#include "view/Graphics.h"

namespace gs {

class LaserTurret;
class Pusher;

// The 3D object of one wall: the wall model on a tile edge, with the laser
// heads and the pusher mounted on it. The logical wall keeps a pointer to it;
// the round engine animates its pusher and fires from its turrets.
class WallGraphics : public CopyableComponent<WallGraphics, Graphics> {
public:
    // Puts the wall at position + offset / 2 (on the edge towards the
    // neighbouring tile) and turns it further by the heading of orientation.
    void Init(Vector position, Vector offset, Vector orientation);
    // Finds the laser heads and the pusher among the wall's descendants.
    void LookForExtras();
    // Shows or hides the aiming beams of every laser head.
    void EnableWeapons(bool status);

    // The laser heads, in the order of the wall's children.
    std::vector<LaserTurret*> Turrets() const;
    // The pusher on this wall, or null.
    Pusher* pusher() const { return pusherComponent.Get(); }

protected:
    void Awake() override { LookForExtras(); }

private:
    std::vector<Handle<LaserTurret>> turrets;
    Handle<Pusher> pusherComponent;
};

}  // namespace gs
