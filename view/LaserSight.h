#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/render/Bounds.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace gs {

class LineRendererComponent;
class SceneObject;

// The aiming beam of a wall laser or turret, always on: two lines (copies of
// the registry's laserSight1 and laserSight2) from the muzzle along
// `direction` to the first robot, wall or board part in the way, or 1000 units
// when nothing is. The beam casts with the shots' own cast (Laser::FirstHit)
// and the shots' mask.
//
// To stay cheap it casts again only when something that can stand in its way
// has moved across its line: robots and pushers, which report themselves with
// Track; everything else on a board stands still. Invalidate asks for a new
// cast after any other change.
class LaserSight : public CopyableComponent<LaserSight> {
public:
    LaserSight() = default;
    LaserSight(const LaserSight& other) : CopyableComponent(other), direction(other.direction) {}

    // Where the beam points, in the sight's own frame (made unit length when it starts).
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    // The two lines, made when the sight starts.
    Handle<LineRendererComponent> line1;
    Handle<LineRendererComponent> line2;

    // Shows or hides both beams.
    void Enable(bool status);
    bool Enabled() const { return shown; }
    // Casts again at the next frame.
    void Invalidate() { dirty = true; }
    // Where the beam ends in the world.
    glm::vec3 End() const;
    // How many times the beam has been cast.
    int CastCount() const { return casts; }

    // Objects that move and stop beams (robots, pushers) report themselves
    // while they are about, so that the beams they cross cast again.
    static void Track(SceneObject& mover);
    static void Untrack(SceneObject& mover);
    // Makes every beam cast again at its next frame.
    static void InvalidateAll();

    // How far a beam reaches when nothing is in its way.
    static constexpr float REACH = 1000.0f;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    struct Seen {
        const SceneObject* mover;
        Bounds box;
    };
    // Whether a mover has come, gone or moved across the line since the last look.
    bool SomethingCrossed(const glm::vec3& origin, const glm::vec3& unit);
    void Cast(const glm::vec3& origin, const glm::vec3& unit);

    std::vector<Seen> seen;
    glm::vec3 lastOrigin{0.0f};
    glm::vec3 lastDirection{0.0f};
    glm::vec3 end{0.0f};
    uint64_t epoch = 0;
    int casts = 0;
    bool dirty = true;
    bool shown = true;
};

}  // namespace gs
