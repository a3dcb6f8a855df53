/*
 * Walks a robot's model from its present pose to the pose of its pawn. UpdateTo has to come first:
 * it records both poses, and the routine then adds a step of movement and turn each frame until
 * both are finished, and sets the exact target pose at the end. The motor sound and the `walking`
 * flag last as long as the walk.
 */
#include "view/MovePawn.h"

#include <cmath>
#include <optional>

#include "model/Pawn.h"
#include "model/UtilityMotion.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "view/AnimationSpeed.h"
#include "view/PawnGraphics.h"
#include "view/ViewSounds.h"

namespace gs {

void MovePawn::UpdateTo(const Pawn& pawn, Handle<PawnGraphics> body, std::string name, std::string soundKey) {
    rb = body;
    // The start is read from the model as it stands now, so the model must not be moved between
    // this call and the routine.
    animateFrom_Position = Object().Position();
    animateFrom_Orientation = Object().Rotation();
    animateTo_Position = pawn.position.AsVector3();
    animateTo_Orientation = pawn.orientation.AsRotationY();
    animationName = std::move(name);
    soundName = std::move(soundKey);
}

Routine MovePawn::AnimateGraphics_local() {
    Handle<MovePawn> self(this);
    const Settings::AnimationTimes times = AnimationSpeed::Times();

    std::optional<Utility::SInterpVector> moving;
    const glm::vec3 distance = animateTo_Position - animateFrom_Position;
    // The limit is on the squared length, so moves under 1e-5 units are left to the final placing.
    // The same goes for a move time of 0: the model jumps to its target at the end.
    if (times.move > 0 && glm::dot(distance, distance) >= 1e-10f) moving.emplace(distance, times.move);
    // The dot product is the cosine of half the angle, so turns under about 0.16 degrees are
    // skipped. The turn is relative to the start, and is therefore multiplied on the right below:
    // from 90 to 180 degrees it is 90.
    std::optional<Utility::SInterpQuaternion> turning;
    // q and -q are the same rotation: compare by the absolute dot product.
    if (times.rotation > 0 && std::abs(glm::dot(animateTo_Orientation, animateFrom_Orientation)) <= 0.999999f)
        turning.emplace(glm::inverse(animateFrom_Orientation) * animateTo_Orientation, times.rotation);

    const bool walks = animationName != "none";
    walking = walks;
    // The walking robot's motor runs while it walks, unless animation is off.
    const Settings::AnimationSpeed speed = AnimationSpeed::Current();
    // Held as an optional so that the sound can be ended before the routine returns.
    std::optional<ViewSounds::ScopedRepeat> motor;
    if (walks && speed != Settings::AnimationSpeed::OFF)
        motor.emplace(Object(), ViewSounds::Effect::PAWN_MOVEMENT, soundName,
                      speed == Settings::AnimationSpeed::FAST ? 0.3f : 0.4f, 0.6f);
    float runningTime = 0;
    while (true) {
        // Once physics has taken over the body, the walk ends where it is, without being placed at
        // the target.
        if (rb && !rb->IsKinematic()) {
            Log::Info("MovePawn: Stopping move sound early");
            motor.reset();
            walking = false;
            co_return;
        }
        runningTime += Clock::Current().DeltaTime();
        bool applied = false;
        SceneObject& model = Object();
        if (moving && !moving->IsFinished()) {
            model.SetLocalPosition(model.LocalPosition() + moving->GetValue());
            applied = true;
        }
        if (turning && !turning->IsFinished()) {
            model.SetLocalRotation(model.LocalRotation() * turning->GetValue());
            applied = true;
        }
        co_await NextFrame();
        // The component may have been destroyed during the frame, so nothing of it is used before
        // this check.
        if (!self) co_return;
        // Ends on the first frame with no step left to apply; a walking robot also goes on until
        // the minimum time has passed, even if it stays on the spot.
        if (!applied && (!walks || runningTime >= times.minimum)) {
            motor.reset();
            // Setting the target outright removes the rounding error of the added steps and covers
            // moves and turns that were skipped.
            Object().SetLocalPosition(animateTo_Position);
            Object().SetLocalRotation(animateTo_Orientation);
            walking = false;
            co_return;
        }
    }
}

}  // namespace gs
