#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/scene/Handle.h"
#include "view/ShortAnimation.h"

namespace gs {

class LineRendererComponent;
class SceneObject;

// The single-beam laser shot: copied under a muzzle of a robot or a wall
// laser, it draws its beams from the muzzle to the first thing the beam meets,
// holds them for `laserBeamTime`, then (unless animation is off) bursts into
// an explosion at the end of the beam and waits `explosionTime` before it
// removes itself. The laser sound loops while the beams show. The beam is a
// picture only: whom the shot hurts is for the board rules to decide.
class Laser : public CopyableComponent<Laser, ShortAnimation> {
public:
    Laser() = default;
    Laser(const Laser& other);

    // Templates of the beam lines, each copied under the shot when it wakes.
    std::vector<std::string> beamPrefabs;
    // Template of the explosion at the end of the beam.
    std::string explosionPrefab;
    float laserBeamTime = 0.5f;
    float explosionTime = 0.5f;
    // The beam copies, made when the shot wakes.
    std::vector<Handle<LineRendererComponent>> beams;
    // Where the shot fires, in its own frame.
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    // The nearest point where a ray from `origin` along `worldDirection` meets a
    // collider on a layer of `mask` (the physics' ray, of unlimited length), or
    // nothing. Left out are the colliders of `shot` and of the model that fired
    // it (the outermost Graphics above it) and colliders the ray starts inside.
    static std::optional<glm::vec3> FirstHit(const SceneObject& shot, const glm::vec3& origin,
                                             const glm::vec3& worldDirection, uint32_t mask);
    // Where the beam of `line` ends in the world (its end point, index 1).
    static glm::vec3 BeamEnd(LineRendererComponent& line);
    // Sets the end point (index 1) of `line`, in the line's own points' space.
    static void SetBeamEnd(LineRendererComponent& line, const glm::vec3& end);

protected:
    void Awake() override;
    Routine AnimateGraphics_local() override;
};

}  // namespace gs
