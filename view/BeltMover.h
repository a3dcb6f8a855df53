#pragma once

#include <vector>

#include "platform/physics/PhysicsListener.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace gs {

class BoxCollider;
class RigidBody;
class SceneObject;

// Carries the loose props lying on a belt tile: at every physics step each
// body on the "Boxes" layer whose middle is over the belt's trigger is moved
// along a straight belt, or round the turn centre of a curved one. The
// component's object faces against the way the belt runs (a straight belt
// moves things by -beltSpeed along its forward axis each second); a curved
// belt turns them clockwise seen from above, the other way on a mirrored tile.
class BeltMover : public CopyableComponent<BeltMover>, public PhysicsListener {
public:
    enum class Type { STRAIGHT = 0, CURVE = 1 };

    BeltMover() = default;
    BeltMover(const BeltMover& other);

    Type type = Type::STRAIGHT;
    // Units per second on a straight belt, degrees per second on a curved one.
    float beltSpeed = 0.0f;
    // The belt's trigger volume, and the centre of a curve's turn.
    Handle<BoxCollider> trigger;
    Handle<SceneObject> beltRotationCentre;
    // The "Boxes" layer and the turn's direction, read when the belt starts.
    int boxLayer = -1;
    float sign = 1.0f;

    void RemapReferences(const CloneMap& map) override;

protected:
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerStay(Collider& other) override;

private:
    // The bodies moved in this step (a body of many colliders moves once).
    std::vector<Handle<RigidBody>> moved;
};

// Turns the gear of a gear tile: at every physics step the gear collider's
// kinematic body turns by gearSpeed degrees per second about the vertical,
// clockwise seen from above when `right` is set. Props lying on the gear are
// carried round by their contact with it.
class GearMover : public CopyableComponent<GearMover> {
public:
    GearMover() = default;
    GearMover(const GearMover& other);

    bool right = false;
    float gearSpeed = 0.0f;
    Handle<Collider> gearCollider;
    // +1 or -1 from `right`, set when the gear starts.
    int sign = 1;

    void RemapReferences(const CloneMap& map) override;

protected:
    void Start() override;
    void FixedUpdate() override;
};

}  // namespace gs
