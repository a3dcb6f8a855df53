/*
 * Passes the show switch to the head's beam, when set, and remaps that reference after the base's
 * own.
 */
#include "view/LaserTurret.h"

#include "platform/scene/CloneMap.h"
#include "view/LaserSight.h"

namespace gs {

void LaserTurret::ShowSight(bool show) {
    if (laserSight) laserSight->Enable(show);
}

void LaserTurret::RemapReferences(const CloneMap& map) {
    Graphics::RemapReferences(map);
    map.Remap(laserSight);
}

}  // namespace gs
