/*
 * Positions a wall on its tile edge and caches handles to the turrets and pusher found below it,
 * which the weapon calls then use.
 */
#include "view/WallGraphics.h"

#include "platform/scene/SceneObject.h"
#include "view/LaserTurret.h"
#include "view/Pusher.h"

namespace gs {

void WallGraphics::Init(Vector position, Vector offset, Vector orientation) {
    SceneObject& wall = Object();
    wall.SetLocalPosition(position.AsVector3() + 0.5f * offset.AsVector3());
    // Position is overwritten but rotation accumulates, so a repeated Init turns the wall again.
    wall.SetLocalRotation(orientation.AsRotationY() * wall.LocalRotation());
}

void WallGraphics::LookForExtras() {
    // Emptied first so that another search does not list turrets twice.
    turrets.clear();
    for (LaserTurret* turret : Object().GetComponentsInChildren<LaserTurret>(true))
        turrets.emplace_back(turret);
    pusherComponent = Object().GetComponentInChildren<Pusher>(true);
}

void WallGraphics::EnableWeapons(bool status) {
    for (LaserTurret* turret : Turrets()) turret->ShowSight(status);
}

std::vector<LaserTurret*> WallGraphics::Turrets() const {
    std::vector<LaserTurret*> alive;
    // Handles whose turret is gone are skipped.
    for (const Handle<LaserTurret>& turret : turrets)
        if (turret) alive.push_back(turret.Get());
    return alive;
}

}  // namespace gs
