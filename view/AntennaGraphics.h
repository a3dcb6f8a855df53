#pragma once

#include <vector>

#include "platform/scene/Handle.h"
#include "platform/scene/SceneObject.h"
#include "view/Graphics.h"

namespace gs {

class Board;
class Pawn;
class UiObjectSpinner;

// The priority antenna tower standing on the antenna tile. Each run of its
// animation turns the dish to every given robot in turn and shines a ray on
// it for `rayTime`, which shows the order in which the robots act this register.
// The ray's sound repeats while a ray shines. Between runs the dish turns
// slowly on its own (`dishBaseSpinner`), stopped while it points.
// The dish is drawn facing +Z and turns about the vertical.
class AntennaGraphics : public CopyableComponent<AntennaGraphics, Graphics> {
public:
    // Degrees per second of a dish turn, seconds the dish stays on each robot,
    // and the scroll speed of the ray's texture.
    float rotationSpeed = 180.0f;
    float rayTime = 1.0f;
    float raySpeed = 4.0f;
    // The idle spinner of the dish, set on the template.
    Handle<UiObjectSpinner> dishBaseSpinner;
    // The key under which the ray's sound repeats while a ray shines.
    static constexpr const char* RAY_SOUND_KEY = "antennaRay";

    // Stores the values for the next run: the robots in the order they act.
    void Setup(float rotationSpeed, float rayTime, float raySpeed, std::vector<const Pawn*> pawns);
    // The same with the robots put in the antenna priority order of `board`.
    void Setup(float rotationSpeed, float rayTime, float raySpeed, const std::vector<Pawn*>& pawns,
               const Board& board);
    // The robots of the next run.
    const std::vector<const Pawn*>& Pawns() const { return pawns; }
    // The dish's turn about the vertical, in degrees 0..360.
    float DishAngle();

    void RemapReferences(const CloneMap& map) override;

protected:
    Routine AnimateGraphics_local() override;

private:
    SceneObject* Dish();
    // Turns the dish to each robot in turn and shines the ray on it.
    Routine Point();
    // The dish angle that points at `target` from the antenna's own cell.
    float TargetAngle(const Pawn& target);
    // Shines the ray from the dish onto the robot's model for rayTime.
    Routine ShowRay(const Pawn& target);

    Handle<SceneObject> dishBase;
    std::vector<const Pawn*> pawns;
};

}  // namespace gs
