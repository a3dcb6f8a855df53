/*
 * Fires two parallel sets of beams, one on each side of the shot's centre, and ends them in two
 * bursts. Awake works out globalOffset and places the copies by it; the routine aims both sets
 * with a single ray from the centre, using Laser's static helpers, and later uses the same offset
 * to place the explosions.
 */
#include "view/Laser2.h"

#include <optional>

#include "platform/render/LineRendererComponent.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "view/AnimationSpeed.h"
#include "view/Laser.h"
#include "view/ViewSounds.h"

namespace gs {

// The offset and both beam sets are left out, since Awake derives them from where the copy stands.
Laser2::Laser2(const Laser2& other)
    : CopyableComponent(other),
      beamPrefabs(other.beamPrefabs),
      explosionPrefab(other.explosionPrefab),
      laserBeamTime(other.laserBeamTime),
      explosionTime(other.explosionTime),
      beamOffset(other.beamOffset),
      direction(other.direction) {}

void Laser2::Awake() {
    SceneObject& shot = Object();
    // The offset is turned and scaled into world space: (0.1, 0, 0) on an unrotated shot of scale
    // 2 becomes (0.2, 0, 0), which puts the sets 0.4 apart. It is not updated if the shot turns
    // later.
    globalOffset = shot.TransformDirection(beamOffset) * shot.LossyScale();
    beamsPos.clear();
    beamsNeg.clear();
    for (const std::string& name : beamPrefabs) {
        const SceneObject* beam = Runtime().FindTemplate(name);
        if (!beam) continue;
        for (float side : {1.0f, -1.0f}) {
            SceneObject& copy =
                Runtime().Instantiate(*beam, &shot, shot.Position() + side * globalOffset, shot.Rotation());
            if (LineRendererComponent* line = copy.GetComponent<LineRendererComponent>())
                (side > 0 ? beamsPos : beamsNeg).emplace_back(line);
        }
    }
}

Routine Laser2::AnimateGraphics_local() {
    Handle<Laser2> self(this);
    SceneObject& shot = Object();
    ViewSounds::PlayLoop(shot, ViewSounds::Effect::LASER);
    const std::optional<glm::vec3> hit = Laser::FirstHit(
        shot, shot.Position(), shot.TransformDirection(direction), ShortAnimation::ShootingMask());
    // This is the midpoint between the bursts. When nothing is hit it comes from a beam on the
    // plus side, so the offset is taken off again: an end at x = 0.2 with offset 0.2 gives 0, and
    // the bursts go to 0.2 and -0.2.
    glm::vec3 centre = shot.Position();
    if (hit) {
        // Both sets get the same end point, so they run side by side to the target.
        const glm::vec3 end = shot.InverseTransformPoint(*hit);
        for (auto* set : {&beamsPos, &beamsNeg})
            for (const Handle<LineRendererComponent>& beam : *set)
                if (beam) Laser::SetBeamEnd(*beam, end);
        centre = *hit;
    } else if (!beamsPos.empty() && beamsPos.front()) {
        // A shot that meets nothing bursts where its beams end.
        centre = Laser::BeamEnd(*beamsPos.front()) - globalOffset;
    }

    co_await WaitSeconds(laserBeamTime);
    // The shot may be removed during the wait, so neither its beams nor its object may be used
    // before this check.
    if (!self) co_return;
    for (auto* set : {&beamsPos, &beamsNeg})
        for (const Handle<LineRendererComponent>& beam : *set)
            if (beam) beam->SetEnabled(false);
    ViewSounds::Stop(shot);
    if (AnimationSpeed::Current() != Settings::AnimationSpeed::OFF) {
        if (const SceneObject* explosion = Runtime().FindTemplate(explosionPrefab)) {
            const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
            Runtime().Instantiate(*explosion, nullptr, centre + globalOffset, none);
            Runtime().Instantiate(*explosion, nullptr, centre - globalOffset, none);
        }
        // With animation off this wait is skipped together with the bursts, and the shot goes as
        // soon as its beams do.
        co_await WaitSeconds(explosionTime);
        if (!self) co_return;
    }
    Runtime().Destroy(Object());
}

}  // namespace gs
