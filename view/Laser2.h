#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/scene/Handle.h"
#include "view/ShortAnimation.h"

namespace gs {

class LineRendererComponent;

// The twin-beam laser shot: two sets of beams side by side, `beamOffset` to
// either side of the shot's centre. One ray from the centre decides where
// both end; they show for `laserBeamTime`, then (unless animation is off) an
// explosion bursts at the end of each and the shot waits `explosionTime`
// before it removes itself. The laser sound loops while the beams show.
class Laser2 : public CopyableComponent<Laser2, ShortAnimation> {
public:
    Laser2() = default;
    Laser2(const Laser2& other);

    // Templates of the beam lines; each is copied once to either side.
    std::vector<std::string> beamPrefabs;
    // Template of the explosion at the end of each beam set.
    std::string explosionPrefab;
    float laserBeamTime = 0.5f;
    float explosionTime = 0.5f;
    // Half the distance between the beam sets, in the shot's own frame.
    glm::vec3 beamOffset{0.0f};
    // `beamOffset` in the world, scaled as the shot is; set when the shot wakes.
    glm::vec3 globalOffset{0.0f};
    // The beam copies on the side of +globalOffset and of -globalOffset.
    std::vector<Handle<LineRendererComponent>> beamsPos;
    std::vector<Handle<LineRendererComponent>> beamsNeg;
    // Where the shot fires, in its own frame.
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

protected:
    void Awake() override;
    Routine AnimateGraphics_local() override;
};

}  // namespace gs
