#include "view/MagneticRay.h"

#include <optional>

#include "platform/render/LineRendererComponent.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "view/Laser.h"
#include "view/ViewSounds.h"

namespace gs {

Routine MagneticRay::AnimateGraphics_local() {
    Handle<MagneticRay> self(this);
    SceneObject& shot = Object();
    ViewSounds::PlayLoop(shot, ViewSounds::Effect::BEAM);
    if (const std::optional<glm::vec3> hit =
            Laser::FirstHit(shot, shot.Position(), shot.Forward(), ShortAnimation::ShootingMask()))
        for (LineRendererComponent* line : shot.GetComponentsInChildren<LineRendererComponent>(true))
            Laser::SetBeamEnd(*line, line->Object().InverseTransformPoint(*hit));
    co_await WaitSeconds(rayTime);
    if (!self) co_return;
    ViewSounds::Stop(shot);
    Runtime().Destroy(Object());
}

}  // namespace gs
