/*
 * Runs a single-beam shot from waking to its own removal. Awake must have made the beam copies
 * before the animation starts; the routine casts one ray, stretches the beams to the hit, waits,
 * hides them and sets off the burst. FirstHit, BeamEnd and SetBeamEnd are static and serve Laser2
 * as well.
 */
#include "view/Laser.h"

#include "platform/physics/Physics.h"
#include "platform/render/LineRendererComponent.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "view/AnimationSpeed.h"
#include "view/Graphics.h"
#include "view/ViewSounds.h"

namespace gs {

namespace {

// The model that fired the shot: the outermost Graphics above it (a robot, or
// the wall that carries the laser head), else the shot itself.
const SceneObject& Shooter(const SceneObject& shot) {
    // The walk does not stop at the first match, so a Graphics higher up replaces a nearer one.
    const SceneObject* shooter = &shot;
    for (const SceneObject* object = shot.Parent(); object; object = object->Parent())
        if (object->GetComponent<Graphics>()) shooter = object;
    return *shooter;
}

}  // namespace

// The beams are left out: a copy makes its own in Awake instead of sharing handles.
Laser::Laser(const Laser& other)
    : CopyableComponent(other),
      beamPrefabs(other.beamPrefabs),
      explosionPrefab(other.explosionPrefab),
      laserBeamTime(other.laserBeamTime),
      explosionTime(other.explosionTime),
      direction(other.direction) {}

std::optional<glm::vec3> Laser::FirstHit(const SceneObject& shot, const glm::vec3& origin,
                                         const glm::vec3& worldDirection, uint32_t mask) {
    // The shooter is passed as the object to ignore; otherwise the beam could end on the model it
    // leaves from.
    const std::optional<RaycastHit> hit =
        Physics::Raycast(origin, worldDirection, Physics::UNLIMITED, mask, false, &Shooter(shot));
    if (!hit) return std::nullopt;
    return hit->point;
}

glm::vec3 Laser::BeamEnd(LineRendererComponent& line) {
    LineRenderer& synced = line.Synced();
    // A line with fewer than two points has no end, so its object's position stands in.
    return synced.positions.size() >= 2 ? synced.WorldPoint(1) : line.Object().Position();
}

void Laser::SetBeamEnd(LineRendererComponent& line, const glm::vec3& end) {
    std::vector<glm::vec3>& points = line.line.positions;
    // Added points are zero, so a line that had none starts at its own origin.
    if (points.size() < 2) points.resize(2, glm::vec3(0.0f));
    points[1] = end;
}

void Laser::Awake() {
    beams.clear();
    for (const std::string& name : beamPrefabs)
        if (SceneObject* beam = Runtime().Instantiate(name, &Object()))
            if (LineRendererComponent* line = beam->GetComponent<LineRendererComponent>())
                beams.emplace_back(line);
}

Routine Laser::AnimateGraphics_local() {
    Handle<Laser> self(this);
    SceneObject& shot = Object();
    ViewSounds::PlayLoop(shot, ViewSounds::Effect::LASER);
    const std::optional<glm::vec3> hit =
        FirstHit(shot, shot.Position(), shot.TransformDirection(direction), ShortAnimation::ShootingMask());
    if (hit) {
        // The hit is a world point and is turned into the shot's frame, which fits beams lying
        // unmoved under the shot.
        const glm::vec3 end = shot.InverseTransformPoint(*hit);
        for (const Handle<LineRendererComponent>& beam : beams)
            if (beam) SetBeamEnd(*beam, end);
    }
    // A beam that meets nothing keeps its own length; its burst goes where it ends.
    glm::vec3 burst = shot.Position();
    // Fixed before the wait, so the burst keeps this place even if the shooter moves meanwhile.
    if (hit)
        burst = *hit;
    else if (!beams.empty() && beams.front())
        burst = BeamEnd(*beams.front());

    co_await WaitSeconds(laserBeamTime);
    if (!self) co_return;
    for (const Handle<LineRendererComponent>& beam : beams)
        if (beam) beam->Object().SetActive(false);
    ViewSounds::Stop(shot);
    if (AnimationSpeed::Current() != Settings::AnimationSpeed::OFF) {
        // The explosion gets no parent, so it is not removed along with the shot.
        if (const SceneObject* explosion = Runtime().FindTemplate(explosionPrefab))
            Runtime().Instantiate(*explosion, nullptr, burst, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        co_await WaitSeconds(explosionTime);
        if (!self) co_return;
    }
    Runtime().Destroy(Object());
}

}  // namespace gs
