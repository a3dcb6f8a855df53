#include "view/LaserTurret.h"

namespace gs {

SceneObject* LaserTurret::LaserSight() {
    if (!laserSight) laserSight = Object().FindChild(SIGHT);
    return laserSight.Get();
}

void LaserTurret::ShowSight(bool show) {
    if (SceneObject* sight = LaserSight()) sight->SetActive(show);
}

}  // namespace gs
