#pragma once

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Handle.h"
#include "view/ShortAnimation.h"

namespace gs {

class Pawn;
class PawnGraphics;

// Glides and turns a robot model from where it stands to its robot's board
// pose: one eased interpolation of the whole distance and one of the turn,
// timed by the current animation speed. The robot playing a card walks (its
// walk pose is raised) for at least the minimum time; pushed or carried robots
// glide. A robot whose body stops being kinematic (it falls) ends its move at
// once where physics has it. At the end of every other move the model stands
// exactly on the target pose. A walking robot's motor sounds, repeated under
// the robot's move-sound key, while it walks, except at play speed OFF. One
// reusable component per robot model.
class MovePawn : public CopyableComponent<MovePawn, ShortAnimation> {
public:
    MovePawn() = default;
    MovePawn(const MovePawn& other) : CopyableComponent(other) {}

    // Prepares a move from the model's current world pose to the robot's board pose.
    void UpdateTo(const Pawn& pawn, Handle<PawnGraphics> body, std::string animationName,
                  std::string soundKey);

    // True while the walk pose named by the animation name is raised.
    bool IsWalking() const { return walking; }
    const std::string& AnimationName() const { return animationName; }
    const std::string& SoundName() const { return soundName; }
    glm::vec3 TargetPosition() const { return animateTo_Position; }
    glm::quat TargetRotation() const { return animateTo_Orientation; }

protected:
    Routine AnimateGraphics_local() override;

private:
    Handle<PawnGraphics> rb;
    glm::vec3 animateTo_Position{0.0f};
    glm::vec3 animateFrom_Position{0.0f};
    glm::quat animateTo_Orientation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat animateFrom_Orientation{1.0f, 0.0f, 0.0f, 0.0f};
    std::string animationName = "none";
    std::string soundName;
    bool walking = false;
};

}  // namespace gs
