#pragma once

#include "platform/physics/PhysicsListener.h"
#include "platform/scene/Component.h"

namespace gs {

class Collider;

// What the pit triggers and the board's trigger share: a robot model that
// falls in or drives off is let go to the physics and pushed along the way it
// was going (a random strength between minForce and maxForce, at
// forcePosition_y above the model's position), so that it tumbles down. A
// model that stood still only drops. Colliders without a body, bodies without
// the robot model component, and models already let go are left alone.
class PawnFallTrigger : public Component, public PhysicsListener {
public:
    float maxForce = 50.0f;
    float minForce = 30.0f;
    float forcePosition_y = 1.0f;

protected:
    PawnFallTrigger() = default;
    PawnFallTrigger(const PawnFallTrigger& other);

    // Lets the robot model of `other` fall; `who` begins the log line.
    void Throw(Collider& other, const char* who);
};

// The trigger volume of a pit tile: a robot model entering it falls in.
class InPitTrigger : public CopyableComponent<InPitTrigger, PawnFallTrigger> {
protected:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace gs
